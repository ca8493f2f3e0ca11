#!/usr/bin/env python3
"""The game as played, on one page: each girl through every scene after a few tool uses, and her
salon hair in every style and length, with both braids.

    python3 tools/art/contact_sheet.py [--runner build/release/bin/velvet-play] [--out out/contact-sheet]

plays one velvet-play script per girl (side by side), then writes OUT/index.html (every shot with
its caption) and OUT/contact-sheet.png (the same page as one picture, put together by
rsvg-convert). The scripts it played are kept beside the shots, with the dumps, so a shot can be
replayed alone. It fails when a salon shot's dump does not show the state its caption names (the
lengths, styles, braids or colour), and with `--check` also when a run logged a stand-in picture."""
import argparse
import html
import json
import os
import shutil
import subprocess
import sys

GIRLS = (1, 2, 3, 4)
# Shots are taken on a half-size surface: the game still sees 768 x 1024 design units.
SURFACE = (384, 512)
CELL = (192, 256)  # one shot on the page
CAPTION = 22

# The markers the styling tools and the scissors are brought onto (the tool buttons put them
# here), front regions first; the back regions' markers are reached from the straightener's spots.
MARKERS = [(222, 751), (205, 539), (175, 325), (301, 411), (535, 786), (548, 519), (585, 312), (465, 426)]
# Scissors spots: each one cuts the region under it (a move brings every marker home first).
CUTS = [(222, 751), (205, 539), (175, 325), (300, 386), (535, 786), (548, 519), (585, 312), (465, 390)]
# Shelf positions of the salon's tools.
SCISSORS, STRAIGHTENER, CURLER, BIG_ROLLERS, SMALL_ROLLERS, DOUBLE_BRAID, SINGLE_BRAID, COLOUR = 4, 5, 6, 7, 8, 9, 10, 11
# (caption, tool, style kind the tool writes)
STYLES = [("plain", None, 0), ("curly", CURLER, 1), ("straight", STRAIGHTENER, 2), ("big roll", BIG_ROLLERS, 3),
          ("small roll", SMALL_ROLLERS, 4)]
# The colour table's entries the sheet shows
COLOURS = {2: (57, 32, 26), 13: (236, 212, 119), 21: (218, 52, 135)}

# Each scene as a player meets it: how to get there, what to do, what the shot is called.
TOUR = [
    ("title", ["scene HelloWorld", "wait 0.5"]),
    ("selection", ["scene girl1_selection", "wait 0.3", "@arrows"]),
    ("chooser", ["scene Level_Screen", "wait 0.3", "tap @nextArrow", "wait 0.5"]),
    ("bath", ["scene BathView", "wait 0.3", "tap @tapHandle", "wait 2", "down @shampooButton", "move @headArea",
              "move @headArea", "wait 1", "up @headArea", "wait 2"]),
    ("salon", ["scene new_hair_sallon", "wait 0.3", "@curl", "@cut_once", "wait 1.2"]),
    ("facial", ["scene wedding_makeover", "wait 0.3", "tap @toolPanel[6]", "wait 0.5", "drag 330 650 330 660 4",
                "wait 0.5"]),
    ("makeup", ["scene weddingmakeup", "wait 0.3", "tap @blushButton", "wait 0.3", "tap @blushRow[2]",
                "drag 300 450 420 460 81", "tap @closeMark", "wait 0.3"]),
    ("dress-up", ["scene dressup_girl1", "wait 0.5", "tap @mainColumn[202]", "wait 0.5", "tap @dressColumn[2001]",
                  "wait 0.3", "tap @wardrobeCloseMark", "wait 0.3", "tap @mainColumn[204]", "wait 0.5",
                  "tap @hairColumn[4002]", "wait 0.3", "tap @wardrobeCloseMark", "wait 0.5"]),
]


def style_with(tool):
    """Drags a styling tool over every marker, a few moves on each (a move restyles one region)."""
    if tool is None:
        return []
    out = ["tap @toolShelf[%d]" % tool, "down 700 160"]
    for x, y in MARKERS:
        out += ["move %d %d" % (x, y)] * 3
    return out + ["up 700 60"]


def cut_once():
    """One snip on every region, each shortened by one length."""
    out = ["tap @toolShelf[%d]" % SCISSORS]
    for x, y in CUTS:
        out += ["drag 700 160 %d %d 1" % (x, y), "tap %d %d" % (x, y)]
    # let go over the shelf: the scissors go back
    return out + ["drag 700 160 700 60 1"]


