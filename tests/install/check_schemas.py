#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Validates real outputs of yaoyuan-cli --json against the JSON Schemas in docs/schema/.

Usage: check_schemas.py YAOYUAN_CLI SCHEMA_FOLDER. Exits 77 (skipped) without python3-jsonschema.
"""
import json
import pathlib
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema not available: the JSON outputs are not validated")
    sys.exit(77)

cli, folder = sys.argv[1], pathlib.Path(sys.argv[2])
schemas = {p.stem: json.loads(p.read_text(encoding="utf-8")) for p in folder.glob("*.json")}

# Each command line, the schema its output follows, and whether it prints JSON Lines.
RUNS = [
    (["chart", "2020", "5", "23", "13", "女", "--json"], "chart", False),
    (["chart", "1949", "10", "1", "10", "男", "--json", "--script", "hant"], "chart", False),
    (["chart", "1990", "2", "5", "10", "男", "--year", "2026", "--json"], "chart", False),
    (["chart", "-999", "1", "1", "0", "--json"], "chart", False),
    (["chart", "--lunar", "2020", "4", "1", "--leap", "13", "女", "--json"], "chart", False),
    (["pillars", "1949", "10", "1", "10", "--json"], "pillars", False),
    (["lunar", "2033", "12", "22", "--json"], "lunar", False),
    (["solar", "2033", "12", "1", "--json"], "solar", False),
    (["terms", "2024", "--json"], "terms", False),
    (["terms", "-999", "--json"], "terms", False),
    (["moons", "2023", "--json"], "moons", False),
    (["place", "甲子", "丙寅", "甲子", "1", "男", "--json"], "place", False),
    (["limits", "1990", "2", "5", "10", "男", "--from", "2024", "--to", "2030", "--json"], "limits", True),
]

failures = 0
for args, name, lines in RUNS:
    validator = jsonschema.Draft202012Validator(schemas[name])
    out = subprocess.run([cli] + args, capture_output=True, check=True, text=True).stdout
    for text in out.splitlines() if lines else [out]:
        for error in validator.iter_errors(json.loads(text)):
            failures += 1
            print(f"FAIL: yaoyuan-cli {' '.join(args)}: {name}.json: {error.message} "
                  f"at {'/'.join(map(str, error.absolute_path))}", file=sys.stderr)

# A batch: good lines follow chart.json, bad ones batch_error.json.
batch = subprocess.run([cli, "chart", "--batch", "-"], input="2020 5 23 13 女\nnot a moment\n",
                       capture_output=True, text=True).stdout.splitlines()
for text in batch:
    value = json.loads(text)
    name = "batch_error" if "error" in value else "chart"
    for error in jsonschema.Draft202012Validator(schemas[name]).iter_errors(value):
        failures += 1
        print(f"FAIL: chart --batch line {text[:60]}: {name}.json: {error.message}",
              file=sys.stderr)

for name, schema in schemas.items():
    jsonschema.Draft202012Validator.check_schema(schema)
sys.exit(1 if failures else 0)
