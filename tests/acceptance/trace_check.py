#!/usr/bin/env python3
"""velvet-play --trace: a short run (touches, a scene change, a shot so frames reach the GPU)
writes trace-event JSON that a trace viewer loads: complete events with times and frame numbers,
every frame with its input, actions-and-timers, scene-swap and queue phases inside it, drawn
frames with their submit and GL phases, and the script's lines as instant events. A trace that
cannot be written stops the run before it starts.

    trace_check.py --runner build/release/bin/velvet-play --work DIR
"""
import argparse
import collections
import json
import os
import shutil
import subprocess
import sys

SCRIPT = """tap @playItem
frames 3
drag 100 500 600 500 4
scene BathView
shot drawn.png
back
"""

ALWAYS = ["input", "actions and timers", "scene swap", "queue"]
DRAWN = ["submit", "gl"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runner", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    script = os.path.join(a.work, "short.play")
    with open(script, "w") as f:
        f.write(SCRIPT)
    trace = os.path.join(a.work, "run.trace.json")
    dump = os.path.join(a.work, "final.json")
    r = subprocess.run([a.runner, "--trace", trace, "--dump", dump, "--shots", a.work, script],
                       capture_output=True, text=True, timeout=120)
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)
        return ok

    if not check(r.returncode == 0, "the traced run succeeds (%s)" % r.stderr.strip()[-200:]):
        return 1
    check(not [n for n in os.listdir(a.work) if n.startswith("run.trace.json.partial")],
          "no partial file is left beside the trace")
    with open(trace) as f:
        data = json.load(f)
    events = data.get("traceEvents")
    check(isinstance(events, list) and events, "the file is a trace-event object with a traceEvents list")
    spans = [e for e in events if e.get("ph") == "X"]
    check(all(isinstance(e.get("ts"), (int, float)) and isinstance(e.get("dur"), (int, float)) and e["dur"] >= 0
              and e.get("pid") == 1 and e.get("tid") == 1 and isinstance(e.get("args", {}).get("frame"), int)
              for e in spans), "every complete event has a time, a length, a process, a thread and its frame")

    by_frame = collections.defaultdict(list)
    for e in spans:
        by_frame[e["args"]["frame"]].append(e)
    with open(dump) as f:
        final_frame = json.load(f)["frame"]
    # Frame 0 is the start-up frame; the dump counts frames done.
    check(sorted(by_frame) == list(range(final_frame)),
          "every frame of the run is in the trace (%d frames, dump says %d)" % (len(by_frame), final_frame))
    drawn = 0
    wrong = []
    for frame, evs in sorted(by_frame.items()):
        names = collections.Counter(e["name"] for e in evs)
        whole = [e for e in evs if e["name"] == "frame"]
        if len(whole) != 1 or any(names[n] != 1 for n in ALWAYS):
            wrong.append("frame %d has %s" % (frame, dict(names)))
            continue
        f = whole[0]
        if not all(f["ts"] <= e["ts"] and e["ts"] + e["dur"] <= f["ts"] + f["dur"] + 1 for e in evs):
            wrong.append("frame %d: a phase lies outside the frame" % frame)
        if names["submit"] or names["gl"]:
            drawn += 1
            if names["submit"] != 1 or names["gl"] != 1:
                wrong.append("frame %d: a drawn frame needs one submit and one gl phase, has %s" % (frame, dict(names)))
    check(not wrong, "every frame has one frame event holding one of each phase %s, drawn ones also %s (%s)"
          % (ALWAYS, DRAWN, "; ".join(wrong[:3])))
    check(drawn > 0, "frames that were drawn carry their submit and GL phases (%d)" % drawn)
    lines = [e["name"] for e in events if e.get("ph") == "i" and e.get("cat") == "script"]
    check(lines[:1] == ["line 1: tap @playItem"] and len(lines) == SCRIPT.count("\n"),
          "each script line is an instant event (%s)" % lines[:2])

    # An unwritable trace stops the run before anything is played.
    r = subprocess.run([a.runner, "--trace", os.path.join(a.work, "no", "such", "dir", "t.json"), script],
                       capture_output=True, text=True, timeout=60)
    check(r.returncode == 1 and "cannot write" in r.stderr, "a trace that cannot be written stops the run (%s)" % r.stderr.strip())
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