def braid(tool, cut=False):
    out = ["scene new_hair_sallon", "wait 0.2"]
    if cut:
        out += cut_once()
    return out + ["tap @toolShelf[%d]" % tool, "drag 700 160 222 751 2", "wait 0.3"]


def colour(n):
    out = ["scene new_hair_sallon", "wait 0.2", "tap @toolShelf[%d]" % COLOUR, "tap @colourPanel[%d]" % n]
    for x, y in [(433, 837), (593, 635), (545, 312), (248, 800), (200, 579), (200, 325), (300, 386), (465, 390)]:
        out.append("tap %d %d" % (x, y))
    return out + ["tap @closeButton", "wait 0.3"]


def salon_shots():
    """[(caption, script lines, {dump field: value the shot must show})] of the salon's hair:
    every style at every length, the braids, and colours."""
    regions = range(8)
    shots = []
    for name, tool, kind in STYLES:
        lines = ["scene new_hair_sallon", "wait 0.2"] + style_with(tool)
        for stage in (3, 2, 1):
            if stage < 3:
                lines += cut_once() + ["wait 1.2"]
            expect = {"lengthStage[%d]" % r: stage for r in regions}
            expect.update({"styleKind[%d]" % r: kind for r in regions})
            shots.append(("%s, length %d" % (name, stage), lines, expect))
            lines = []
    braided = {"rightBraid.visible": True, "leftBraid.visible": True, "regionPiece[0].visible": False,
               "regionPiece[4].visible": False}
    shots.append(("two braids", braid(DOUBLE_BRAID), dict(braided, **{"rightBraid.picture": "choti_right_1.png"})))
    shots.append(("two braids, cut once", braid(DOUBLE_BRAID, cut=True),
                  dict(braided, **{"rightBraid.picture": "choti_right_2.png", "lengthStage[2]": 2})))
    shots.append(("one braid", braid(SINGLE_BRAID), dict(braided, **{"leftBraid.picture": "single_choti_left.png"})))
    for n, curly in ((2, False), (13, False), (21, True)):
        expect = {"regionPiece[%d].color" % r: list(COLOURS[n]) for r in regions}
        if curly:
            expect["styleKind[0]"] = 1
        shots.append(("colour %d%s" % (n, ", curly" if curly else ""), colour(n) + (style_with(CURLER) if curly else []),
                      expect))
    return shots


def field(dump, path):
    """A dump value by 'name' or 'name.key'."""
    name, _, key = path.partition(".")
    value = dump["fields"].get(name)
    return value.get(key) if key and isinstance(value, dict) else value


def expand(lines, girl):
    out = []
    for line in lines:
        if line == "@arrows":
            out += ["tap @nextArrow", "wait 0.4"] * (girl - 1)
        elif line == "@curl":
            out += style_with(CURLER)
        elif line == "@cut_once":
            out += cut_once()
        else:
            out.append(line)
    return out


def script_for(girl):
    """(script text, [(section, caption, shot file, what its dump must show)]) for one girl."""
    lines = ["# The contact sheet's run for girl %d (tools/art/contact_sheet.py writes it)." % girl,
             "set girlid %d" % girl]
    shots = []
    for k, (scene, steps) in enumerate(TOUR):
        name = "g%d_%d_%s.png" % (girl, k, scene.replace(" ", "_").replace("-", "_"))
        lines += expand(steps, girl) + ["shot " + name]
        shots.append(("tour", scene, name, {}))
    for k, (caption, steps, expect) in enumerate(salon_shots()):
        name = "g%d_hair_%02d.png" % (girl, k)
        lines += steps + ["shot " + name, "dump " + name[:-4] + ".json"]
        shots.append(("hair", caption, name, expect))
    return "\n".join(lines) + "\n", shots


def page_svg(rows, width):
    """The whole sheet as SVG: rows of (heading, [(caption, file)])."""
    cw, ch = CELL
    out, y = [], 0
    for heading, cells in rows:
        out.append('<text x="8" y="%d" font-family="DejaVu Sans" font-size="20" font-weight="bold" fill="#333">%s'
                   '</text>' % (y + 24, html.escape(heading)))
        y += 34
        for k, (caption, name) in enumerate(cells):
            col = k % 8
            if k and col == 0:
                y += ch + CAPTION
            x = col * cw
            out.append('<image x="%d" y="%d" width="%d" height="%d" href="%s"/>' % (x, y, cw, ch, html.escape(name)))
            out.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="13" text-anchor="middle" '
                       'fill="#333">%s</text>' % (x + cw // 2, y + ch + 15, html.escape(caption)))
        y += ch + CAPTION + 8
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="100%%" height="100%%" '
            'fill="#ffffff"/>%s</svg>' % (width, y, "".join(out)))


