#!/usr/bin/env python3
"""Renders the game's drawn pictures.

Every picture the stand-in manifests name (assets/standins/*.txt) that has a drawing gets rendered
to PNG at exactly the manifest's size. A drawing is either a plain SVG file art/<stem>.svg, or a
member of a family: one template under art/families/ filled in from the tables in tables.py (the
girls, the numbered frames, the wardrobe pieces and their item boxes).

Templates are ordinary SVG with ${name} slots (Python string.Template) and
<!--part NAME--> lines that pull in art/parts/NAME.svg, filled with the same values.

  render.py --manifests DIR --art DIR --out DIR [--svg DIR] [--jobs N] [--rsvg PROGRAM]
            [--drawn DIR --pngquant PROGRAM --optipng PROGRAM --picture-error PROGRAM --min-db DB]
  render.py --check --manifests DIR --out DIR [--require screens,bath,...]
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import string
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import tables  # noqa: E402


def expand(pattern, n):
    return pattern.replace("%d", str(n), 1)


def tokens(line):
    """Splits on blanks, keeping "quoted text" together (the engine reads the lines the same way)."""
    out, cur, quoted = [], "", False
    for ch in line:
        if ch == '"':
            quoted = not quoted
            continue
        if not quoted and ch in " \t":
            if cur:
                out.append(cur)
                cur = ""
            continue
        cur += ch
    if cur:
        out.append(cur)
    return out


def read_manifest(path, with_keys=False):
    """Returns {name: (width, height, rect or None)} of one manifest file (with the entry's
    key=value settings as a fourth member when asked)."""
    entries = {}
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            t = tokens(line)
            m = re.fullmatch(r"(\d+)x(\d+)", t[1]) if len(t) > 1 else None
            if not m:
                raise ValueError("%s:%d: no WxH size" % (path, line_no))
            w, h = int(m.group(1)), int(m.group(2))
            keys = dict(x.split("=", 1) for x in t[2:] if "=" in x)
            rect = tuple(int(v) for v in keys["rect"].split(",")) if "rect" in keys else None
            names = [t[0]]
            if "range" in keys:
                lo, hi = (int(v) for v in keys["range"].split(".."))
                names = [expand(t[0], n) for n in range(lo, hi + 1)]
            for n in names:
                entries[n] = (w, h, rect, keys) if with_keys else (w, h, rect)
    return entries


def read_manifests(folder):
    """Returns {manifest stem: {name: (w, h, rect)}} for every *.txt in the folder."""
    out = {}
    for fn in sorted(os.listdir(folder)):
        if fn.endswith(".txt"):
            out[fn[:-4]] = read_manifest(os.path.join(folder, fn))
    return out


RENDERED_LIST = ".rendered"
PART = re.compile(r"<!--part ([^>]+?)-->")


class ArtError(Exception):
    pass


def fill(text, values, art_dir, depth=0):
    """Pulls in the parts and fills the ${slots}; an unknown slot or part is an error."""
    if depth > 8:
        raise ArtError("parts nest too deep")

    def part(m):
        name = string.Template(m.group(1).strip()).substitute(values)
        path = os.path.join(art_dir, "parts", name + ".svg")
        if not os.path.isfile(path):
            raise ArtError("no part %s" % name)
        with open(path, encoding="utf-8") as f:
            return fill(f.read(), values, art_dir, depth + 1)

    text = PART.sub(part, text)
    # Filled values may carry slots of their own (a drawn eye names the outline colour), so fill
    # until nothing is left.
    for _ in range(4):
        if "${" not in text:
            return text
        try:
            text = string.Template(text).substitute(values)
        except (KeyError, ValueError) as e:
            raise ArtError("unfilled slot %s" % e)
    raise ArtError("slots fill each other without end")


def svg_for(name, size, art_dir, families):
    """The finished SVG text of one picture, or None when nothing is drawn for it yet."""
    w, h = size
    values = dict(tables.PALETTE)
    # gid prefixes the ids of a girl's gradients, so one picture can hold several girls
    values.update(w=w, h=h, vb="0 0 %d %d" % (w, h), gid="")
    if name in families:
        template, extra = families[name]
        path = os.path.join(art_dir, "families", template)
        # values that are costly to make (pictures inside pictures) come as a function
        values.update(extra() if callable(extra) else extra)
    else:
        stem = name[:-4] if name.endswith(".png") else name
        path = os.path.join(art_dir, stem + ".svg")
        if not os.path.isfile(path):
            return None
    with open(path, encoding="utf-8") as f:
        return fill(f.read(), values, art_dir)


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _c, _f, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "%s: not 8-bit RGBA" % path
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows


def alpha_extent(rows, w, h, step, threshold):
    """(x0, y0, x1, y1) of the samples every `step` pixels whose alpha is at least `threshold`,
    x1 and y1 the last such sample's own coordinates; None when there is none."""
    xs, ys = [], []
    for y in range(0, h, step):
        row = rows[y]
        for x in range(0, w, step):
            if row[x * 4 + 3] >= threshold:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def safe_file_name(name):
    # Names come from the manifest; none may leave the output folder.
    return name and "/" not in name and "\\" not in name and name not in (".", "..")


