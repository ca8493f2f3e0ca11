"""The small tables the drawn families are made from: the palette, the four girls, where each
scene stands its layers, and which template draws which numbered picture."""
import os

import girl as g

# The shared palette: every template may use these as ${name}.
PALETTE = {
    "outline": "#5b3a4e",      # the one outline colour of every drawn thing
    "outline_soft": "#8a6076",
    "rose": "#f06292", "rose_light": "#f8bbd0", "rose_deep": "#c2185b",
    "lilac": "#b39ddb", "lilac_light": "#e6dcf7", "lilac_deep": "#7e57c2",
    "mint": "#80cbc4", "mint_light": "#d7f2ee", "mint_deep": "#26a69a",
    "sky": "#81d4fa", "sky_light": "#e1f5fe", "sky_deep": "#0288d1",
    "cream": "#fff8e7", "cream_deep": "#f3e3c3",
    "gold": "#f5c04a", "gold_deep": "#c8902a",
    "wood": "#c89f7a", "wood_deep": "#8d6347",
    "steel": "#cfd8dc", "steel_deep": "#78909c",
    "white": "#ffffff", "ink": "#3a2a33",
}

# The four girls, by girlid. Face shape, skin, eyes and hair stay the same in every scene.
GIRLS = {
    1: dict(skin="#f6cfb2", skin_shade="#e2a98c", hair="#8a5431", hair_shade="#5c3219", hair_light="#b77b4e",
            eye="#6b3e1f", eye_light="#a8703f", face="oval", style="long", lip="#e07a86"),
    2: dict(skin="#e2ad86", skin_shade="#c48a63", hair="#2a2230", hair_shade="#120d16", hair_light="#5a4a66",
            eye="#2e8b57", eye_light="#7cc99a", face="heart", style="wavy", lip="#d0666e"),
    3: dict(skin="#fbe2cf", skin_shade="#eec0a3", hair="#f3c554", hair_shade="#c9922a", hair_light="#fde49a",
            eye="#2f6fd0", eye_light="#8ab8f0", face="round", style="bangs", lip="#ec8a98"),
    4: dict(skin="#a96c49", skin_shade="#84502f", hair="#3a2317", hair_shade="#1f120b", hair_light="#6a4531",
            eye="#4a2b1a", eye_light="#8c5a3a", face="square", style="curly", lip="#b85a5f"),
}

# Where each stage's face falls (screen units of the 768 x 1024 stage, y down). The bath and the
# dress-up numbers follow where those scenes stand the eyes, brows, lips and the body; the
# portrait numbers are those of the 260 x 380 selection and preview cards.
BATH = dict(cx=363, top=234, eye_y=363, chin=522, hw=100, eye_dx=42, eye_w=44, eye_h=20,
            brow_y=338, brow_dx=42, brow_w=48, brow_t=7, lip_y=478, lip_w=54, lip_h=20,
            shoulder_y=556, shoulder_w=1.55)
DRESSUP = dict(cx=377, top=64, eye_y=140, chin=230, hw=68, eye_dx=29, eye_w=30, eye_h=13,
               brow_y=112, brow_dx=29, brow_w=32, brow_t=4.5, lip_y=199, lip_w=38, lip_h=13,
               shoulder_y=272)
PORTRAIT = dict(cx=130, top=74, eye_y=164, chin=266, hw=72, eye_dx=30, eye_w=32, eye_h=15,
                brow_y=141, brow_dx=30, brow_w=34, brow_t=5, lip_y=232, lip_w=38, lip_h=14,
                shoulder_y=300, shoulder_w=1.5)


def placed(x, y, w, h):
    """The viewBox that makes a w x h picture standing (centred) at scene point (x, y) show the
    stage in stage units, so a piece drawn where it belongs on the stage lands there."""
    return "%s %s %d %d" % (g.f(x - w / 2), g.f(1024 - y - h / 2), w, h)


