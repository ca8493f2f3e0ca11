#!/usr/bin/env python3
"""Checks the drawn pictures the build rendered, and the generator that makes them."""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

import render  # noqa: E402
import tables  # noqa: E402

MANIFESTS = os.path.join(ROOT, "assets", "standins")
# The scenes whose every picture must be drawn.
FINISHED = ["screens", "shell", "bath", "dressup", "makeup", "facial", "salon"]
ARGS = None
FLAT = '<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="${vb}"><rect width="4" height="4"/></svg>'
# The showers' spray particles, drawn faint: the spray blends them additively, by the hundred.
SPRAY_PARTICLES = {"waterdrop11_ipad.png", "Hairwash_waterdrop.png"}


read_png = render.read_png


class Placed:
    """A picture standing centred at a scene point (origin bottom left, y up)."""

    def __init__(self, path, x, y):
        self.w, self.h, self.rows = read_png(path)
        self.left = x - self.w / 2.0
        self.top = 1024 - y - self.h / 2.0  # in screen rows, y down

    def alpha_at(self, sx, sy):
        px, py = int(sx - self.left), int(sy - self.top)
        if 0 <= px < self.w and 0 <= py < self.h:
            return self.rows[py][px * 4 + 3]
        return 0

    def opaque_points(self, step=2, threshold=200):
        for py in range(0, self.h, step):
            row = self.rows[py]
            for px in range(0, self.w, step):
                if row[px * 4 + 3] >= threshold:
                    yield self.left + px + 0.5, self.top + py + 0.5


