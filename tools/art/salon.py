"""The hair salon's pictures: the girl in the chair, her eight hair regions in every style and
length, the crown and the braids, the shelf cards, the tools that follow the finger, the foam and
the colour swatches."""
import dressup
import girl as g
import standins


def card(colour):
    return ('<rect x="6" y="6" width="203" height="98" rx="22" fill="%s" stroke="${outline}" stroke-width="4"/>'
            '<rect x="14" y="12" width="187" height="86" rx="16" fill="none" stroke="#ffffff" stroke-width="3" '
            'opacity="0.6"/>' % dressup.shade(colour, 0.75))


def bottle(colour, cap="#ffffff"):
    return ('<rect x="84" y="30" width="48" height="68" rx="14" fill="%s" stroke="${outline}" stroke-width="4"/>'
            '<rect x="94" y="14" width="28" height="18" rx="4" fill="%s" stroke="${outline}" stroke-width="3.5"/>'
            '<rect x="92" y="48" width="32" height="26" rx="6" fill="#ffffff" stroke="${outline}" stroke-width="2.5"/>'
            '<path d="M 92,40 v 48" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
            % (colour, cap))


TOOLS = {
    "new_shampoo.png": ("#4db6ac", lambda: bottle("#4db6ac") +
                        '<circle cx="146" cy="26" r="9" fill="#ffffff" stroke="#80cbc4" stroke-width="2.5"/>'
                        '<circle cx="160" cy="40" r="6" fill="#ffffff" stroke="#80cbc4" stroke-width="2"/>'),
    "new_Hairwash_comb (2).png": ("#ffb74d", lambda: '<rect x="40" y="36" width="136" height="18" rx="6" fill="#ffb74d" '
                                  'stroke="${outline}" stroke-width="4"/>' +
                                  "".join('<rect x="%d" y="54" width="6" height="30" rx="3" fill="#ffb74d" '
                                          'stroke="${outline}" stroke-width="2"/>' % (46 + 11 * k) for k in range(12))),
    "new_Hairwash_dryer (2).png": ("#90a4ae", lambda:
                                   '<rect x="104" y="52" width="26" height="48" rx="8" fill="#f06292" stroke="${outline}" '
                                   'stroke-width="4"/><path d="M 52,24 H 150 C 176,24 176,70 150,70 H 52 Z" fill="#f06292" '
                                   'stroke="${outline}" stroke-width="4" stroke-linejoin="round"/>'
                                   '<rect x="36" y="28" width="18" height="38" rx="4" fill="#cfd8dc" stroke="${outline}" '
                                   'stroke-width="3.5"/><circle cx="150" cy="47" r="12" fill="#ffffff" stroke="${outline}" '
                                   'stroke-width="3"/>'),
    "new_Hairwash_scissors.png": ("#b0bec5", lambda:
                                  '<path d="M 60,40 L 176,62 M 60,70 L 176,44" stroke="${outline}" stroke-width="10" '
                                  'stroke-linecap="round"/><path d="M 60,40 L 176,62 M 60,70 L 176,44" stroke="#eceff1" '
                                  'stroke-width="5" stroke-linecap="round"/>'
                                  '<circle cx="50" cy="36" r="15" fill="none" stroke="${outline}" stroke-width="9"/>'
                                  '<circle cx="50" cy="36" r="15" fill="none" stroke="#f06292" stroke-width="5"/>'
                                  '<circle cx="50" cy="74" r="15" fill="none" stroke="${outline}" stroke-width="9"/>'
                                  '<circle cx="50" cy="74" r="15" fill="none" stroke="#f06292" stroke-width="5"/>'
                                  '<circle cx="112" cy="53" r="4" fill="${outline}"/>'),
    "new_strigthner.png": ("#f06292", lambda:
                           '<path d="M 30,44 L 186,30 L 188,44 L 32,56 Z M 30,62 L 186,76 L 188,62 L 32,54 Z" '
                           'fill="#f06292" stroke="${outline}" stroke-width="4" stroke-linejoin="round"/>'
                           '<path d="M 120,40 L 186,34 M 120,70 L 186,72" stroke="#cfd8dc" stroke-width="5"/>'),
    "new_curl.png": ("#ba68c8", lambda:
                     '<rect x="30" y="46" width="80" height="22" rx="10" fill="#ba68c8" stroke="${outline}" stroke-width="4"/>'
                     '<rect x="108" y="48" width="80" height="18" rx="9" fill="#cfd8dc" stroke="${outline}" stroke-width="4"/>'
                     '<path d="M 118,40 q 10,34 20,0 q 10,34 20,0 q 10,34 20,0" fill="none" stroke="#8d6e63" '
                     'stroke-width="4" stroke-linecap="round"/>'),
    "new_bigroller.png": ("#4fc3f7", lambda: "".join(
        '<rect x="%d" y="30" width="44" height="54" rx="20" fill="#4fc3f7" stroke="${outline}" stroke-width="4"/>'
        '<path d="M %d,40 v 34 M %d,40 v 34" stroke="#ffffff" stroke-width="3" opacity="0.7"/>'
        % (x, x + 14, x + 28) for x in (56, 116))),
    "new_smallroller.png": ("#81c784", lambda: "".join(
        '<rect x="%d" y="38" width="28" height="38" rx="13" fill="#81c784" stroke="${outline}" stroke-width="3.5"/>'
        '<path d="M %d,46 v 22" stroke="#ffffff" stroke-width="3" opacity="0.7"/>' % (x, x + 14) for x in (50, 94, 138))),
    "new_double.png": ("#ffd54f", lambda: "".join(
        '<path d="M %d,18 ' % x + " ".join("q 12,7 0,14 q -12,7 0,14" for _ in range(2)) +
        ' q 12,7 0,14" fill="none" stroke="${outline}" stroke-width="16" stroke-linecap="round"/>'
        '<path d="M %d,18 ' % x + " ".join("q 12,7 0,14 q -12,7 0,14" for _ in range(2)) +
        ' q 12,7 0,14" fill="none" stroke="#a1887f" stroke-width="11" stroke-linecap="round"/>'
        '<circle cx="%d" cy="90" r="6" fill="#f06292" stroke="${outline}" stroke-width="2.5"/>' % x for x in (80, 136))),
    "new_single.png": ("#ff8a65", lambda:
                       '<path d="M 108,14 ' + " ".join("q 14,8 0,16 q -14,8 0,16" for _ in range(2)) +
                       ' q 14,8 0,14" fill="none" stroke="${outline}" stroke-width="20" stroke-linecap="round"/>'
                       '<path d="M 108,14 ' + " ".join("q 14,8 0,16 q -14,8 0,16" for _ in range(2)) +
                       ' q 14,8 0,14" fill="none" stroke="#a1887f" stroke-width="14" stroke-linecap="round"/>'
                       '<circle cx="108" cy="94" r="7" fill="#ff8a65" stroke="${outline}" stroke-width="2.5"/>'),
    "new_color_bottle.png": ("#9575cd", lambda: bottle("#9575cd", "#f5c04a") +
                             "".join('<circle cx="%d" cy="%d" r="9" fill="%s" stroke="${outline}" stroke-width="2.5"/>'
                                     % (x, y, c) for x, y, c in ((50, 40, "#e53935"), (50, 70, "#ffb300"),
                                                                  (166, 40, "#1e88e5"), (166, 70, "#43a047")))),
}