def girl_values(F, girl, hair_bottom):
    G = GIRLS[girl]
    v = dict(G)
    v.update(
        head=g.head(F, G["face"]), ears=g.ears(F), neck=g.neck(F), neck_sides=g.neck_sides(F), chin_shadow=g.chin_shadow(F), nose=g.nose(F),
        hair_back=g.hair_back(F, G["style"], hair_bottom), hair_front=g.hair_front(F, G["style"]),
        shine=g.shine(F), cap=g.cap(F),
        blush="".join('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#${gid}blush)"/>'
                      % tuple(g.f(n) for n in b) for b in g.blush(F)),
        brows=" ".join(g.brow(F, s) for s in (-1, 1)), brow_t=g.f(F["brow_t"]),
        lips_upper=g.lips_upper(F), lips_lower=g.lips_lower(F), lips_line=g.lips_line(F), lips_shine=g.lips_shine(F),
        eyes=eyes_svg(F, G["eye"], G["eye_light"]),
        lid_t=g.f(F["eye_h"] * 0.16), line_t=g.f(max(1.2, F["eye_h"] * 0.08)),
    )
    if "shoulder_y" in F:
        v["shoulders"] = g.shoulders(F, F["shoulder_y"] + 3.5 * F["hw"])
    return v


def eyes_svg(F, iris, iris_light, parts=("white", "iris", "lid", "lashes")):
    """Both eyes as SVG: the white, the iris clipped to the eye, the lid line and the lashes."""
    out = []
    r = F["eye_h"] * 0.5
    for n, (ex, ey, s) in enumerate(g.eye_centres(F)):
        outline = g.eye_outline(F, ex, ey, s)
        cid = "${gid}eyeclip%d" % n
        if "white" in parts:
            out.append('<path d="%s" fill="#fffdfb" stroke="${outline}" stroke-width="${line_t}"/>' % outline)
        if "iris" in parts:
            ix = ex + s * 0.04 * F["eye_w"]
            out.append('<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">' % (cid, outline, cid))
            out.append('<circle cx="%s" cy="%s" r="%s" fill="url(#${gid}iris%d)" stroke="#2b1d22" stroke-width="${line_t}"/>'
                       % (g.f(ix), g.f(ey + 0.05 * r), g.f(r * 1.02), n))
            out.append('<circle cx="%s" cy="%s" r="%s" fill="#1d1418"/>' % (g.f(ix), g.f(ey + 0.05 * r), g.f(r * 0.45)))
            out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>' % (g.f(ix + s * 0.35 * r), g.f(ey - 0.35 * r),
                                                                          g.f(r * 0.3)))
            out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.7"/></g>'
                       % (g.f(ix - s * 0.4 * r), g.f(ey + 0.45 * r), g.f(r * 0.14)))
            out.insert(0, '<radialGradient id="${gid}iris%d" cx="0.5" cy="0.65" r="0.6"><stop offset="0" stop-color="%s"/>'
                          '<stop offset="1" stop-color="%s"/></radialGradient>' % (n, iris_light, iris))
        if "lid" in parts:
            out.append('<path d="%s" fill="none" stroke="#2b1d22" stroke-width="${lid_t}" stroke-linecap="round" '
                       'stroke-linejoin="round"/>' % g.eye_lid(F, ex, ey, s))
            out.append('<path d="%s" fill="none" stroke="${skin_shade}" stroke-width="${line_t}" '
                       'stroke-linecap="round" opacity="0.8"/>' % g.eye_lower(F, ex, ey, s))
        if "lashes" in parts:
            out.append('<path d="%s" fill="none" stroke="#2b1d22" stroke-width="${line_t}" stroke-linecap="round"/>'
                       % g.lashes(F, ex, ey, s))
    return "\n".join(out)


