#!/usr/bin/env python3
"""Runs one velvet-play script and checks its dumps against an expectations file.

    check.py --runner BIN --script NAME.play [--expect NAME.expect] --work DIR
    check.py --runner BIN --monkey SEED --events N --work DIR     (same seed twice, and its replay)
    check.py --runner BIN --bad-lines TABLE --work DIR             (each line must stop the run)

The script runs in DIR with --shots DIR and --dump DIR/final.json. The expectations file
(NAME.expect beside the script) holds one check a line:

    # comment
    run: --surface 384x512          extra runner arguments ({here} is the script's folder in run:
                                    and env: lines); {endpoint} stands for the URL of a
                                    local analytics endpoint that answers 200 and writes the
                                    paths it received, sorted, to DIR/requests.json (the
                                    client sends in parallel, so arrival order is not defined;
                                    the dump's `http` array keeps the order of sending)
    env: NAME=VALUE                 an environment variable for the runner
    exit = 2                        the runner's exit code (default 0)
    stderr has "text"               standard error contains the text
    absent FILE | exists FILE       a file in DIR was (not) written
    [dump FILE]                     the checks below read DIR/FILE (a `dump FILE` line)
    [final]                         ... the final dump again (the default)
    PATH = JSON                     the value at PATH equals JSON (numbers to 0.001)
    PATH != JSON
    PATH has JSON                   an array holds the value, or a string holds the text
    PATH lacks JSON
    PATH count JSON = N             an array holds the value N times
    PATH < N, PATH <= N, PATH > N, PATH >= N
    same dump without EGL [except PATH...]
                                    the script runs once more where EGL cannot start (no GL, no
                                    screenshots) and writes the same final dump, apart from the
                                    PATHs named (fields documented to depend on GL)

PATH walks the dump: `scene`, `globals.girlid`, `fields.carouselIndex`, `fields.girlPicture.visible`,
`fields.rowPages[5]` (a field named with brackets), `host[-1]` (indexes count from the end when
negative), `log.length` (the length of an array or string).
"""
import argparse
import http.server
import json
import os
import re
import shlex
import subprocess
import sys
import threading

TOLERANCE = 1e-3


class Collector:
    """A local analytics endpoint on 127.0.0.1: answers every GET with 200 and keeps the paths."""

    def __init__(self):
        self.paths = []
        collector = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                collector.paths.append(self.path)
                body = b'ok'
                self.send_response(200)
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *a):
                pass

        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/collect'
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()


class Failure(Exception):
    pass


def walk(doc, path):
    cur = doc
    for seg in path.split('.'):
        if seg == 'length' and isinstance(cur, (list, str)):
            cur = len(cur)
            continue
        if isinstance(cur, dict) and seg in cur:
            cur = cur[seg]
            continue
        m = re.fullmatch(r'([^\[\]]*)((?:\[-?\d+\])+)', seg)
        if not m:
            raise Failure(f'{path}: no "{seg}"')
        name, idx = m.group(1), m.group(2)
        if name:
            if not isinstance(cur, dict) or name not in cur:
                raise Failure(f'{path}: no "{name}"')
            cur = cur[name]
        for i in re.findall(r'\[(-?\d+)\]', idx):
            i = int(i)
            if not isinstance(cur, list) or not -len(cur) <= i < len(cur):
                raise Failure(f'{path}: index {i} is out of range')
            cur = cur[i]
    return cur


def same(a, b):
    if isinstance(a, bool) or isinstance(b, bool):
        return a is b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return abs(a - b) <= TOLERANCE
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def short(v):
    s = json.dumps(v)
    return s if len(s) <= 200 else s[:200] + '...'


CHECK = re.compile(r'^(\S+)\s+(=|!=|has|lacks|<=|>=|<|>|count)\s+(.+)$')


def parse_json(text, where):
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        raise Failure(f'{where}: bad JSON value {text!r}: {e}')


def check_value(doc, line, where):
    m = CHECK.match(line)
    if not m:
        raise Failure(f'{where}: cannot read the check {line!r}')
    path, op, rest = m.groups()
    actual = walk(doc, path)
    if op == 'count':
        m2 = re.fullmatch(r'(.+?)\s*=\s*(\d+)', rest)
        if not m2:
            raise Failure(f'{where}: count needs "JSON = N"')
        want, n = parse_json(m2.group(1), where), int(m2.group(2))
        got = sum(1 for x in actual if same(x, want)) if isinstance(actual, list) else -1
        if got != n:
            raise Failure(f'{path} holds {short(want)} {got} times, expected {n}')
        return
    want = parse_json(rest, where)
    ok = True
    if op == '=':
        ok = same(actual, want)
    elif op == '!=':
        ok = not same(actual, want)
    elif op in ('has', 'lacks'):
        if isinstance(actual, str) and isinstance(want, str):
            found = want in actual
        elif isinstance(actual, list):
            found = any(same(x, want) for x in actual)
        else:
            raise Failure(f'{path} is neither an array nor a string')
        ok = found if op == 'has' else not found
    else:
        if not isinstance(actual, (int, float)) or isinstance(actual, bool):
            raise Failure(f'{path} = {short(actual)} is not a number')
        ok = {'<': actual < want, '<=': actual <= want, '>': actual > want, '>=': actual >= want}[op]
    if not ok:
        raise Failure(f'{path} {op} {short(want)} does not hold: it is {short(actual)}')


