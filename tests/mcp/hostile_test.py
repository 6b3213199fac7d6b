#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# yaoyuan-cli mcp through its pipes, fed what a broken or hostile client sends: malformed and
# truncated JSON-RPC, bytes that are not UTF-8, a 100 MB line, 10 000 requests at once, the
# input ending inside a message. The server must answer every valid request, in order, with
# the standard error codes for the rest, keep its memory bounded (max RSS < 50 MB) and exit 0
# at the end of its input.
# Usage: hostile_test.py YAOYUAN_CLI [MAX_RSS_MB]
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

CLI = sys.argv[1]
# A sanitizer's build keeps freed memory in quarantine and its shadow beside it: its memory
# is not the program's, and CMake passes 0 (unchecked) for it.
MAX_RSS_KB = int(sys.argv[2] if len(sys.argv) > 2 else 50) * 1024
failures = []


def serve(feed, args=()):
    """Runs the server with `feed` (bytes, or a function writing to a pipe) as its input;
    returns its answers (parsed), exit status, max RSS in KiB and standard error."""
    home = tempfile.mkdtemp(prefix="yaoyuan-mcp-hostile-")
    env = {"PATH": os.environ.get("PATH", ""), "XDG_DATA_HOME": home, "HOME": home, "TZ": "UTC"}
    child = subprocess.Popen([CLI, "mcp", *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=env)

    def write():
        try:
            if callable(feed):
                feed(child.stdin)
            else:
                child.stdin.write(feed)
            child.stdin.close()
        except BrokenPipeError:
            pass

    writer = threading.Thread(target=write)
    writer.start()
    errors = []
    reader = threading.Thread(target=lambda: errors.append(child.stderr.read()))
    reader.start()
    out = child.stdout.read()
    writer.join()
    reader.join()
    _, status, usage = os.wait4(child.pid, 0)
    shutil.rmtree(home, ignore_errors=True)
    child.returncode = os.waitstatus_to_exitcode(status)
    answers = []
    for line in out.split(b"\n"):
        if line:
            answers.append(json.loads(line))  # nothing but JSON lines on standard output
    return answers, child.returncode, usage.ru_maxrss, errors[0].decode(errors="replace")


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")
        print(f"FAIL {what}: {detail}"[:2000], file=sys.stderr)


def line(message):
    return (json.dumps(message, ensure_ascii=False) + "\n").encode()


def request(id, method, params=None):
    m = {"jsonrpc": "2.0", "id": id, "method": method}
    if params is not None:
        m["params"] = params
    return line(m)


def initialize(id, version):
    return request(id, "initialize", {"protocolVersion": version, "capabilities": {},
                                      "clientInfo": {"name": "hostile", "version": "1"}})


CHART = {"name": "cast_chart",
         "arguments": {"year": 1990, "month": 5, "day": 17, "time": "14:30", "sex": "男"}}


def outcome(answer):
    """(id, error code or "result") of an answer."""
    return (answer.get("id"), answer["error"]["code"] if "error" in answer else "result")


# ---- malformed messages, one answer each (or none), in order ------------------------------
rows = [  # (what is sent, the answer expected: (id, code or "result") or None for none)
    (initialize(1, "1999-01-01"), (1, "result")),
    (request(2, "ping"), (2, "result")),
    (b'{"jsonrpc":"2.0","id":3,"meth\n', (None, -32700)),
    (b'{"jsonrpc":"2.0","id":4,"method":"ping","x":"\xff\xfe"}\n', (None, -32700)),
    (b'{"jsonrpc":"2.0","id":5,"method":"p\xc3ng"}\n', (None, -32700)),
    (b"\n", None),
    (b"   \r\n", None),
    (b"[]\n", (None, -32600)),
    (b'[{"jsonrpc":"2.0","id":6,"method":"ping"}]\n', (None, -32600)),
    (b"42\n", (None, -32600)),
    (b'{"jsonrpc":"2.0","id":7}\n', (7, -32600)),
    (b'{"jsonrpc":"1.0","id":8,"method":"ping"}\n', (8, -32600)),
    (b'{"id":9,"method":"ping"}\n', (9, -32600)),
    (b'{"jsonrpc":"2.0","id":null,"method":"ping"}\n', (None, -32600)),
    (b'{"jsonrpc":"2.0","id":{"a":1},"method":"ping"}\n', (None, -32600)),
    (b'{"jsonrpc":"2.0","id":1.5,"method":"ping"}\n', (None, -32600)),
    (b'{"jsonrpc":"2.0","id":10,"method":7}\n', (10, -32600)),
    (request(11, "no/such/method"), (11, -32601)),
    (request(12, "tools/call", [1, 2]), (12, -32602)),
    (request(13, "tools/call", {"arguments": {}}), (13, -32602)),
    (request(14, "tools/call", {"name": "no_such_tool"}), (14, -32602)),
    (request(15, "tools/call", {"name": "cast_chart", "arguments": [1]}), (15, -32602)),
    (request(16, "initialize", {}), (16, -32602)),
    (line({"jsonrpc": "2.0", "method": "no/such/notification"}), None),
    (line({"jsonrpc": "2.0", "method": "notifications/initialized"}), None),
    (line({"jsonrpc": "2.0", "id": 99, "result": {}}), None),
    (request("text id", "ping"), ("text id", "result")),
    (request(-7, "ping"), (-7, "result")),
    (request(17, "tools/call", CHART), (17, "result")),
    (request(18, "tools/call", {"name": "cast_chart",
                                "arguments": {"year": 1990, "month": 2, "day": 30, "time": 1}}),
     (18, "result")),
    (b'{"jsonrpc":"2.0","id":19,"method":"ping"}', (19, "result")),  # no final line break
]
answers, status, rss, errors = serve(b"".join(r[0] for r in rows))
expected = [r[1] for r in rows if r[1] is not None]
check("malformed messages: exit status", status == 0, f"{status}: {errors}")
got = [outcome(a) for a in answers]
check("malformed messages: one answer each, in order", got == expected,
      "\n".join(f"{i}: want {w} got {g}" for i, (w, g) in enumerate(zip(expected, got)) if w != g)
      + f" ({len(got)} answers for {len(expected)})")
if len(answers) == len(expected):
    first = answers[0]["result"]
    check("an unknown revision is answered with the latest",
          first["protocolVersion"] == "2025-11-25", first["protocolVersion"])
    chart = answers[expected.index((17, "result"))]["result"]
    check("a chart's result", not chart["isError"] and "structuredContent" in chart, chart)
    bad = answers[expected.index((18, "result"))]["result"]
    check("a date that does not exist is a tool error", bad["isError"] and
          bad["content"][0]["text"].startswith("yaoyuan-cli: DAY:"), bad)

# ---- the revisions the server negotiates ---------------------------------------------------
for version in ["2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05", "2024-10-07"]:
    answers, status, rss, errors = serve(initialize(1, version) + request(2, "tools/list") +
                                         request(3, "tools/call", CHART))
    check(f"revision {version}", status == 0 and len(answers) == 3, f"{status} {errors}")
    if len(answers) == 3:
        check(f"revision {version} is agreed",
              answers[0]["result"]["protocolVersion"] == version, answers[0])
        structured = version >= "2025-06-18"
        tools = answers[1]["result"]["tools"]
        check(f"revision {version}: output schemas",
              all(("outputSchema" in t) == structured for t in tools), tools[0].keys())
        check(f"revision {version}: structured content",
              ("structuredContent" in answers[2]["result"]) == structured, answers[2].keys())

# ---- --ascii: every answer in ASCII, the same JSON ------------------------------------------
plain, _, _, _ = serve(initialize(1, "2025-11-25") + request(2, "tools/call", CHART))
home = tempfile.mkdtemp(prefix="yaoyuan-mcp-hostile-")
out = subprocess.run([CLI, "mcp", "--ascii"], input=initialize(1, "2025-11-25") +
                     request(2, "tools/call", CHART), capture_output=True,
                     env={"PATH": os.environ.get("PATH", ""), "XDG_DATA_HOME": home}).stdout
shutil.rmtree(home, ignore_errors=True)
check("--ascii: ASCII only", all(b < 0x80 for b in out), out[:200])
check("--ascii: the same answers", [json.loads(l) for l in out.splitlines()] == plain, out[:200])

# ---- a 100 MB line, and lines just under and over 1 MiB ------------------------------------
def huge(pipe):
    pipe.write(request(1, "ping"))
    pipe.write(b'{"jsonrpc":"2.0","id":2,"method":"ping","padding":"')
    block = b"x" * (1 << 20)
    for _ in range(100):
        pipe.write(block)
    pipe.write(b'"}\n')
    pipe.write(request(3, "ping"))
    fits = b'{"jsonrpc":"2.0","id":4,"method":"ping","padding":"'
    pipe.write(fits + b"y" * ((1 << 20) - len(fits) - 2) + b'"}\n')  # exactly 1 MiB
    pipe.write(fits.replace(b"4", b"5") + b"y" * ((1 << 20) - len(fits) - 1) + b'"}\n')
    pipe.write(request(6, "tools/call", CHART))
answers, status, rss, errors = serve(huge)
check("long lines: exit status", status == 0, f"{status}: {errors}")
check("long lines: the long ones refused with id null, the others answered",
      [outcome(a) for a in answers] ==
      [(1, "result"), (None, -32600), (3, "result"), (4, "result"), (None, -32600), (6, "result")],
      [outcome(a) for a in answers])
check("long lines: max RSS under the limit", MAX_RSS_KB == 0 or rss < MAX_RSS_KB, f"{rss} KiB")
print(f"long lines: max RSS {rss} KiB")
check("long lines: the log says why", "longer than 1 MiB" in errors, errors)

# ---- 10 000 requests pipelined, with cancellations -----------------------------------------
N = 10000
def pipelined(pipe):
    pipe.write(initialize(0, "2025-11-25"))
    for i in range(1, N + 1):
        if i % 1000 == 0:
            # A request and its cancellation in one write: the server sees the cancellation
            # before it starts the request, and answers nothing for it.
            pipe.write(request(f"c{i}", "tools/call", CHART) +
                       line({"jsonrpc": "2.0", "method": "notifications/cancelled",
                             "params": {"requestId": f"c{i}", "reason": "test"}}))
        if i % 3 == 0:
            pipe.write(request(i, "tools/call", CHART))
        elif i % 3 == 1:
            pipe.write(request(i, "ping"))
        else:
            pipe.write(request(i, "tools/call", {"name": "lunar_date",
                                                 "arguments": {"year": 1900 + i % 200,
                                                               "month": 1 + i % 12, "day": 1}}))
answers, status, rss, errors = serve(pipelined)
check("pipelined: exit status", status == 0, f"{status}: {errors}")
ids = [a.get("id") for a in answers]
check("pipelined: every request answered once, in order, none cancelled",
      ids == list(range(0, N + 1)), f"{len(ids)} answers; first differences "
      + str([(i, x) for i, x in enumerate(ids) if x != i][:5]))
check("pipelined: no answer is an error",
      all("error" not in a and not a["result"].get("isError", False) for a in answers),
      [a for a in answers if "error" in a][:2])
charts = {json.dumps(a["result"]["structuredContent"], sort_keys=True)
          for a in answers if isinstance(a.get("id"), int) and a["id"] % 3 == 0 and a["id"] > 0}
check("pipelined: the same chart every time", len(charts) == 1, len(charts))
check("pipelined: max RSS under the limit", MAX_RSS_KB == 0 or rss < MAX_RSS_KB, f"{rss} KiB")
print(f"pipelined: max RSS {rss} KiB")

# ---- the input ending inside a message -----------------------------------------------------
for cut in [b'{"jsonrpc":"2.0","id":2,"method":"pi', b'{"jsonrpc":"2.0","id":2,"method":"ping",',
            b"\xe7\x94"]:
    answers, status, rss, errors = serve(request(1, "ping") + cut)
    check(f"cut {cut!r}: exit status", status == 0, f"{status}: {errors}")
    check(f"cut {cut!r}: the whole request answered, the cut one a parse error",
          [outcome(a) for a in answers] == [(1, "result"), (None, -32700)],
          [outcome(a) for a in answers])
answers, status, rss, errors = serve(b"")
check("no input at all: no answer, exit status 0", status == 0 and answers == [], f"{status}")

if failures:
    print(f"{len(failures)} failed", file=sys.stderr)
    sys.exit(1)
print("all passed")
