#!/usr/bin/env python3
"""A contact sheet of the pictures the scenes tint: each picture under every colour its scene can
give it, multiplied in as the renderer does, on a skin-coloured card so make-up reads as worn.

    python3 tools/art/tint_sheet.py --assets build/release/art-drawn --out out/tints.png

The colours are read from the game's own tables (game/kit/palettes.cpp and the salon's colour
table), so the sheet shows what a player can pick. One PNG is written (rsvg-convert renders it);
with --svg the SVG it came from is kept too (the pictures are inside it).
"""
import argparse
import base64
import html
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import render  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PALETTES = os.path.join(ROOT, "game", "kit", "palettes.cpp")
SALON = os.path.join(ROOT, "game", "salon", "salon_tables.cpp")

BLACK = (0, 0, 0)
# (picture, the colour it has before any choice or None, palette, first entry shown, what it is)
SHEET = [
    ("makeup_eyebrow_ipad.png", (193, 133, 10), "kEyebrow", 1, "makeup table: her brows, then a brow pencil"),
    ("eyebrow_top.png", None, "kEyebrow", 1, "makeup table: brow pencil tips"),
    ("lips_ipad.png", None, "kLipstick", 0, "makeup table: lipstick on the lips"),
    ("lipsstik_top.png", None, "kLipstick", 0, "makeup table: lipstick tips"),
    ("eyeline_ipad.png", BLACK, "kEye", 0, "makeup table: eyeliner (entry t - 1)"),
    ("eyeliner_top.png", None, "kEye", 0, "makeup table: eyeliner pencils"),
    ("eyelash2_L.png", BLACK, "kEye", 0, "makeup table: a lash piece (entry t - 1)"),
    ("eyelash_brush.png", None, "kEye", 0, "makeup table: mascara wands"),
    ("makeup_eyeshad_2.png", None, "kEyeshadow", 1, "makeup table: eyeshadow"),
    ("eyeshade_frnt.png", None, "kEyeshadow", 1, "makeup table: eyeshadow pans"),
    ("whitemakeupglow.png", None, "kBlush", 1, "makeup table: blush"),
    ("blush_btn_gray3.png", None, "kBlush", 1, "makeup table: blush compacts"),
    ("makeup_eyeball_ipad.png", None, "kEye", 0, "makeup table: eye lens"),
    ("eyeball_btn.png", None, "kEye", 0, "makeup table: eye colour swatches"),
    ("dressup_gray_eyebrow.png", None, "kDressupEyebrow", 1, "dress-up: brows"),
    ("dressuplips_gray_ipad.png", None, "kLipstick", 1, "dress-up: lipstick"),
    ("dressup_eyelash_grayscale.png", BLACK, "kEye", 0, "dress-up: lashes"),
    ("dressup_eye_border_new.png", BLACK, "kEye", 0, "dress-up: eyeliner"),
    ("dressup_eyeshadow_new.png", None, "kEyeshadow", 1, "dress-up: eyeshadow"),
    ("dressupblush.png", None, "kDressupBlush", 1, "dress-up: blush"),
    ("dressup_eyelance__grayscale_new.png", None, "kEye", 0, "dress-up: eye lens"),
    ("eyebrow_ipad.png", (193, 133, 77), None, 0, "facial: a stray brow hair"),
    ("hairstyle3_ipad.png", None, "kColourTable", 1, "salon: a lock of hair"),
]
SKIN = ["#f7c9a8", "#c99672"]  # a fair and a deep skin, alternating rows
CELL_W, CELL_H, LABEL = 104, 64, 18


