#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Validates real outputs of yaoyuan-cli against the JSON Schemas in docs/schema/.

Usage: check_schemas.py YAOYUAN_CLI SCHEMA_FOLDER. Exits 77 (skipped) without python3-jsonschema.
"""
import json
import pathlib
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema not available: the JSON outputs are not validated")
    sys.exit(77)

cli, folder = sys.argv[1], pathlib.Path(sys.argv[2])
schemas = {p.stem: json.loads(p.read_text(encoding="utf-8")) for p in folder.glob("*.json")}
for schema in schemas.values():
    jsonschema.Draft202012Validator.check_schema(schema)


def validator(name):
    """A validator of schema `name` that resolves references to the other schemas by $id."""
    schema = schemas[name]
    try:  # jsonschema 4.18 and later
        import referencing
        import referencing.jsonschema

        registry = referencing.Registry().with_resources(
            (s["$id"], referencing.Resource.from_contents(s, referencing.jsonschema.DRAFT202012))
            for s in schemas.values())
        return jsonschema.Draft202012Validator(schema, registry=registry)
    except ImportError:  # Debian 12's jsonschema 4.10 resolves ids without a scheme wrongly
        return jsonschema.Draft202012Validator(inlined(schema))


def inlined(node):
    """`node` with each reference to another schema ("$ref": "birth") replaced by its content."""
    if isinstance(node, list):
        return [inlined(item) for item in node]
    if not isinstance(node, dict):
        return node
    out = {}
    for key, value in node.items():
        if key == "$ref" and value in schemas:
            target = {k: v for k, v in schemas[value].items() if k not in ("$id", "$schema")}
            out.setdefault("allOf", []).append(inlined(target))
        else:
            out[key] = inlined(value)
    return out


failures = 0


def check(value, name, where):
    global failures
    for error in validator(name).iter_errors(value):
        failures += 1
        print(f"FAIL: {where}: {name}.json: {error.message} "
              f"at {'/'.join(map(str, error.absolute_path))}", file=sys.stderr)


def run(args, stdin=None):
    done = subprocess.run([cli] + args, input=stdin, capture_output=True, text=True)
    if done.returncode not in (0, 2) or (done.returncode == 2 and stdin is None):
        print(f"FAIL: yaoyuan-cli {' '.join(args)}: {done.stderr.strip()}", file=sys.stderr)
        sys.exit(1)
    return done.stdout


# Each command line, the schema its output follows, and whether it prints JSON Lines.
RUNS = [
    (["chart", "2020", "5", "23", "13", "女", "--json"], "chart", False),
    (["chart", "1949", "10", "1", "10", "男", "--json", "--script", "hant"], "chart", False),
    (["chart", "1990", "2", "5", "10", "男", "--year", "2026", "--json"], "chart", False),
    (["chart", "-999", "1", "1", "0", "--json"], "chart", False),
    (["chart", "--lunar", "2020", "4", "1", "--leap", "13", "女", "--json"], "chart", False),
    (["chart", "1990", "7", "1", "12:30", "男", "--tz", "Asia/Shanghai", "--json"], "chart", False),
    (["chart", "1990", "7", "1", "12:30", "女", "--longitude", "87.6", "--solar-time", "mean",
      "--json"], "chart", False),
    (["chart", "1990", "7", "1", "12:30", "女", "--place", "乌鲁木齐", "--json"], "chart", False),
    (["pillars", "1949", "10", "1", "10", "--json"], "pillars", False),
    (["pillars", "1949", "10", "1", "10", "--place", "Springfield, US-MO", "--json"], "pillars",
     False),
    (["pillars", "1949", "10", "1", "10:30", "--tz", "Asia/Shanghai", "--json"], "pillars", False),
    (["solartime", "2020", "5", "23", "13:00", "--tz", "America/New_York", "--longitude", "-74",
      "--json"], "solartime", False),
    (["solartime", "-5", "7", "1", "12:00", "--longitude", "116.4", "--json"],
     "solartime", False),
    (["solartime", "2020", "5", "23", "13:00", "--place", "臺北", "--json"], "solartime", False),
    (["places", "城关", "--json"], "places", False),
    (["lunar", "2033", "12", "22", "--json"], "lunar", False),
    (["solar", "2033", "12", "1", "--json"], "solar", False),
    (["terms", "2024", "--json"], "terms", False),
    (["terms", "-999", "--json"], "terms", False),
    (["moons", "2023", "--json"], "moons", False),
    (["place", "甲子", "丙寅", "甲子", "1", "男", "--json"], "place", False),
    (["limits", "1990", "2", "5", "10", "男", "--from", "2024", "--to", "2030", "--json"], "limits", True),
]
for args, name, lines in RUNS:
    out = run(args)
    if not out:
        failures += 1
        print(f"FAIL: yaoyuan-cli {' '.join(args)} printed nothing", file=sys.stderr)
    for text in out.splitlines() if lines else [out]:
        check(json.loads(text), name, "yaoyuan-cli " + " ".join(args))

# A batch: good lines follow chart.json, bad ones batch_error.json.
for text in run(["chart", "--batch", "-"], "2020 5 23 13 女\nnot a moment\n1990 2 5 10:30\n").splitlines():
    value = json.loads(text)
    check(value, "batch_error" if "error" in value else "chart", "chart --batch line " + text[:60])

# The chart book: entries, and show's chart with its entry.
with tempfile.TemporaryDirectory() as home:
    book = ["book", "--book", str(pathlib.Path(home) / "b.sqlite")]
    entries = [run(book + ["add", "李白", "701", "2", "8", "12", "男", "--tag", "诗人", "--json"]),
               run(book + ["add", "某", "2020", "4", "1", "0", "--lunar", "--leap", "--json"]),
               run(book + ["edit", "2", "--note", "闰月", "--json"])]
    entries += run(book + ["list", "--json"]).splitlines()
    entries += run(book + ["export"]).splitlines()
    for text in entries:
        check(json.loads(text), "book_entry", "book entry " + text[:60])
    shown = json.loads(run(book + ["show", "1", "--json"]))
    check(shown, "chart", "book show --json")
    check(shown.get("entry"), "book_entry", "book show --json entry")

sys.exit(1 if failures else 0)