def pictures(manifests):
    """(manifest stem, name, size) of every picture once. A name several manifests give is one
    file: it takes the size of the last manifest in name order, as the game's stand-in does, and
    a disagreement is reported so the scenes can settle on one size."""
    chosen, sizes = {}, {}
    for stem, entries in sorted(manifests.items()):
        for name, (w, h, _rect) in entries.items():
            chosen[name] = (stem, (w, h))
            sizes.setdefault(name, []).append("%dx%d in %s" % (w, h, stem))
    for name, (stem, (w, h)) in sorted(chosen.items()):
        if len(set(s.split(" ")[0] for s in sizes[name])) > 1:
            print("art: %s is %s; drawn at %dx%d" % (name, ", ".join(sizes[name]), w, h), file=sys.stderr)
    return [(stem, name, size) for name, (stem, size) in sorted(chosen.items())]


OPTIMISED_LIST = ".optimised"


def file_hash(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def optimise_one(args, drawn, out):
    """Writes the smallest faithful copy of the drawn picture `drawn` to `out`: quantised to a
    palette when that stays within args.min_db of the drawing, else losslessly recompressed.
    Returns (how, error or None)."""
    tmp = out + ".tmp.png"
    try:
        if args.pngquant and args.picture_error:
            # No dithering: it adds noise everywhere to spread the error of flat areas, which
            # lowers the PSNR and grows the file.
            p = subprocess.run([args.pngquant, "--speed", "1", "--nofs", "--strip", "--force", "--output", tmp, drawn],
                               capture_output=True, text=True)
            if p.returncode == 0 and os.path.isfile(tmp):
                e = subprocess.run([args.picture_error, drawn, tmp], capture_output=True, text=True)
                verdict = e.stdout.strip()
                if e.returncode != 0:
                    return None, "%s: %s" % (os.path.basename(drawn), e.stderr.strip())
                faithful = verdict == "lossless" or float(verdict) >= args.min_db
                if faithful and os.path.getsize(tmp) < os.path.getsize(drawn):
                    os.replace(tmp, out)
                    return "quantised", None
            # pngquant exits 98/99 when it cannot reach its own quality bar: not an error.
        shutil.copyfile(drawn, tmp)
        if args.optipng:
            p = subprocess.run([args.optipng, "-quiet", "-o2", "-strip", "all", tmp], capture_output=True, text=True)
            if p.returncode != 0:
                return None, "%s: optipng: %s" % (os.path.basename(drawn), p.stderr.strip())
        os.replace(tmp, out)
        return "lossless", None
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def optimise(args, names):
    """Optimises every drawn picture into args.out. A picture whose drawing did not change since
    the last run keeps its optimised file (its drawing's hash is remembered beside it)."""
    missing = [t for t, p in (("pngquant", args.pngquant), ("optipng", args.optipng),
                              ("velvet-picture-error", args.picture_error)) if not p]
    if missing:
        print("art: %s not available; pictures are %s" % (
            ", ".join(missing), "copied as drawn" if not args.optipng else "optimised losslessly only"))
    memo_path = os.path.join(args.out, OPTIMISED_LIST)
    memo = {}
    if os.path.isfile(memo_path):
        with open(memo_path, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3:
                    memo[parts[0]] = (parts[1], parts[2])
    tools = "%s %s %s %s" % (bool(args.pngquant), bool(args.optipng), bool(args.picture_error), args.min_db)
    tools_key = hashlib.sha256(tools.encode()).hexdigest()[:12]

    def run(name):
        drawn, out = os.path.join(args.drawn, name), os.path.join(args.out, name)
        h = file_hash(drawn)
        if memo.get(name, (None, None)) == (h, tools_key) and os.path.isfile(out):
            return name, h, "kept", None
        how, err = optimise_one(args, drawn, out)
        return name, h, how, err

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(run, names))
    errors = [r[3] for r in results if r[3]]
    if errors:
        raise ArtError("optimising failed:\n  " + "\n  ".join(errors))
    with open(memo_path, "w", encoding="utf-8") as f:
        f.write("".join("%s %s %s\n" % (n, h, tools_key) for n, h, _how, _e in sorted(results)))
    counts = {}
    for r in results:
        counts[r[2]] = counts.get(r[2], 0) + 1
    drawn_bytes = sum(os.path.getsize(os.path.join(args.drawn, n)) for n in names)
    out_bytes = sum(os.path.getsize(os.path.join(args.out, n)) for n in names)
    print("art: optimised %d pictures from %.1f to %.1f MB (%s)" % (
        len(names), drawn_bytes / 1e6, out_bytes / 1e6, ", ".join("%d %s" % (v, k) for k, v in sorted(counts.items()))))


def remove_stale(folder, before, now):
    """Removes what an earlier run wrote into `folder` and this one did not."""
    for name in set(before) - set(now):
        if safe_file_name(name) and os.path.isfile(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))