def light_layer(F, kind):
    """Make-up layers drawn near white, so the scene's tint is the colour the player sees."""
    out = []
    for n, (ex, ey, s) in enumerate(g.eye_centres(F)):
        if kind == "lens_clear":
            # No lens chosen yet: only a glint, so her own eye colour shows through.
            r = F["eye_h"] * 0.5
            ix = ex + s * 0.04 * F["eye_w"]
            out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.9"/>'
                       % (g.f(ix + s * 0.35 * r), g.f(ey - 0.35 * r), g.f(r * 0.32)))
        elif kind == "lens":
            out.append('<clipPath id="lc%d"><path d="%s"/></clipPath>' % (n, g.eye_outline(F, ex, ey, s)))
            ix, r = ex + s * 0.04 * F["eye_w"], F["eye_h"] * 0.5
            out.append('<g clip-path="url(#lc%d)"><circle cx="%s" cy="%s" r="%s" fill="${tone}" opacity="0.85"/>'
                       '<circle cx="%s" cy="%s" r="%s" fill="#1d1418" opacity="0.9"/>'
                       '<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/></g>'
                       % (n, g.f(ix), g.f(ey + 0.05 * r), g.f(r * 1.02), g.f(ix), g.f(ey + 0.05 * r), g.f(r * 0.45),
                          g.f(ix + s * 0.35 * r), g.f(ey - 0.35 * r), g.f(r * 0.3)))
        elif kind == "lashes":
            out.append('<path d="%s" fill="none" stroke="${tone}" stroke-width="%s" stroke-linecap="round"/>'
                       % (g.lashes(F, ex, ey, s), g.f(F["eye_h"] * 0.14)))
            out.append('<path d="%s" fill="none" stroke="${tone}" stroke-width="%s" stroke-linecap="round"/>'
                       % (g.eye_lid(F, ex, ey, s), g.f(F["eye_h"] * 0.12)))
        elif kind == "liner":
            out.append('<path d="%s" fill="none" stroke="${tone}" stroke-width="%s" stroke-linecap="round" '
                       'stroke-linejoin="round"/>' % (g.eye_lid(F, ex, ey, s), g.f(F["eye_h"] * 0.2)))
            out.append('<path d="%s" fill="none" stroke="${tone}" stroke-width="%s" stroke-linecap="round"/>'
                       % (g.eye_lower(F, ex, ey, s), g.f(F["eye_h"] * 0.1)))
        elif kind == "shadow":
            out.append('<path d="%s" fill="${tone}" opacity="0.8"/>' % g.eye_lid_area(F, ex, ey, s))
    if kind == "brows":
        out.append('<path d="%s" fill="none" stroke="${tone}" stroke-width="%s" stroke-linecap="round"/>'
                   % (" ".join(g.brow(F, s) for s in (-1, 1)), g.f(F["brow_t"])))
    elif kind == "lips":
        out.append('<path d="%s" fill="${tone}"/><path d="%s" fill="${tone}"/>' % (g.lips_upper(F), g.lips_lower(F)))
    elif kind == "lip_shine":
        out.append('<path d="%s" fill="none" stroke="${tone}" stroke-width="%s" stroke-linecap="round" opacity="0.55"/>'
                   % (g.lips_shine(F), g.f(F["lip_h"] * 0.16)))
    elif kind == "blush":
        out.append("".join('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#blush)"/>' % tuple(g.f(n) for n in b)
                           for b in g.blush(F)))
    return "\n".join(out)


# --- the families --------------------------------------------------------------------------------

def families():
    """{picture name: (template under art/families/, values)}."""
    out = {}
    out.update(front_screen_families())
    out.update(bath_families())
    out.update(dressup_families())
    import makeup
    out.update(makeup.families())
    import facial
    out.update(facial.families())
    import salon
    out.update(salon.families())
    return out


# The selection files are not numbered like girlid: picture n shows girl SELECTION_GIRL[n].
SELECTION_GIRL = {1: 1, 4: 2, 2: 3, 3: 4}
# The bath preview follows the selection's numbering; the other previews follow girlid.
PREVIEWS = [("bath_girl_%d.png", "bath", SELECTION_GIRL), ("makeover_girl_%d.png", "facial", None),
            ("hairspa_girl_%d.png", "salon", None), ("makeup_girl_%d.png", "makeup", None),
            ("dressup_girl_%d.png", "dressup", None)]
CARD_TONES = {1: ("#fde3ee", "#f48fb1"), 2: ("#e3f2fd", "#64b5f6"), 3: ("#e8f5e9", "#81c784"), 4: ("#fff3e0", "#ffb74d")}


def portrait(girl):
    v = girl_values(PORTRAIT, girl, 372)
    v["card"], v["card_deep"] = CARD_TONES[girl]
    # drawn on a 260-wide card, shown a little narrower so the arrows beside it can be a finger wide
    # and still clear it at the top of their pulse
    v["vb"] = "0 0 260 380"
    return v


# The folder of the SVG sources (render.py sets it to the one it renders).
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")


def girl_picture(girl, gid, x, y, scale):
    """A girl's portrait as SVG to set inside another picture, her ids prefixed with gid."""
    import render
    v = dict(PALETTE)
    v.update(portrait(girl))
    v["gid"] = gid
    text = ('<g transform="translate(%s,%s) scale(%s)"><defs><!--part girl_defs--></defs>'
            '<!--part portrait_girl--></g>' % (g.f(x), g.f(y), g.f(scale)))
    return render.fill(text, v, ART)