def page_html(rows):
    parts = ["<!doctype html><meta charset=utf-8><title>Velvet Parlor as played</title>",
             "<style>body{font-family:sans-serif}figure{display:inline-block;margin:4px;text-align:center}"
             "img{width:%dpx;height:%dpx;border:1px solid #ccc}</style>" % CELL,
             "<h1>Velvet Parlor as played</h1><p><a href=contact-sheet.png>the whole page as one picture</a></p>"]
    for heading, cells in rows:
        parts.append("<h2>%s</h2>" % html.escape(heading))
        parts += ['<figure><a href="%s"><img src="%s" alt=""></a><figcaption>%s</figcaption></figure>'
                  % (html.escape(n), html.escape(n), html.escape(c)) for c, n in cells]
    return "\n".join(parts) + "\n"


def main(argv=None):
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--runner", default=os.path.join(root, "build", "release", "bin", "velvet-play"))
    ap.add_argument("--out", default=os.path.join(root, "out", "contact-sheet"))
    ap.add_argument("--check", action="store_true", help="fail when a run logged a stand-in picture")
    args = ap.parse_args(argv)
    # rsvg-convert runs in the output folder, where the page's pictures are
    args.out = os.path.abspath(args.out)
    if not os.access(args.runner, os.X_OK):
        sys.exit("contact_sheet: no runner at %s (build the release configuration first)" % args.runner)
    if shutil.which("rsvg-convert") is None:
        sys.exit("contact_sheet: rsvg-convert is missing (Debian librsvg2-bin)")
    os.makedirs(args.out, exist_ok=True)
    runs, shots = [], {}
    for girl in GIRLS:
        text, shots[girl] = script_for(girl)
        path = os.path.join(args.out, "girl%d.play" % girl)
        with open(path, "w") as f:
            f.write(text)
        cmd = [args.runner, "--surface", "%dx%d" % SURFACE, "--shots", args.out,
               "--dump", os.path.join(args.out, "girl%d.json" % girl), path]
        runs.append((girl, subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)))
    failed, stand_ins = [], []
    for girl, p in runs:
        _out, err = p.communicate()
        if p.returncode != 0:
            failed.append("girl %d: velvet-play exited %d: %s" % (girl, p.returncode, err.strip()[-500:]))
            continue
        with open(os.path.join(args.out, "girl%d.json" % girl)) as f:
            log = json.load(f)["log"]
        stand_ins += ["girl %d: %s" % (girl, line) for line in log if line.startswith("texture:")]
        # each hair shot shows what its caption says, or the script did not play as meant
        for _s, caption, name, expect in shots[girl]:
            if not expect:
                continue
            with open(os.path.join(args.out, name[:-4] + ".json")) as f:
                dump = json.load(f)
            wrong = ["%s is %r, not %r" % (k, field(dump, k), v) for k, v in expect.items() if field(dump, k) != v]
            if wrong:
                failed.append("girl %d, %s: %s" % (girl, caption, "; ".join(wrong)))
    if failed:
        sys.exit("contact_sheet: " + "; ".join(failed))
    rows = []
    for girl in GIRLS:
        rows.append(("Girl %d, scene by scene" % girl, [(c, n) for s, c, n, _e in shots[girl] if s == "tour"]))
    for girl in GIRLS:
        rows.append(("Girl %d at the salon: every style and length, the braids, colours" % girl,
                     [(c, n) for s, c, n, _e in shots[girl] if s == "hair"]))
    with open(os.path.join(args.out, "index.html"), "w") as f:
        f.write(page_html(rows))
    svg = os.path.join(args.out, "contact-sheet.svg")
    with open(svg, "w") as f:
        f.write(page_svg(rows, 8 * CELL[0]))
    subprocess.run(["rsvg-convert", "-o", os.path.join(args.out, "contact-sheet.png"), svg], check=True,
                   cwd=args.out)
    print("contact_sheet: wrote %s and contact-sheet.png" % os.path.join(args.out, "index.html"))
    for line in stand_ins:
        print("contact_sheet: stand-in shown: " + line, file=sys.stderr)
    if args.check and stand_ins:
        sys.exit(1)


if __name__ == "__main__":
    main()