SHELF = ('<linearGradient id="wd" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e2bf98"/>'
         '<stop offset="1" stop-color="#b5855c"/></linearGradient>'
         '<rect x="-10" y="10" width="788" height="130" rx="18" fill="url(#wd)" stroke="${outline}" stroke-width="6"/>'
         '<rect x="-10" y="10" width="788" height="20" rx="10" fill="#f0d6b8" stroke="${outline}" stroke-width="5"/>')


def families():
    sizes = standins.entries()
    out = {}

    def piece(name, body, vb=None):
        out[name] = dressup.piece_entry(body, vb, "#fff59d" if name == "Towel_Move.png" else "#cccccc")

    for name, (colour, draw) in TOOLS.items():
        if name in sizes:
            piece(name, card(colour) + draw(), "0 0 215 110")
    out.update(girl_families(sizes, piece))
    for name, body in tools(sizes).items():
        if name in sizes:
            # the braid cursors reuse the shelf cards' drawings, framed square
            piece(name, body, "48 -5 120 120" if name in ("double.png", "single.png") else None)
    for name in ("Icon@2x.png", "Icon-Small.png"):  # the hidden markers a tool must overlap
        if name in sizes:
            w, h = sizes[name]["size"]
            piece(name, '<rect x="3" y="3" width="%d" height="%d" rx="10" fill="#b0bec5" stroke="${outline}" '
                  'stroke-width="3" opacity="0.8"/>' % (w - 6, h - 6))
    if "shower_ipad.png" in sizes:
        piece("shower_ipad.png", shower(200, 700))
    n = 1
    while "hairspa_color%d.png" % n in sizes:
        piece("hairspa_color%d.png" % n, swatch(sizes["hairspa_color%d.png" % n]["color"]), "0 0 56 56")
        n += 1
    if "myshelf.png" in sizes:
        piece("myshelf.png", SHELF)
    if "close_btn.png" in sizes:
        piece("close_btn.png", '<circle cx="40" cy="40" r="34" fill="#e57373" stroke="${outline}" stroke-width="4"/>'
              '<path d="M 28,28 L 52,52 M 52,28 L 28,52" stroke="#fff" stroke-width="7" stroke-linecap="round"/>',
              "0 0 80 80")
    return out