def front_screen_families():
    out = {}
    # the title's shop front, with the girls in its window and door
    out["mainscreen_BG.png"] = ("mainscreen_BG.svg", lambda: dict(
        girl_left=girl_picture(2, "a", 338, 302, 0.55), girl_right=girl_picture(4, "b", 560, 302, 0.55),
        girl_middle=girl_picture(1, "c", 449, 296, 0.57), girl_door=girl_picture(3, "d", 100, 454, 0.5)))
    for n, girl in SELECTION_GIRL.items():
        out["girl_selection_%d.png" % n] = ("girl_card.svg", portrait(girl))
    for pattern, activity, numbering in PREVIEWS:
        for n in range(1, 5):
            girl = numbering[n] if numbering else n
            v = portrait(girl)
            v["activity"] = activity
            out[pattern % n] = ("activity_card.svg", v)
    return out


# The bath stands its girl's layers at these points (centres, scene units, y up).
BATH_GIRLS = {1: ("body_ipad.png", "bath_eye_ipad (2).png"), 2: ("bath_character2.png", "bath_eye_2.png"),
              3: ("new_bath_character1.png", "bath_eye_3.png"), 4: ("bath_character4.png", "bath_eye_4.png")}
BATH_AT = {"body": (370, 568, 420, 640), "eyes": (363, 661, 150, 28), "brows": (364, 686, 160, 20),
           "lips": (363, 546, 70, 26), "hair": (386, 447, 400, 860), "foam": (416, 795, 240, 130)}


def girl_layer(template, frame, girl, at, hair_bottom):
    """One layer of a girl for a family table: `template` drawn from the stage `frame`, in a
    picture standing at `at` = (scene x, scene y, width, height). Every scene's layered girl is
    made of these, so her layers share one set of numbers."""
    v = girl_values(frame, girl, hair_bottom)
    v["vb"] = placed(*at)
    return template, v


def bath_families():
    out = {}
    for girl, (body, eyes) in BATH_GIRLS.items():
        out[body] = girl_layer("bath_body.svg", BATH, girl, BATH_AT["body"], 612)
        out[eyes] = girl_layer("eyes.svg", BATH, girl, BATH_AT["eyes"], 612)
    # One pair of brows and one mouth serve all four girls in the bath.
    template, v = girl_layer("brows.svg", BATH, 1, BATH_AT["brows"], 612)
    v["brow_colour"] = "#7a5a45"  # a soft brown that suits dark and fair hair alike
    out["bath_eyebrow_ipad.png"] = (template, v)
    out["bath_lips_ipad.png"] = girl_layer("lips.svg", BATH, 1, BATH_AT["lips"], 612)
    v = dict(BATH)
    v.update(vb=placed(*BATH_AT["hair"]), band=g.cap(BATH))
    out["bath_hair0_ipad.png"] = ("bath_headband.svg", v)
    for n in range(1, 11):
        out["shampoo_ani%d_ipad.png" % n] = ("shampoo_foam.svg", dict(vb=placed(*BATH_AT["foam"]),
                                                                     foam=foam_heap(n), sparkles=foam_sparkles()))
        out["bath_cream_ani%d_ipad.png" % n] = ("cream_pour.svg", cream_pour(n))
    for n in range(1, 7):
        out["tap_water_ani%d_ipad.png" % n] = ("tap_water.svg", dict(phase=g.f(n * 14)))
    # Water: the still and filling levels, then the waves of the full tub.
    for n, top in ((1, 180), (2, 120), (3, 60), (4, 14)):
        out["water%d_intub_ipad.png" % n] = ("tub_water.svg", water(top, 0))
    for n in range(1, 12):
        out["water_wave_ipad (%d).png" % n] = ("tub_water.svg", water(14, n))
    return out


def _foam_placing():
    """The lather's middle, its scale and the point mapping for it. The heap is drawn a little
    smaller than the head, about its middle, so that even the last, fullest frame (reaching 1.32
    head half-widths left of the middle) stays inside its picture, which stands right of the
    head's middle."""
    cx, t, u = BATH["cx"], BATH["top"], BATH["hw"]
    fx, _fy, fw, _fh = BATH_AT["foam"]
    mid, rise = cx + 32, t + 40 - 0.31 * u
    s = min(1.0, (mid - (fx - fw / 2.0) - 6) / (1.32 * u))

    def at(x, y):
        return g.f(mid + s * (x - mid)), g.f(rise + s * (y - rise))
    return mid, s, at


