#!/usr/bin/env python3
"""Every button a player taps is at least 64 x 64 design units.

Each scene is entered through the runner and dumped; the tappable things are every menu item of
the scene tree (settings menus, panels, shelves, item rows, wardrobe columns) and the sprites the
scenes hit-test as buttons. Their size is the picture's size times the scales down the tree.
Where the scenes' fixed layout allows no larger picture, the item is named below with the reason.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

MIN = 64.0
SCENES = ["HelloWorld", "girl1_selection", "Level_Screen", "BathView", "new_hair_sallon", "wedding_makeover",
          "weddingmakeup", "dressup_girl1"]
# sprites used as buttons (hit-tested by their boxes), per scene
SPRITE_BUTTONS = {
    "girl1_selection": ["nextArrow", "prevArrow", "backButton", "girlPicture"],
    "Level_Screen": ["nextArrow", "prevArrow", "backButton"],
    "BathView": ["tapHandle", "creamButton", "brushButton", "shampooButton", "bowlButton", "towelButton",
                 "showerButton"],
    "new_hair_sallon": ["closeButton"],
    "wedding_makeover": ["maskCloseMark"],
    "weddingmakeup": ["closeMark"],
    "dressup_girl1": ["wardrobeCloseMark"],
}
# picture -> (the side the layout limits, the most that side may be, why); the limited side must
# still reach that much, the other side the full 64
LIMITED = {
    "hairspa_color%d.png": ("width", 58, "23 swatches 30 apart in a row centred on x 1000 and paged five times by 300 "
                                     "keep the first and the last swatch in reach only while they are at most 58 wide"),
}


def limited(picture):
    for pattern, why in LIMITED.items():
        if "%d" in pattern:
            head, tail = pattern.split("%d")
            mid = picture[len(head):len(picture) - len(tail)] if picture.startswith(head) and picture.endswith(tail) else ""
            if mid.isdigit():
                return why
        elif pattern == picture:
            return why
    return None


def walk(node, sx, sy, path, out):
    sx *= abs(node.get("scaleX", 1.0))
    sy *= abs(node.get("scaleY", 1.0))
    if node.get("type") == "MenuItem":
        out.append((path + "/" + node.get("picture", ""), node.get("picture", ""), node["width"] * sx,
                    node["height"] * sy))
    for k in node.get("children", []):
        walk(k, sx, sy, path + "/" + node.get("type", ""), out)


def targets(dump, scene):
    out = []
    walk(dump["tree"], 1.0, 1.0, scene, out)
    fields = dump["fields"]
    for name in SPRITE_BUTTONS.get(scene, []):
        n = fields.get(name)
        if not n:
            raise AssertionError("%s: no button field %s in the dump" % (scene, name))
        out.append((scene + "." + name, n["picture"], n["width"] * abs(n["scaleX"]), n["height"] * abs(n["scaleY"])))
    return out


def check(all_targets):
    """The failures, one line each: too small and not limited by the layout."""
    bad = []
    for where, picture, w, h in all_targets:
        why = limited(picture)
        small_w, small_h = w < MIN - 0.01, h < MIN - 0.01
        if why:
            side, most, reason = why
            limited_side, other_small = (w, small_h) if side == "width" else (h, small_w)
            if other_small or limited_side < most - 0.01:
                bad.append("%s %s: %.0f x %.0f (its %s may be %d at most: %s)" % (where, picture, w, h, side, most,
                                                                                  reason))
        elif not why and (small_w or small_h):
            bad.append("%s %s: %.0f x %.0f, below %d x %d" % (where, picture, w, h, MIN, MIN))
    return bad


def self_test():
    """The check itself: a small button fails, a limited one passes only on its limited side."""
    t = [("s/a", "ok.png", 64, 90), ("s/b", "tiny.png", 36, 36), ("s/c", "hairspa_color3.png", 58, 68),
         ("s/d", "hairspa_color4.png", 58, 40), ("s/e", "hairspa_color5.png", 56, 68), ("s/f", "flat.png", 90, 63)]
    bad = check(t)
    assert [b.split()[1].rstrip(":") for b in bad] == ["tiny.png", "hairspa_color4.png", "hairspa_color5.png", "flat.png"], bad


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runner", required=True)
    ap.add_argument("--work", default=None)
    a = ap.parse_args()
    self_test()
    work = a.work or tempfile.mkdtemp()
    os.makedirs(work, exist_ok=True)
    script = os.path.join(work, "tap_targets.play")
    with open(script, "w") as f:
        f.write("set girlid 1\n")
        for s in SCENES:
            f.write("scene %s\nwait 0.2\ndump %s.json\n" % (s, s))
        # the salon's colour swatches exist only while its colour panel is open
        f.write("scene new_hair_sallon\nwait 0.2\n" + "tap @nextPageItem\nwait 1.1\n" * 10 +
                "tap @toolShelf[11]\nwait 0.2\ndump colours.json\n")
    subprocess.run([a.runner, "--shots", work, script], check=True, stdout=subprocess.DEVNULL)
    everything = []
    for s in SCENES:
        with open(os.path.join(work, s + ".json")) as f:
            everything += targets(json.load(f), s)
    with open(os.path.join(work, "colours.json")) as f:
        colours = [t for t in targets(json.load(f), "new_hair_sallon") if "hairspa_color" in t[1]]
    assert len(colours) == 23, "the salon's colour panel did not open: %d swatches" % len(colours)
    everything += colours
    for where, picture, w, h in sorted(everything):
        why = limited(picture)
        print("%-70s %6.0f x %-6.0f%s" % (where[-70:], w, h, ("  limited: " + why[2]) if why else ""))
    bad = check(everything)
    scenes_seen = {t[0].split("/")[0].split(".")[0] for t in everything}
    assert scenes_seen == set(SCENES), "scenes without a tappable item: %s" % (set(SCENES) - scenes_seen)
    if bad:
        print("\n%d tap targets too small:\n  %s" % (len(bad), "\n  ".join(bad)))
        return 1
    print("\nall %d tap targets are at least %d x %d (or limited as named)" % (len(everything), MIN, MIN))
    return 0


if __name__ == "__main__":
    sys.exit(main())