def load_dump(path):
    try:
        with open(path, encoding='utf-8') as f:
            return json.load(f)
    except FileNotFoundError:
        raise Failure(f'{os.path.basename(path)} was not written')
    except json.JSONDecodeError as e:
        raise Failure(f'{os.path.basename(path)} is not valid JSON: {e}')


# Points libglvnd at a vendor file that does not exist: EGL cannot start, as on a machine without
# Mesa, and the runner plays without GL.
NO_EGL = {'__EGL_VENDOR_LIBRARY_FILENAMES': '/nonexistent/egl_vendor.json'}


def pruned(doc, paths):
    """The dump without the fields at PATHs (dotted, as in checks), compared as the runner wrote it."""
    doc = json.loads(json.dumps(doc))
    for path in paths:
        *parents, last = path.split('.')
        cur = doc
        for seg in parents:
            cur = cur.get(seg) if isinstance(cur, dict) else None
        if not isinstance(cur, dict) or last not in cur:
            raise Failure(f'the dump has no {path} to leave out')
        del cur[last]
    return doc


def same_without_egl(cmd, env, work, final, except_paths):
    other = os.path.join(work, 'without-egl')
    os.makedirs(other, exist_ok=True)
    for name in os.listdir(other):
        p = os.path.join(other, name)
        if os.path.isfile(p):
            os.remove(p)
    dump = os.path.join(other, 'final.json')
    rerun = [other if a == work else dump if a == final else a for a in cmd]
    proc = subprocess.run(rerun, cwd=other, env={**env, **NO_EGL}, capture_output=True, text=True,
                          errors='replace', timeout=240)
    if 'screenshots are off' not in proc.stderr:
        raise Failure('the run without EGL still had GL: ' + proc.stderr[-400:])
    with_gl, without = pruned(load_dump(final), except_paths), pruned(load_dump(dump), except_paths)
    if json.dumps(with_gl) != json.dumps(without):
        keys = [k for k in with_gl if with_gl.get(k) != without.get(k)]
        detail = ''
        if 'log' in keys:
            a, b = with_gl['log'], without['log']
            detail = f'; log lines only with GL: {short([l for l in a if l not in b])}, ' \
                     f'only without: {short([l for l in b if l not in a])}'
        raise Failure(f'the dump without EGL differs in {keys}{detail}')


def run_script(args):
    script = os.path.abspath(args.script)
    expect = args.expect or os.path.splitext(script)[0] + '.expect'
    with open(expect, encoding='utf-8') as f:
        lines = [l.rstrip('\n') for l in f]
    extra, want_exit, env = [], 0, dict(os.environ)
    here = os.path.dirname(script)
    for l in lines:
        s = l.strip()
        if s.startswith('run:'):
            extra += [a.replace('{here}', here) for a in shlex.split(s[4:])]
        if s.startswith('env:'):
            name, _, value = s[4:].strip().partition('=')
            env[name] = value.replace('{here}', here)
        m = re.fullmatch(r'exit\s*=\s*(\d+)', s)
        if m:
            want_exit = int(m.group(1))

    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    for name in os.listdir(work):  # every run starts from an empty folder
        p = os.path.join(work, name)
        if os.path.isfile(p):
            os.remove(p)
    final = os.path.join(work, 'final.json')
    collector = Collector() if any('{endpoint}' in a for a in extra) else None
    if collector:
        extra = [a.replace('{endpoint}', collector.url) for a in extra]
    cmd = [args.runner, '--shots', work, '--dump', final] + extra + [script]
    proc = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True, errors='replace', timeout=240)
    if collector:
        collector.stop()
        with open(os.path.join(work, 'requests.json'), 'w', encoding='utf-8') as f:
            json.dump(sorted(collector.paths), f)
    failures = []
    if proc.returncode != want_exit:
        failures.append(f'exit code {proc.returncode}, expected {want_exit}')

    doc, doc_name, missing = None, 'final.json', set()
    for number, l in enumerate(lines, 1):
        s = l.strip()
        where = f'{os.path.basename(expect)}:{number}'
        if not s or s.startswith(('#', 'run:', 'env:')) or re.fullmatch(r'exit\s*=\s*\d+', s):
            continue
        try:
            m = re.fullmatch(r'\[(?:dump\s+(\S+)|final)\]', s)
            if m:
                doc_name, doc = m.group(1) or 'final.json', None
                continue
            m = re.fullmatch(r'stderr has (.+)', s)
            if m:
                text = parse_json(m.group(1), where)
                if text not in proc.stderr:
                    raise Failure(f'standard error lacks {text!r}')
                continue
            m = re.fullmatch(r'same dump without EGL(?:\s+except\s+(.+))?', s)
            if m:
                same_without_egl(cmd, env, work, final, (m.group(1) or '').split())
                continue
            m = re.fullmatch(r'(absent|exists)\s+(\S+)', s)
            if m:
                there = os.path.exists(os.path.join(work, m.group(2)))
                if there != (m.group(1) == 'exists'):
                    raise Failure(f'{m.group(2)} {"was not" if not there else "was"} written')
                continue
            if doc_name in missing:
                continue  # reported once
            if doc is None:
                try:
                    doc = load_dump(os.path.join(work, doc_name))
                except Failure:
                    missing.add(doc_name)
                    raise
            check_value(doc, s, where)
        except Failure as e:
            failures.append(f'{where} [{doc_name}] {e}')
    if failures:
        print('$ ' + ' '.join(shlex.quote(c) for c in cmd))
        print(proc.stderr[-4000:])
        for f in failures:
            print('FAIL ' + f)
        return 1
    print(f'{os.path.basename(script)}: every check held')
    return 0


