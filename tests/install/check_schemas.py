#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Validates real outputs of yaoyuan-cli against the JSON Schemas of a folder, as a user does.

Usage: check_schemas.py YAOYUAN_CLI SCHEMA_FOLDER...   (docs/schema/ of the source, or the
folder the schemas install in). Exits 77 (skipped) without python3-jsonschema.

Each schema is loaded from its file and its references to the others ("$ref": "birth.json")
are resolved from the folder the way jsonschema's users resolve them, with nothing loaded
beforehand: RefResolver with the file's URI as base, RefResolver with the folder's URI as
base (both jsonschema 4.10, Debian 12's, and later), and, where jsonschema has it (4.18 and
later), a `referencing` registry that retrieves file URIs.
"""
import json
import pathlib
import subprocess
import sys
import tempfile
import urllib.parse
import urllib.request
import warnings

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema not available: the JSON outputs are not validated")
    sys.exit(77)

# RefResolver is deprecated from 4.18 on, and still what most users of 4.10 have.
warnings.filterwarnings("ignore", category=DeprecationWarning)

cli, folders = sys.argv[1], [pathlib.Path(f).resolve() for f in sys.argv[2:]]
failures = 0


def fail(message):
    global failures
    failures += 1
    print("FAIL: " + message, file=sys.stderr)


def read_uri(uri):
    with urllib.request.urlopen(uri) as f:
        return json.loads(f.read().decode("utf-8"))


def validators(folder, name):
    """(how, validator) for schema `name` of `folder`, one for each way of resolving from files."""
    path = folder / (name + ".json")
    uri = path.as_uri()
    schema = json.loads(path.read_text(encoding="utf-8"))
    out = [
        ("RefResolver(base_uri=<file>)",
         jsonschema.Draft202012Validator(
             schema, resolver=jsonschema.RefResolver(base_uri=uri, referrer=schema))),
        ("RefResolver(base_uri=<folder>/)",
         jsonschema.Draft202012Validator(
             schema, resolver=jsonschema.RefResolver(base_uri=folder.as_uri() + "/",
                                                     referrer=schema))),
    ]
    try:
        import referencing
        import referencing.jsonschema
    except ImportError:
        return out

    def retrieve(target):
        if urllib.parse.urlsplit(target).scheme != "file":
            raise referencing.exceptions.NoSuchResource(ref=target)
        return referencing.Resource.from_contents(read_uri(target),
                                                  referencing.jsonschema.DRAFT202012)

    registry = referencing.Registry(retrieve=retrieve)
    out.append(("referencing.Registry(retrieve=<file>)",
                jsonschema.Draft202012Validator({"$ref": uri}, registry=registry)))
    return out


cache = {}


def check(value, name, where, want_errors=False):
    """Validates `value` against schema `name` of every folder, in every way of resolving."""
    for folder in folders:
        if (folder, name) not in cache:
            cache[folder, name] = validators(folder, name)
        for how, validator in cache[folder, name]:
            context = f"{where}: {folder / name}.json by {how}"
            try:
                errors = list(validator.iter_errors(value))
            except Exception as error:  # a reference that does not resolve, among others
                fail(f"{context}: {type(error).__name__}: {error}")
                continue
            if want_errors and not errors:
                fail(f"{context}: accepted a wrong value")
            if not want_errors:
                for error in errors:
                    fail(f"{context}: {error.message} at "
                         f"{'/'.join(map(str, error.absolute_path))}")


def run(args, stdin=None):
    done = subprocess.run([cli] + args, input=stdin, capture_output=True, text=True)
    if done.returncode not in (0, 2) or (done.returncode == 2 and stdin is None):
        print(f"FAIL: yaoyuan-cli {' '.join(args)}: {done.stderr.strip()}", file=sys.stderr)
        sys.exit(1)
    return done.stdout


for folder in folders:
    files = sorted(folder.glob("*.json"))
    if not files:
        fail(f"{folder} holds no schema")
    for path in files:
        jsonschema.Draft202012Validator.check_schema(json.loads(path.read_text(encoding="utf-8")))

# Each command line, the schema its output follows, and whether it prints JSON Lines.
RUNS = [
    (["chart", "2020", "5", "23", "13", "女", "--json"], "chart", False),
    (["chart", "1949", "10", "1", "10", "男", "--json", "--script", "hant"], "chart", False),
    (["chart", "1990", "2", "5", "10", "男", "--year", "2026", "--json"], "chart", False),
    (["chart", "-999", "1", "1", "0", "--json"], "chart", False),
    (["chart", "--lunar", "2020", "4", "1", "--leap", "13", "女", "--json"], "chart", False),
    (["chart", "1990", "7", "1", "12:30", "男", "--tz", "Asia/Shanghai", "--json"], "chart", False),
    (["chart", "1988", "6", "15", "10", "女", "--tz", "Asia/Shanghai", "--json"], "chart", False),
    (["chart", "1990", "7", "1", "12:30", "女", "--longitude", "87.6", "--solar-time", "mean",
      "--json"], "chart", False),
    (["chart", "1990", "7", "1", "12:00", "男", "--longitude", "87.6", "--json"], "chart", False),
    (["chart", "2020", "5", "23", "23:30", "女", "--zi", "next-day", "--json"], "chart", False),
    (["chart", "1990", "7", "1", "12:30", "女", "--place", "乌鲁木齐", "--json"], "chart", False),
    (["pillars", "1949", "10", "1", "10", "--json"], "pillars", False),
    (["pillars", "1949", "10", "1", "10", "--place", "Springfield, US-MO", "--json"], "pillars",
     False),
    (["pillars", "1949", "10", "1", "10:30", "--tz", "Asia/Shanghai", "--json"], "pillars", False),
    (["pillars", "1990", "7", "1", "12:00", "--longitude", "87.6E", "--json"], "pillars", False),
    (["solartime", "2020", "5", "23", "13:00", "--tz", "America/New_York", "--longitude", "-74",
      "--json"], "solartime", False),
    (["solartime", "-5", "7", "1", "12:00", "--longitude", "116.4", "--json"],
     "solartime", False),
    (["solartime", "1990", "7", "1", "12:00", "--tz", "+06:00", "--longitude", "87.6E",
      "--json"], "solartime", False),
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
outputs = {}
for args, name, lines in RUNS:
    out = run(args)
    if not out:
        fail(f"yaoyuan-cli {' '.join(args)} printed nothing")
    for text in out.splitlines() if lines else [out]:
        value = json.loads(text)
        outputs.setdefault(name, value)
        if "birth" in value:
            outputs.setdefault("with birth", value)
        check(value, name, "yaoyuan-cli " + " ".join(args))

# A reference that resolved to the real schema rejects a wrong birth: this one can only
# through birth.json.
wrong = json.loads(json.dumps(outputs["with birth"]))
wrong["birth"]["dst"] = "no"
check(wrong, "chart", "chart --json with \"dst\": \"no\"", want_errors=True)
wrong = dict(outputs["solartime"], utc=5)
check(wrong, "solartime", "solartime --json with \"utc\": 5", want_errors=True)

# Batches: good lines follow chart.json, bad ones batch_error.json, with and without a birth
# placed in time.
BATCHES = [
    ([], "2020 5 23 13 女\nnot a moment\n1990 2 5 10:30\n"),
    (["--tz", "America/New_York"], "1990 5 17 23:15 男\n2020 13 1 0\n"),
    (["--longitude", "87.6", "--solar-time", "true"], "1990 7 1 12:00 男\n1990 7 1 12\n"),
]
for options, lines in BATCHES:
    for text in run(["chart", "--batch", "-"] + options, lines).splitlines():
        value = json.loads(text)
        check(value, "batch_error" if "error" in value else "chart",
              f"chart --batch - {' '.join(options)} line {text[:60]}")

# The chart book: entries, and show's chart with its entry.
with tempfile.TemporaryDirectory() as home:
    book = ["book", "--book", str(pathlib.Path(home) / "b.sqlite")]
    entries = [run(book + ["add", "李白", "701", "2", "8", "12", "男", "--tag", "诗人", "--json"]),
               run(book + ["add", "某", "2020", "4", "1", "0", "--lunar", "--leap", "--json"]),
               run(book + ["edit", "2", "--note", "闰月", "--json"]),
               run(book + ["add", "某人", "1990", "5", "17", "10", "--place", "乌鲁木齐", "--json"])]
    entries += run(book + ["list", "--json"]).splitlines()
    entries += run(book + ["export"]).splitlines()
    for text in entries:
        check(json.loads(text), "book_entry", "book entry " + text[:60])
    shown = json.loads(run(book + ["show", "1", "--json"]))
    check(shown, "chart", "book show --json")
    check(shown.get("entry"), "book_entry", "book show --json entry")
    placed = json.loads(run(book + ["show", "3", "--json"]))
    if "place" not in placed.get("entry", {}):
        fail("book show --json: no \"place\" in an entry added with --place")
    check(placed.get("entry"), "book_entry", "book show --json entry with a place")

sys.exit(1 if failures else 0)