# --- the girl and her hair --------------------------------------------------------------------------
import math  # noqa: E402
import os  # noqa: E402
import re  # noqa: E402

import salon_hair as hair  # noqa: E402
import tables  # noqa: E402

# The face as the salon stands it (stage units, y down): the eyes at scene (381, 670), the brows
# at 717, the lips at 524, the body picture at (409, 512).
SALON = dict(cx=381, top=192, eye_y=354, chin=556, hw=124, eye_dx=48, eye_w=46, eye_h=19,
             brow_y=309, brow_dx=48, brow_w=52, brow_t=5, lip_y=497, lip_w=52, lip_h=14,
             shoulder_y=600, shoulder_w=1.6)
BODIES = {1: ("body_hairspa_ipad.png", "eye0_hairspa_ipad.png", "closeeye_hairspa_ipad.png"),
          2: ("hairspa_char_2.png", "heirspa_eye2.png", "hair_spa_eye_2.png"),
          3: ("hairspa_char_3.png", "heirspa_eye3.png", "hair_spa_eye_3.png"),
          4: ("hairspa_char_4.png", "heirspa_eye4.png", "hair_spa_eye_4.png")}


def region_table():
    """[(picture, (w, h), (scene x, y), style, rect)] of every hair piece, read off the manifest:
    each region's heading gives where it stands, each entry its style (label) and drawn part."""
    path = os.path.join(standins.MANIFESTS, "salon.txt")
    out, at = [], None
    if not os.path.isfile(path):
        return out
    import render
    entries = render.read_manifest(path, with_keys=True)
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"# Region \d+, [^:]+: (\d+)x(\d+) around \((\d+), (\d+)\)", line)
            if m:
                at = (int(m.group(3)), int(m.group(4)))
                continue
            if at and line.strip() and not line.startswith("#"):
                name = render.tokens(line.strip())[0]
                w, h, rect, keys = entries[name]
                style = keys.get("label", "plain 3").rsplit(" ", 1)[0]
                out.append((name, (w, h), at, style, rect))
    return out


def to_stage(at, size, rect):
    """The rect of a picture standing at scene point `at`, in stage units."""
    x0, y0 = at[0] - size[0] / 2.0, 1024 - at[1] - size[1] / 2.0
    rx, ry, rw, rh = rect
    return x0 + rx, y0 + ry, x0 + rx + rw, y0 + ry + rh