def run_bad_lines(args):
    """Each line of the table, placed after lines that would write files, must stop the run with
    exit code 2 and a message naming its line number, before anything was written."""
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    failures = 0
    with open(args.bad_lines, encoding='utf-8') as f:
        cases = [l.rstrip('\n') for l in f if l.strip() and not l.startswith('#')]
    for case in cases:
        for name in os.listdir(work):
            p = os.path.join(work, name)
            if os.path.isfile(p):
                os.remove(p)
        script = os.path.join(work, 'case.play')
        with open(script, 'w', encoding='utf-8') as f:
            f.write('# a good start\ndump before.json\nshot before.png\ntap 100 100\n' + case + '\ndump after.json\n')
        final = os.path.join(work, 'final.json')
        proc = subprocess.run([args.runner, '--shots', work, '--dump', final, script], cwd=work,
                              capture_output=True, text=True, errors='replace')
        problems = []
        if proc.returncode != 2:
            problems.append(f'exit code {proc.returncode}, expected 2')
        if 'case.play:5:' not in proc.stderr:
            problems.append(f'the message does not name line 5: {proc.stderr.strip()!r}')
        written = [n for n in ('before.json', 'before.png', 'after.json', 'final.json')
                   if os.path.exists(os.path.join(work, n))]
        if written:
            problems.append(f'it wrote {", ".join(written)}')
        if problems:
            failures += 1
            print(f'FAIL {case!r}: ' + '; '.join(problems))
    if failures:
        return 1
    print(f'{len(cases)} bad lines, each stopped the run before it began')
    return 0


def run_monkey(args):
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    dumps = []
    base = [args.runner, '--monkey', str(args.monkey), '--events', str(args.events)]
    for i in (1, 2):
        out = os.path.join(work, f'monkey{i}.json')
        rec = os.path.join(work, f'monkey{i}.play')
        proc = subprocess.run(base + ['--dump', out, '--record', rec], capture_output=True, text=True, errors='replace')
        if proc.returncode != 0:
            print(proc.stderr[-4000:])
            print(f'FAIL monkey run {i} exited {proc.returncode}')
            return 1
        with open(out, 'rb') as f:
            dumps.append(f.read())
    if dumps[0] != dumps[1]:
        print(f'FAIL two monkey runs with seed {args.monkey} gave different final dumps '
              f'({work}/monkey1.json, {work}/monkey2.json)')
        return 1
    # The recorded events, played as a script, reach exactly the same state.
    out = os.path.join(work, 'replay.json')
    proc = subprocess.run([args.runner, '--dump', out, os.path.join(work, 'monkey1.play')],
                          capture_output=True, text=True, errors='replace')
    if proc.returncode != 0:
        print(proc.stderr[-4000:])
        print(f'FAIL the recorded monkey script exited {proc.returncode}')
        return 1
    with open(out, 'rb') as f:
        if f.read() != dumps[0]:
            print(f'FAIL the replayed script ended in another state than the monkey ({out})')
            return 1
    doc = json.loads(dumps[0])
    if doc['frame'] <= args.events:
        print(f'FAIL the monkey drew only {doc["frame"]} frames for {args.events} events')
        return 1
    print(f'monkey seed {args.monkey}: two runs and the replay agree ({doc["frame"]} frames, scene {doc["scene"]})')
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--runner', required=True)
    ap.add_argument('--script')
    ap.add_argument('--expect')
    ap.add_argument('--work', required=True)
    ap.add_argument('--monkey', type=int)
    ap.add_argument('--events', type=int, default=300)
    ap.add_argument('--bad-lines')
    args = ap.parse_args()
    args.runner = os.path.abspath(args.runner)
    if args.monkey is not None:
        return run_monkey(args)
    if args.bad_lines:
        return run_bad_lines(args)
    if not args.script:
        ap.error('--script or --monkey is needed')
    return run_script(args)


if __name__ == '__main__':
    sys.exit(main())