def foam_heap(n):
    """Shampoo foam piling up on the head, frame by frame; the last frames settle."""
    import math
    cx, t, u = BATH["cx"], BATH["top"], BATH["hw"]
    grow = min(1.0, 0.35 + 0.09 * n)
    mid, s, at = _foam_placing()
    bubbles = []
    for k in range(11):
        a = math.pi * (0.08 + 0.84 * k / 10.0)
        x, y = at(mid - 1.02 * u * math.cos(a), t + 40 - 0.62 * u * math.sin(a))
        r = (0.2 + 0.05 * ((k * 7) % 3)) * u * s * grow
        bubbles.append('<circle cx="%s" cy="%s" r="%s"/>' % (x, y, g.f(r)))
    x, y = at(mid, t + 20)
    bubbles.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>' % (x, y, g.f(0.8 * u * s * grow), g.f(0.38 * u * s * grow)))
    return "".join(bubbles)


def foam_sparkles():
    """Glints on the lather, placed with the heap."""
    _mid, _s, at = _foam_placing()
    return "".join('<circle cx="%s" cy="%s" r="%s"/>' % (at(x, y) + (g.f(r),))
                   for x, y, r in ((330, 225, 5), (392, 212, 4), (440, 238, 6), (300, 262, 3)))


def cream_pour(n):
    """The bath cream pouring from the bottle's mouth down into the water (200 x 200 frames)."""
    length = 30 + 17 * n
    return dict(stream_end=g.f(min(190, 20 + length)), puddle=g.f(min(1.0, n / 6.0) * 60), blob_y=g.f(20 + length))


def water(top, wave):
    """The tub water from `top` (picture units) down; waves move the surface by frame."""
    import math
    pts = []
    for k in range(0, 17):
        x = k * 40
        y = top + 6 * math.sin((k * 0.9) + wave * 0.57)
        pts.append((x, y))
    d = "M 0,260 L " + " L ".join(g.pt(x, y) for x, y in pts) + " L 640,260 Z"
    crest = "M " + " L ".join(g.pt(x, y + 1) for x, y in pts)
    return dict(water=d, crest=crest, wtop=str(top))


# --- dress-up ---------------------------------------------------------------------------------------

DRESSUP_GIRLS = {1: ("dressup_character_three.png", "dressup_eyes_char_1.png"),
                 2: ("dressup_character_two.png", "dressup_eyes_char_2.png"),
                 3: ("dressup_character_one.png", "dressup_eyes_char_3.png"),
                 4: ("dressup_character_Four.png", "dressup_eyes_char_4.png")}
# The face layers each stand at their own point: (picture, scene x, scene y, kind, tone).
DRESSUP_FACE = [
    ("dressup_eyelance_new.png", 377, 881, "lens_clear", "#ffffff"),
    ("dressup_eyelance__grayscale_new.png", 377, 881, "lens", "#f2f2f2"),
    ("dressupblush.png", 378, 854, "blush", "#ffffff"),
    ("dressup_eyelash_grayscale.png", 377, 882, "lashes", "#f2f2f2"),
    ("dressup_eye_border_new.png", 377, 882, "liner", "#f2f2f2"),
    ("wedding_full_eyebrow_ipad.png", 378, 895, "brows", "#6a4533"),
    ("dressup_gray_eyebrow.png", 378, 895, "brows", "#ececec"),
    ("dressup_eyeshadow_new.png", 377, 883, "shadow", "#f4f4f4"),
    ("wedding_full_lips_ipad.png", 377, 841, "lips", "#e07a86"),
    ("dressup_lips_white.png", 377, 841, "lip_shine", "#ffffff"),
    ("dressuplips_gray_ipad.png", 377, 841, "lips", "#f2f2f2"),
]


def face_layer_values(F, kind, tone, vb):
    v = dict(vb=vb, tone=tone, layer=light_layer(F, kind))
    return v


def dressup_families():
    import dressup
    out = {}
    for girl, (body, eyes) in DRESSUP_GIRLS.items():
        v = girl_values(DRESSUP, girl, 250)
        v.update(dressup.body_values())
        out[body] = ("dressup_body.svg", v)
        out[eyes] = girl_layer("eyes.svg", DRESSUP, girl, (377, 882, 768, 1024), 250)
    for name, x, y, kind, tone in DRESSUP_FACE:
        out[name] = ("face_layer.svg", face_layer_values(DRESSUP, kind, tone, placed(x, y, 768, 1024)))
    out.update(dressup.wardrobe_families())
    return out