def girl_families(sizes, piece):
    out = {}
    for n, (body, eyes, closed) in BODIES.items():
        template, v = tables.girl_layer("salon_body.svg", SALON, n, (409, 512, 768, 1024), 700)
        out[body] = (template, v)
        out[eyes] = tables.girl_layer("eyes.svg", SALON, n, (381, 670) + sizes.get(eyes, {"size": (150, 28)})["size"], 700)
        lids = []
        for ex, ey, s in g.eye_centres(SALON):
            w = SALON["eye_w"]
            lids.append('<path d="M %s Q %s %s" fill="none" stroke="#2b1d22" stroke-width="3" stroke-linecap="round"/>'
                        % (g.pt(ex - 0.5 * w, ey), g.pt(ex, ey + 7), g.pt(ex + 0.5 * w, ey)))
            lids.append("".join('<path d="M %s l %s" stroke="#2b1d22" stroke-width="2.2" stroke-linecap="round"/>'
                                % (g.pt(ex + s * f * w, ey + 4), g.pt(s * 4, 5)) for f in (0.15, 0.3, 0.42)))
        piece(closed, "".join(lids), tables.placed(381, 670, *sizes.get(closed, {"size": (150, 28)})["size"]))
    t, v = tables.girl_layer("brows.svg", SALON, 1, (381, 717) + sizes.get("eyebrow_hairspa_ipad.png", {"size": (160, 18)})["size"], 700)
    v["brow_colour"] = "#7a5a45"
    out["eyebrow_hairspa_ipad.png"] = (t, v)
    out["lips_hairspa_ipad.png"] = tables.girl_layer("lips.svg", SALON, 1, (380, 524) + sizes.get(
        "lips_hairspa_ipad.png", {"size": (70, 26)})["size"], 700)
    piece("eyeball_hairspa_ipad (2).png", '<ellipse cx="381" cy="352" rx="8" ry="3" fill="#ffffff" opacity="0.35"/>',
          tables.placed(381, 672, *sizes.get("eyeball_hairspa_ipad (2).png", {"size": (40, 16)})["size"]))
    lines = "".join('<path d="M %s h %s" stroke="#2b1d22" stroke-width="1.5" stroke-linecap="round" opacity="0.35"/>'
                    % (g.pt(ex - 18, 356), g.f(36)) for ex, _ey, _s in g.eye_centres(SALON))
    piece("eyeline_hairspa_ipad.png", lines, tables.placed(381, 670, *sizes.get("eyeline_hairspa_ipad.png",
                                                                                  {"size": (160, 8)})["size"]))
    for name, size, at, style, rect in region_table():
        box = to_stage(at, size, (0, 0) + tuple(size))
        piece(name, hair.region_piece(box, to_stage(at, size, rect), style, back="back" in name),
              tables.placed(at[0], at[1], *size))
    # the hair over the top of her head: the left half is the one piece the scene leaves untinted,
    # so it is drawn in the brown the others start tinted with
    own = ("#c1854d", "#a06e40")
    backs = [("up_right_back_hair.png", (290, 854), False, None), ("up_right_back_carlhair.png", (290, 854), True, None),
             ("up_left_back_hair.png", (446, 870), False, own), ("up_left_back_carlhair.png", (446, 870), True, own)]
    for name, at, curly, colour in backs:
        if name in sizes:
            size = sizes[name]["size"]
            piece(name, hair.crown_piece(to_stage(at, size, (0, 0) + tuple(size)), curly, colour),
                  tables.placed(at[0], at[1], *size))
    braids = [("choti_right_1.png", (240, 475), -1, False), ("choti_right_2.png", (240, 475), -1, False),
              ("single_choti_right.png", (240, 475), -1, True),
              ("choti_left1_ipad.png", (456, 482), 1, False), ("choti_left2_ipad.png", (456, 482), 1, False),
              ("single_choti_left.png", (456, 482), 1, True)]
    import render
    rects = {n: r for n, (_w, _h, r) in render.read_manifest(os.path.join(standins.MANIFESTS, "salon.txt")).items()} \
        if os.path.isfile(os.path.join(standins.MANIFESTS, "salon.txt")) else {}
    for name, at, side, single in braids:
        if name in sizes and rects.get(name):
            size = sizes[name]["size"]
            _x0, top, _x1, bottom = to_stage(at, size, rects[name])
            # one braid is worn over her left shoulder; on her right the hair is swept back to it
            body = hair.braid(side, top, bottom, single=single, lock_only=single and side < 0)
            piece(name, body, tables.placed(at[0], at[1], *size))
    if "cuthair1_ipad.png" in sizes:
        piece("cuthair1_ipad.png", hair.tuft(*sizes["cuthair1_ipad.png"]["size"]))
    return out