def read_table(path, name):
    """The (r, g, b) entries of the C++ array `name` in `path`."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"\b%s\s*\[[^\]]*\]\s*=\s*\{(.*?)\};" % re.escape(name), text, re.S)
    if not m:
        raise SystemExit("tint_sheet: no table %s in %s" % (name, path))
    body = re.sub(r"//[^\n]*", "", m.group(1))
    return [tuple(int(v) for v in t) for t in re.findall(r"\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}", body)]


def drawn_box(path):
    """(x, y, w, h) of the part of the picture that is drawn: full-window layers show a small
    piece, and the sheet shows that piece."""
    w, h, rows = render.read_png(path)
    extent = render.alpha_extent(rows, w, h, 3, 24)
    if not extent:
        return 0, 0, w, h
    x0, y0, x1, y1 = max(0, extent[0] - 3), max(0, extent[1] - 3), min(w, extent[2] + 5), min(h, extent[3] + 5)
    return x0, y0, x1 - x0, y1 - y0


def tint_filter(fid, rgb):
    r, g, b = (c / 255.0 for c in rgb)
    return ('<filter id="%s" color-interpolation-filters="sRGB">'
            '<feColorMatrix type="matrix" values="%.4f 0 0 0 0  0 %.4f 0 0 0  0 0 %.4f 0 0  0 0 0 1 0"/></filter>'
            % (fid, r, g, b))


def sheet(assets, rows):
    """The sheet as SVG text: one row per picture, its colours left to right."""
    longest = max(len(colours) for _n, colours, _w in rows)
    width = 16 + 230 + longest * (CELL_W + 4)
    parts, defs, y = [], [], 12
    for k, (name, colours, what) in enumerate(rows):
        path = os.path.join(assets, name)
        W, H = render.png_size(path)
        bx, by, w, h = drawn_box(path)
        with open(path, "rb") as f:
            data = "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")
        defs.append('<svg id="p%d" width="%d" height="%d" viewBox="%d %d %d %d"><image width="%d" height="%d" '
                    'href="%s" preserveAspectRatio="none"/></svg>' % (k, w, h, bx, by, w, h, W, H, data))
        scale = min((CELL_W - 6) / float(w), (CELL_H - 6) / float(h))
        dw, dh = w * scale, h * scale
        parts.append('<text x="16" y="%d" font-family="sans-serif" font-size="12" fill="#3a2a33">%s</text>'
                     '<text x="16" y="%d" font-family="sans-serif" font-size="10" fill="#7a6a73">%s</text>'
                     % (y + 24, html.escape(name), y + 40, html.escape(what)))
        for i, (label, rgb) in enumerate(colours):
            x = 246 + i * (CELL_W + 4)
            fid = "t%d_%d" % (k, i)
            defs.append(tint_filter(fid, rgb))
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="%s"/>'
                         % (x, y, CELL_W, CELL_H, SKIN[k % 2]))
            parts.append('<g filter="url(#%s)"><use href="#p%d" transform="translate(%.1f %.1f) scale(%.4f)"/></g>'
                         % (fid, k, x + (CELL_W - dw) / 2, y + (CELL_H - dh) / 2, scale))
            parts.append('<text x="%d" y="%d" font-family="sans-serif" font-size="10" text-anchor="middle" '
                         'fill="#3a2a33">%s</text>' % (x + CELL_W / 2, y + CELL_H + 12, label))
        y += CELL_H + LABEL + 8
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><defs>%s</defs>'
            '<rect width="100%%" height="100%%" fill="#ffffff"/>%s</svg>' % (width, y + 8, "".join(defs), "".join(parts)))


def rows_of(assets):
    """[(picture, [(label, rgb)], what)] for every picture of the sheet that is drawn."""
    out, missing = [], []
    for name, start, table, first, what in SHEET:
        if not os.path.isfile(os.path.join(assets, name)):
            missing.append(name)
            continue
        colours = [("start", start)] if start else []
        if table:
            entries = read_table(SALON if table == "kColourTable" else PALETTES, table)
            colours += [(str(first + i), rgb) for i, rgb in enumerate(entries)]
        out.append((name, colours, what))
    return out, missing


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True, help="the folder of the drawn pictures before they are optimised (build/<preset>/art-drawn)")
    ap.add_argument("--out", required=True, help="the PNG to write")
    ap.add_argument("--svg", help="also keep the SVG here")
    ap.add_argument("--rsvg", default="rsvg-convert")
    a = ap.parse_args(argv)
    rows, missing = rows_of(a.assets)
    if missing:
        print("tint_sheet: not drawn, left out: %s" % ", ".join(missing), file=sys.stderr)
    if not rows:
        print("tint_sheet: none of the tinted pictures is in %s" % a.assets, file=sys.stderr)
        return 1
    text = sheet(a.assets, rows)
    svg = a.svg
    if not svg:
        fd, svg = tempfile.mkstemp(suffix=".svg")
        os.close(fd)
    try:
        with open(svg, "w", encoding="utf-8") as f:
            f.write(text)
        os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
        subprocess.run([a.rsvg, svg, "-o", a.out], check=True)
    finally:
        if not a.svg:
            os.unlink(svg)
    print("tint_sheet: wrote %s (%d pictures)" % (a.out, len(rows)), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