def render(args):
    manifests = read_manifests(args.manifests)
    families = tables.families()
    os.makedirs(args.out, exist_ok=True)
    # Without a separate folder for the drawings, they are written straight into the output.
    drawn_dir = args.drawn or args.out
    os.makedirs(drawn_dir, exist_ok=True)
    svg_dir = args.svg or os.path.join(args.out, "..", "art-svg")
    os.makedirs(svg_dir, exist_ok=True)
    jobs, missing = [], []
    for stem, name, (w, h) in pictures(manifests):
        if not safe_file_name(name):
            raise ArtError("%s: the name %r leaves the output folder" % (stem, name))
        try:
            text = svg_for(name, (w, h), args.art, families)
        except ArtError as e:
            raise ArtError("%s: %s" % (name, e))
        if text is None:
            missing.append(name)
            continue
        svg_path = os.path.join(svg_dir, name[:-4] + ".svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(text)
        jobs.append((svg_path, os.path.join(drawn_dir, name), w, h))

    def run(job):
        svg_path, png_path, w, h = job
        p = subprocess.run([args.rsvg, "-w", str(w), "-h", str(h), "-f", "png", "-o", png_path, svg_path],
                           capture_output=True, text=True)
        if p.returncode != 0:
            return "%s: %s" % (os.path.basename(png_path), p.stderr.strip())
        if png_size(png_path) != (w, h):
            return "%s: rendered at %s, not %dx%d" % (os.path.basename(png_path), png_size(png_path), w, h)
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        errors = [e for e in pool.map(run, jobs) if e]
    if errors:
        raise ArtError("rendering failed:\n  " + "\n  ".join(errors))
    # A picture whose drawing is gone must not linger, or the game would keep showing it instead
    # of its stand-in. Only what an earlier run rendered is removed.
    now = sorted(os.path.basename(j[1]) for j in jobs)
    for folder in sorted({drawn_dir, args.out}):
        listing = os.path.join(folder, RENDERED_LIST)
        if os.path.isfile(listing):
            with open(listing, encoding="utf-8") as f:
                remove_stale(folder, [line.rstrip("\n") for line in f if line.strip()], now)
    if drawn_dir != args.out:
        optimise(args, now)
    for folder in sorted({drawn_dir, args.out}):
        with open(os.path.join(folder, RENDERED_LIST), "w", encoding="utf-8") as f:
            f.write("".join(n + "\n" for n in now))
    # The rendered folder is a whole assets folder: pictures not drawn yet keep their stand-ins.
    standins = os.path.join(args.out, "standins")
    os.makedirs(standins, exist_ok=True)
    for fn in os.listdir(args.manifests):
        if fn.endswith(".txt"):
            shutil.copyfile(os.path.join(args.manifests, fn), os.path.join(standins, fn))
    print("art: rendered %d pictures into %s; %d still stand-ins" % (len(jobs), args.out, len(missing)))
    if args.verbose and missing:
        print("  not drawn yet: " + ", ".join(missing))
    return 0


def check(args):
    """Every picture of the required manifests is rendered at its manifest size."""
    manifests = read_manifests(args.manifests)
    required = [r for r in args.require.split(",") if r] if args.require else list(manifests)
    problems = []
    for stem in required:
        if stem not in manifests:
            problems.append("no manifest %s.txt" % stem)
            continue
        for name, (w, h, _rect) in sorted(manifests[stem].items()):
            path = os.path.join(args.out, name)
            if not os.path.isfile(path):
                problems.append("%s: %s has no drawn picture" % (stem, name))
            elif png_size(path) != (w, h):
                problems.append("%s: %s is %s, the manifest says %dx%d" % (stem, name, png_size(path), w, h))
    for p in problems:
        print(p)
    if not problems:
        print("art: every picture of %s is drawn at its manifest size" % ", ".join(required))
    return 1 if problems else 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--manifests", required=True)
    ap.add_argument("--art")
    ap.add_argument("--out", required=True)
    ap.add_argument("--svg")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--require", default="")
    ap.add_argument("--drawn", help="where the drawings are rendered; --out then gets their optimised copies")
    ap.add_argument("--pngquant", default="")
    ap.add_argument("--optipng", default="")
    ap.add_argument("--picture-error", default="", help="the velvet-picture-error program (PSNR of two PNGs)")
    ap.add_argument("--min-db", type=float, default=45.0, help="a quantised picture must stay within this PSNR")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args(argv)
    import standins
    standins.MANIFESTS = args.manifests
    if args.art:
        tables.ART = args.art
    try:
        if args.check:
            return check(args)
        if not args.art:
            ap.error("--art is needed to render")
        return render(args)
    except (ArtError, ValueError, OSError) as e:
        print("art: %s" % e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