def swatch(colour):
    return ('<circle cx="28" cy="28" r="24" fill="%s" stroke="${outline}" stroke-width="3.5"/>'
            '<path d="M 14,22 q 8,-10 18,-8" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" '
            'opacity="0.6"/>' % colour)


def scissors(open_):
    a = 6 + 5 * open_  # the blades' half angle in degrees
    blade = '<path d="M 30,62 L 30,6" stroke="${outline}" stroke-width="9" stroke-linecap="round"/>' \
            '<path d="M 30,62 L 30,6" stroke="#eceff1" stroke-width="5" stroke-linecap="round"/>'
    ring = '<circle cx="30" cy="80" r="11" fill="none" stroke="${outline}" stroke-width="8"/>' \
           '<circle cx="30" cy="80" r="11" fill="none" stroke="#f06292" stroke-width="4"/>'
    out = ""
    for s_ in (-1, 1):
        out += '<g transform="rotate(%s 30 58) translate(%d,0)">%s%s</g>' % (g.f(s_ * a), s_ * 6, blade, ring)
    return out + '<circle cx="30" cy="58" r="4" fill="${outline}"/>'


def wand(w, h, colour, head):
    """A tool held upright: its working end at the top, the handle below."""
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="${outline}" stroke-width="4"/>'
            % (g.f(w * 0.28), g.f(h * 0.55), g.f(w * 0.44), g.f(h * 0.42), g.f(w * 0.2), colour) + head)