def run_runner(script, work):
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "script.play")
    with open(path, "w") as f:
        f.write(script)
    p = subprocess.run([ARGS.runner, "--dump", "-", path], capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        raise AssertionError("velvet-play failed: %s" % p.stderr)
    return json.loads(p.stdout)


class DrawnPictures(unittest.TestCase):
    def test_every_picture_of_the_finished_scenes_is_drawn_at_its_manifest_size(self):
        manifests = render.read_manifests(MANIFESTS)
        # a name two manifests size differently is one file, at the size the game's stand-in takes
        size = {name: wh for _stem, name, wh in render.pictures(manifests)}
        problems = []
        for stem in FINISHED:
            for name in manifests[stem]:
                w, h = size[name]
                path = os.path.join(ARGS.art_out, name)
                if not os.path.isfile(path):
                    problems.append("%s is not drawn" % name)
                elif render.png_size(path) != (w, h):
                    problems.append("%s is %s, not %dx%d" % (name, render.png_size(path), w, h))
        self.assertEqual(problems, [])

    def test_pictures_that_are_not_screen_layers_fill_their_frame(self):
        # A drawing placed in the wrong box (a piece's stage view in an item box) renders as a
        # speck in one corner; buttons, tools and items fill most of their picture. A picture whose
        # manifest gives the part's place in a shared box (rect=, the rows of one item stacked on
        # one another) must cover most of that place instead. Face layers, which show a piece of
        # the stage where the scene stands them, are checked by the line-up tests.
        manifests = render.read_manifests(MANIFESTS)
        families = tables.families()
        specks = []
        for stem in FINISHED:
            for name, (w, h, rect) in manifests[stem].items():
                if (w, h) == (768, 1024) or w * h > 300000:
                    continue
                family = families.get(name)
                vb = family and isinstance(family[1], dict) and family[1].get("vb")
                if vb and not vb.startswith("0 0 "):
                    continue
                W, H, rows = read_png(os.path.join(ARGS.art_out, name))
                if name in SPRAY_PARTICLES:
                    # The showers add a hundred of these onto one spot: faint on purpose, but
                    # not empty, and faint enough that their sum leaves the face its colour.
                    alphas = [row[x * 4 + 3] for row in rows for x in range(W)]
                    if max(alphas) < 16 or sum(alphas) / float(len(alphas)) > 0.03 * 255:
                        specks.append("%s is not a faint spray particle (peak %d, mean %.1f)"
                                      % (name, max(alphas), sum(alphas) / float(len(alphas))))
                    continue
                extent = render.alpha_extent(rows, W, H, 2, 128)
                if not extent:
                    specks.append("%s draws nothing" % name)
                    continue
                x0, y0, x1, y1 = extent[0], extent[1], extent[2] + 2, extent[3] + 2
                if rect:
                    rx, ry, rw, rh = rect
                    ix = max(0, min(x1, rx + rw) - max(x0, rx))
                    iy = max(0, min(y1, ry + rh) - max(y0, ry))
                    if ix * iy < 0.5 * rw * rh:
                        specks.append("%s covers %.0f%% of its place" % (name, 100.0 * ix * iy / (rw * rh)))
                elif (x1 - x0) * (y1 - y0) < 0.25 * W * H:
                    specks.append("%s covers %.0f%%" % (name, 100.0 * (x1 - x0) * (y1 - y0) / (W * H)))
        self.assertEqual(specks, [])

    def test_each_salon_hair_piece_ends_where_its_length_does(self):
        # A cut swaps a region to a shorter picture; the lock must end at the bottom of the part
        # its length gives it, or a cut would not show, and fill that part's width.
        import salon
        wrong = []
        for name, _size, _at, _style, (rx, ry, rw, rh) in salon.region_table():
            W, H, rows = read_png(os.path.join(ARGS.art_out, name))
            ys = [y for y in range(H) if any(rows[y][x * 4 + 3] >= 128 for x in range(0, W, 2))]
            xs = [x for x in range(0, W, 2) if any(rows[y][x * 4 + 3] >= 128 for y in range(0, H, 4))]
            if not ys or abs(max(ys) + 1 - (ry + rh)) > 8 or min(ys) < ry - 20 or max(xs) - min(xs) < 0.8 * rw:
                wrong.append("%s spans x %s..%s y %s..%s, not its %s" % (name, min(xs or [0]), max(xs or [0]),
                                                                       min(ys or [0]), max(ys or [0]),
                                                                       (rx, ry, rw, rh)))
        self.assertEqual(len(salon.region_table()), 120)
        self.assertEqual(wrong, [])

    def test_salon_hair_leaves_no_gap_at_any_length(self):
        # Regions are cut one by one, so any mix of lengths is on screen. Down each column of
        # either side, the hair over her crown and the front pieces still shown must meet: a run
        # of bare rows is a lock floating beside her head with the wall showing through.
        import salon
        keys = render.read_manifest(os.path.join(MANIFESTS, "salon.txt"), with_keys=True)
        regions = {}  # scene point -> {(style, stage): picture}, regions in manifest order
        for name, _size, at, style, _rect in salon.region_table():
            regions.setdefault(at, {})[(style, int(keys[name][3]["label"].rsplit(" ", 1)[1]))] = name
        points = list(regions)
        pictures = {}

        def placed(name, x, y):
            if name not in pictures:
                pictures[name] = Placed(os.path.join(ARGS.art_out, name), x, y)
            return pictures[name]

        crown = [placed("up_right_back_hair.png", 290, 854), placed("up_left_back_hair.png", 446, 870)]
        lengths = [(3,) * 8, (2,) * 8, (1,) * 8, (1, 3, 3, 3, 1, 3, 3, 3), (3, 1, 3, 3, 3, 1, 3, 3),
                   (1, 1, 2, 2, 2, 1, 1, 2), (2, 2, 1, 1, 1, 2, 2, 1)]
        wrong = []
        for style in ("plain", "curly", "straight", "big roll", "small roll"):
            for stages in lengths:
                # a tip cut to its shortest is hidden by the scene
                shown = crown + [placed(regions[points[r]][(style, stages[r])], *points[r])
                                 for r in (0, 1, 2, 4, 5, 6) if not (r in (2, 6) and stages[r] == 1)]
                # columns inside her outline, whose edge ripples with the style
                for sx in list(range(136, 257, 12)) + list(range(484, 587, 12)):
                    rows = [sy for sy in range(100, 1000, 3) if any(p.alpha_at(sx, sy) >= 128 for p in shown)]
                    gaps = [(a, b) for a, b in zip(rows, rows[1:]) if b - a > 6]
                    if gaps:
                        wrong.append("%s %s: bare from y %d to %d at x %d" % (style, stages, gaps[0][0], gaps[0][1], sx))
        self.assertEqual(wrong, [])

    def test_the_contact_sheet_shows_every_girl_in_every_scene_and_hair_style(self):
        # the sheet is how the art is looked at as played; its scripts must keep reaching every
        # state it names, with no stand-in on the way
        import contact_sheet
        out = os.path.join(ARGS.work, "contact-sheet")
        try:
            # given relative, as `make contact-sheet` gives it
            contact_sheet.main(["--runner", ARGS.runner, "--out", os.path.relpath(out), "--check"])
        except SystemExit as e:
            self.fail(str(e))
        with open(os.path.join(out, "index.html"), encoding="utf-8") as f:
            page = f.read()
        shots = re.findall(r'<img src="([^"]+)"', page)
        for girl in (1, 2, 3, 4):
            mine = [s for s in shots if s.startswith("g%d_" % girl)]
            self.assertEqual(len(mine), len(contact_sheet.TOUR) + len(contact_sheet.salon_shots()), girl)
        self.assertEqual([s for s in shots if render.png_size(os.path.join(out, s)) != contact_sheet.SURFACE], [])
        self.assertEqual(render.png_size(os.path.join(out, "contact-sheet.png"))[0], 8 * contact_sheet.CELL[0])

    def test_every_family_member_is_a_picture_the_game_names(self):
        names = set()
        for entries in render.read_manifests(MANIFESTS).values():
            names.update(entries)
        self.assertEqual(sorted(set(tables.families()) - names), [])

    def test_the_runner_shows_drawn_pictures_in_every_finished_scene(self):
        script = "tap @playItem\ntap @girlPicture\nwait 0.5\ntap @activityPicture\nwait 0.5\n" \
                 "tap @tapHandle\nwait 1\nscene dressup_girl1\nwait 0.5\nscene weddingmakeup\nwait 0.3\n" \
                 "tap @blushButton\nwait 0.3\n"
        dump = run_runner(script, os.path.join(ARGS.work, "runner"))
        self.assertEqual(dump["scene"], "weddingmakeup")
        stand_ins = [l for l in dump["log"] if l.startswith("texture:")]
        self.assertEqual(stand_ins, [])


class LayersLineUp(unittest.TestCase):
    """Each face layer's opaque pixels fall on the girl's body picture where the scene stands
    them; a layer drawn for the wrong spot would float beside her face."""

    def layers_of(self, scene, girl, fields):
        dump = run_runner("set girlid %d\nscene %s\nwait 0.2\n" % (girl, scene),
                          os.path.join(ARGS.work, "%s%d" % (scene, girl)))
        out = {}
        for f in fields:
            node = dump["fields"][f]
            out[f] = Placed(os.path.join(ARGS.art_out, node["picture"]), node["x"], node["y"])
        return out

    def assert_on_body(self, body, layer, name, allowed=0.02):
        points = list(layer.opaque_points())
        self.assertTrue(points, "%s draws nothing" % name)
        off = [p for p in points if body.alpha_at(*p) < 128]
        self.assertLessEqual(len(off) / len(points), allowed,
                             "%s: %d of %d opaque pixels fall off the girl (first %s)" % (name, len(off), len(points),
                                                                                         off[:3]))

    def test_bath_face_layers_sit_on_each_girls_face(self):
        for girl in (1, 2, 3, 4):
            with self.subTest(girl=girl):
                L = self.layers_of("BathView", girl, ["girlBody", "girlEyes", "eyebrows", "lips"])
                for f in ("girlEyes", "eyebrows", "lips"):
                    self.assert_on_body(L["girlBody"], L[f], "bath girl %d %s" % (girl, f))

    def test_dressup_face_layers_and_pieces_sit_on_each_girl(self):
        fields = ["bodySprite", "eyesSprite", "eyebrowsSprite", "naturalLipsSprite", "dressSprite"]
        for girl in (1, 2, 3, 4):
            with self.subTest(girl=girl):
                L = self.layers_of("dressup_girl1", girl, fields)
                for f in fields[1:]:
                    # a dress flares past the body; most of it still covers her
                    self.assert_on_body(L["bodySprite"], L[f], "dress-up girl %d %s" % (girl, f),
                                        0.45 if f == "dressSprite" else 0.02)


    def test_makeup_face_layers_sit_on_each_girls_face(self):
        fields = ["bodySprite", "eyeBack", "irisSprite", "linerBase", "browBase", "lipsBase", "blushLayer"]
        for girl in (1, 2, 3, 4):
            with self.subTest(girl=girl):
                L = self.layers_of("weddingmakeup", girl, fields)
                for f in fields[1:]:
                    self.assert_on_body(L["bodySprite"], L[f], "makeup girl %d %s" % (girl, f))

    def test_facial_face_layers_sit_on_each_girls_face(self):
        fields = ["girlFace", "eyeBack", "eyeBorder", "eyeColour", "eyebrows", "lips", "wrinkleLeft", "wrinkleRight"]
        for girl in (1, 2, 3, 4):
            with self.subTest(girl=girl):
                L = self.layers_of("wedding_makeover", girl, fields)
                for f in fields[1:]:
                    self.assert_on_body(L["girlFace"], L[f], "facial girl %d %s" % (girl, f))

    def test_salon_face_layers_sit_on_each_girls_face(self):
        fields = ["girlBody", "openEyes", "eyebrow", "lips"]
        for girl in (1, 2, 3, 4):
            with self.subTest(girl=girl):
                L = self.layers_of("new_hair_sallon", girl, fields)
                for f in fields[1:]:
                    self.assert_on_body(L["girlBody"], L[f], "salon girl %d %s" % (girl, f))

    def test_salon_braids_hang_beside_each_girls_face(self):
        # A braid lies over her shoulder; above her chin it must fall beside her head. Only the
        # ear it is tucked behind and the edge of the widest jaw may lie under it; a braid across
        # her cheek or over an eye covers several times as much of her.
        import salon
        chin = salon.SALON["chin"]
        braids = [("choti_right_1.png", 240, 475), ("choti_right_2.png", 240, 475), ("single_choti_right.png", 240, 475),
                  ("choti_left1_ipad.png", 456, 482), ("choti_left2_ipad.png", 456, 482),
                  ("single_choti_left.png", 456, 482)]
        pictures = [(name, Placed(os.path.join(ARGS.art_out, name), x, y)) for name, x, y in braids]
        for girl in (1, 2, 3, 4):
            body = Placed(os.path.join(ARGS.art_out, salon.BODIES[girl][0]), 409, 512)
            for name, braid in pictures:
                with self.subTest(girl=girl, braid=name):
                    points = [p for p in braid.opaque_points() if p[1] < chin]
                    self.assertTrue(points, "%s draws nothing above her chin" % name)
                    on = [p for p in points if body.alpha_at(*p) >= 128]
                    self.assertLessEqual(len(on) / len(points), 0.2,
                                         "%s: %d of %d pixels above her chin lie on girl %d (first %s)"
                                         % (name, len(on), len(points), girl, on[:3]))


class Generator(unittest.TestCase):
    def make(self, files):
        d = tempfile.mkdtemp()
        for rel, text in files.items():
            p = os.path.join(d, rel)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "w") as f:
                f.write(text)
        return d

    def test_parts_are_pulled_in_by_a_name_that_may_use_slots(self):
        d = self.make({"parts/dot_red.svg": '<circle fill="${outline}"/>',
                       "families/x.svg": '<svg width="${w}"><!--part dot_${tone}--></svg>'})
        text = render.svg_for("x.png", (5, 6), d, {"x.png": ("x.svg", {"tone": "red"})})
        self.assertEqual(text, '<svg width="5"><circle fill="%s"/></svg>' % tables.PALETTE["outline"])

    def test_an_unfilled_slot_or_a_missing_part_is_an_error_naming_it(self):
        d = self.make({"a.svg": "<svg>${nothing_here}</svg>", "b.svg": "<svg><!--part nowhere--></svg>"})
        with self.assertRaisesRegex(render.ArtError, "nothing_here"):
            render.svg_for("a.png", (1, 1), d, {})
        with self.assertRaisesRegex(render.ArtError, "nowhere"):
            render.svg_for("b.png", (1, 1), d, {})
        self.assertIsNone(render.svg_for("c.png", (1, 1), d, {}))

    def test_the_ready_rooms_fill_with_the_palette_alone_and_render(self):
        # No picture uses them yet, so nothing else would notice a broken one.
        d = tempfile.mkdtemp()
        art = os.path.join(ROOT, "art")
        for fn in sorted(os.listdir(os.path.join(art, "parts"))):
            if not fn.startswith("room_"):
                continue
            with self.subTest(room=fn):
                values = dict(tables.PALETTE)
                text = render.fill('<svg xmlns="http://www.w3.org/2000/svg" width="768" height="1024">'
                                   '<!--part %s--></svg>' % fn[:-4], values, art)
                path = os.path.join(d, fn)
                with open(path, "w") as f:
                    f.write(text)
                p = subprocess.run([ARGS.rsvg, "-o", path + ".png", path], capture_output=True, text=True)
                self.assertEqual(p.returncode, 0, p.stderr)
                self.assertEqual(render.png_size(path + ".png"), (768, 1024))

    def test_a_picture_whose_drawing_is_gone_is_removed_and_other_files_stay(self):
        d = self.make({"m/x.txt": "a.png 4x4\nb.png 4x4\n", "art/a.svg": FLAT, "art/b.svg": FLAT})
        out = os.path.join(d, "out")
        os.makedirs(out)
        with open(os.path.join(out, "real.png"), "wb") as f:
            f.write(b"not ours")
        args = ["--manifests", os.path.join(d, "m"), "--art", os.path.join(d, "art"), "--out", out,
                "--svg", os.path.join(d, "svg"), "--rsvg", ARGS.rsvg]
        self.assertEqual(render.main(args), 0)
        self.assertEqual(render.png_size(os.path.join(out, "b.png")), (4, 4))
        os.remove(os.path.join(d, "art", "b.svg"))
        self.assertEqual(render.main(args), 0)
        self.assertTrue(os.path.isfile(os.path.join(out, "a.png")))
        self.assertFalse(os.path.exists(os.path.join(out, "b.png")))
        self.assertTrue(os.path.isfile(os.path.join(out, "real.png")))

    def test_manifest_ranges_expand_and_names_leaving_the_folder_are_refused(self):
        d = self.make({"m/x.txt": '# c\n"w (%d).png" 4x2 range=1..3 shape=rect\nbad/../x.png 1x1\n'})
        entries = render.read_manifest(os.path.join(d, "m", "x.txt"))
        self.assertEqual(entries["w (3).png"][:2], (4, 2))
        self.assertEqual(len(entries), 4)
        out = os.path.join(d, "out")
        rc = render.main(["--manifests", os.path.join(d, "m"), "--art", d, "--out", out])
        self.assertEqual(rc, 1)
        self.assertFalse(os.path.exists(os.path.join(d, "x.png")))


class TintSheet(unittest.TestCase):
    def test_every_tinted_picture_shows_its_whole_palette_read_from_the_game(self):
        # The sheet reads the game's C++ tables; a table it misreads would quietly show fewer
        # colours than a player can pick.
        import tint_sheet
        rows, missing = tint_sheet.rows_of(ARGS.art_out)
        self.assertEqual(missing, [])
        counts = {name: len(colours) for name, colours, _what in rows}
        expected = {"makeup_eyebrow_ipad.png": 1 + 30, "lips_ipad.png": 30, "eyeline_ipad.png": 1 + 30,
                    "whitemakeupglow.png": 29, "makeup_eyeshad_2.png": 29, "dressupblush.png": 30,
                    "eyebrow_ipad.png": 1, "hairstyle3_ipad.png": 23}
        self.assertEqual({k: counts.get(k) for k in expected}, expected)
        first = dict((name, colours) for name, colours, _what in rows)["lips_ipad.png"][:2]
        self.assertEqual(first, [("0", (255, 160, 160)), ("1", (176, 23, 31))])


def main():
    global ARGS
    ap = argparse.ArgumentParser()
    ap.add_argument("--runner", required=True)
    ap.add_argument("--art-out", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