def tools(sizes):
    T = {}
    T["Hairwash_sciccer.png"] = scissors(1)
    for k in range(1, 6):
        T["scissor%d_ipad.png" % k] = scissors((k % 3) / 2.0)
    T["Btn_Strightner.png"] = ('<path d="M 22,250 L 26,100 L 36,10 L 44,10 L 40,100 L 36,250 Z M 58,250 L 54,100 L 44,10 '
                               'L 52,10 L 62,100 L 58,250 Z" fill="#f06292" stroke="${outline}" stroke-width="4" '
                               'stroke-linejoin="round"/><path d="M 36,14 L 30,100 M 52,14 L 58,100" stroke="#cfd8dc" '
                               'stroke-width="5"/>')
    T["Hairwash_curl.png"] = ('<rect x="30" y="10" width="20" height="120" rx="10" fill="#cfd8dc" stroke="${outline}" '
                              'stroke-width="4"/><rect x="26" y="128" width="28" height="104" rx="12" fill="#ba68c8" '
                              'stroke="${outline}" stroke-width="4"/><path d="M 22,30 q 18,12 36,0 M 22,60 q 18,12 36,0 '
                              'M 22,90 q 18,12 36,0" fill="none" stroke="#8d6e63" stroke-width="4" stroke-linecap="round"/>')
    T["Btn_Dryer.png"] = ('<rect x="88" y="80" width="30" height="70" rx="10" fill="#f06292" stroke="${outline}" '
                          'stroke-width="4" transform="rotate(-20 103 115)"/><path d="M 20,50 H 110 C 150,50 150,110 '
                          '110,110 H 20 Z" fill="#f06292" stroke="${outline}" stroke-width="4" stroke-linejoin="round"/>'
                          '<rect x="6" y="54" width="18" height="52" rx="5" fill="#cfd8dc" stroke="${outline}" '
                          'stroke-width="4"/><circle cx="110" cy="80" r="16" fill="#ffffff" stroke="${outline}" '
                          'stroke-width="3"/>')
    T["Hairwash_comb.png"] = ('<rect x="30" y="6" width="24" height="188" rx="8" fill="#ffb74d" stroke="${outline}" '
                              'stroke-width="4"/>' + "".join('<rect x="8" y="%d" width="26" height="6" rx="3" '
                                                             'fill="#ffb74d" stroke="${outline}" stroke-width="2"/>'
                                                             % (14 + 12 * k) for k in range(14)))
    T["double.png"] = TOOLS["new_double.png"][1]().replace("translate", "translate")
    T["single.png"] = TOOLS["new_single.png"][1]()
    T["bigroller.png"] = ('<rect x="10" y="20" width="60" height="140" rx="26" fill="#4fc3f7" stroke="${outline}" '
                          'stroke-width="4"/>' + "".join('<path d="M 10,%d h 60" stroke="#ffffff" stroke-width="3" '
                                                         'opacity="0.7"/>' % y for y in (50, 80, 110, 140)))
    T["smallroller.png"] = ('<rect x="12" y="16" width="36" height="108" rx="16" fill="#81c784" stroke="${outline}" '
                            'stroke-width="4"/>' + "".join('<path d="M 12,%d h 36" stroke="#ffffff" stroke-width="3" '
                                                           'opacity="0.7"/>' % y for y in (44, 70, 96)))
    T["bath_shampoo_bottle_ipad.png"] = ('<rect x="14" y="50" width="72" height="122" rx="20" fill="#4db6ac" '
                                         'stroke="${outline}" stroke-width="4"/><rect x="34" y="18" width="32" height="34" '
                                         'rx="6" fill="#ffffff" stroke="${outline}" stroke-width="4"/><rect x="26" y="86" '
                                         'width="48" height="44" rx="8" fill="#ffffff" stroke="${outline}" stroke-width="3"/>'
                                         '<path d="M 26,64 v 96" stroke="#ffffff" stroke-width="5" stroke-linecap="round" '
                                         'opacity="0.5"/>')
    T["Hairwash_hairbrush.png"] = ('<rect x="34" y="80" width="22" height="66" rx="10" fill="#8d6e63" stroke="${outline}" '
                                   'stroke-width="4"/><ellipse cx="45" cy="46" rx="38" ry="40" fill="#a1887f" '
                                   'stroke="${outline}" stroke-width="4"/><ellipse cx="45" cy="46" rx="28" ry="30" '
                                   'fill="#f8bbd0"/>' + "".join('<circle cx="%d" cy="%d" r="2.5" fill="${outline}"/>'
                                                                % (x, y) for x in (31, 45, 59) for y in (28, 46, 64)))
    T["Towel_Move.png"] = '<g transform="scale(1.45,2.3)">%s</g>' % _towel()
    T["water5.png"] = ''.join('<path d="M %d,%d C %d,%d %d,%d %d,%d A 8,8 0 0 1 %d,%d C %d,%d %d,%d %d,%d Z" '
                              'fill="#4fc3f7" opacity="0.8"/>' % (x, y, x + 4, y + 8, x + 8, y + 12, x + 8, y + 16, x - 8,
                                                                   y + 16, x - 8, y + 12, x - 4, y + 8, x, y)
                              for x, y in ((30, 6), (14, 38), (44, 44), (28, 64)))
    foam = lambda w, h: "".join('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" stroke="#b3e5fc" stroke-width="3"/>'  # noqa
                                % (g.f(w * (0.2 + 0.6 * ((k * 7) % 10) / 9.0)), g.f(h * (0.25 + 0.5 * ((k * 3) % 7) / 6.0)),
                                   g.f(min(w, h) * (0.16 + 0.04 * (k % 3)))) for k in range(12))
    T["bubble5_ipad.png"] = foam(300, 160)
    T["bubble4_ipad.png"] = foam(160, 300)
    T["bubble3_ipad.png"] = foam(160, 300)
    return T


def _towel():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "art", "parts", "towel.svg"), encoding="utf-8") as fh:
        return fh.read()


def shower(w, h):
    """The hand shower hanging from above: the hose from the top, the head at the lower end."""
    return ('<linearGradient id="chrome" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#90a4ae"/>'
            '<stop offset="0.4" stop-color="#f5f7f8"/><stop offset="1" stop-color="#78909c"/></linearGradient>'
            '<path d="M 100,0 V 520" stroke="${outline}" stroke-width="14"/><path d="M 100,0 V 520" stroke="#cfd8dc" '
            'stroke-width="9"/><rect x="86" y="510" width="28" height="110" rx="12" fill="url(#chrome)" '
            'stroke="${outline}" stroke-width="4"/><ellipse cx="100" cy="640" rx="58" ry="40" fill="url(#chrome)" '
            'stroke="${outline}" stroke-width="4"/><ellipse cx="100" cy="664" rx="44" ry="16" fill="#b3e5fc" '
            'stroke="${outline}" stroke-width="3"/><g fill="#0288d1"><circle cx="100" cy="664" r="3"/>'
            '<circle cx="82" cy="664" r="3"/><circle cx="118" cy="664" r="3"/></g>')
