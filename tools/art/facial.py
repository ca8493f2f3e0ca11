"""The facial's pictures: the face close up with its blemishes as layers (dirt, wrinkles, pimples,
stray brow hairs), the head towel, the treatment tools, the mask kits and the masks."""
import dressup
import girl as g
import makeup
import standins
import tables

# The face as the facial stands it (stage units, y down): the eye layers at scene y 513..527 with
# the cucumbers' places at x 255 and 492, the brows at 598, the lips at 319, the face x 146..606.
F = dict(cx=373, top=232, eye_y=500, chin=874, hw=228, eye_dx=118, eye_w=104, eye_h=34,
         brow_y=424, brow_dx=100, brow_w=88, brow_t=8, lip_y=701, lip_w=96, lip_h=21,
         shoulder_y=930, shoulder_w=1.3)
BROW_CX = 381  # the brow layer stands a little right of the eyes
# The face's own pictures by girlid (the file names do not follow it).
FACES = {1: "character.png", 2: "Character4_makeover.png", 3: "Character2_makeover.png", 4: "Character3_makeover.png"}
WHITE = makeup.WHITE
P = g.pt


def with_frame(fn):
    """Runs one of the makeup table's face drawings on this scene's frame."""
    saved = dict(makeup.F)
    makeup.F.clear()
    makeup.F.update(F)
    try:
        return fn()
    finally:
        makeup.F.clear()
        makeup.F.update(saved)


def eye_back():
    return with_frame(lambda: "".join(makeup.eye_white(*e) for e in g.eye_centres(F)))


def eye_border(colour):
    out = []
    for ex, ey, s in g.eye_centres(F):
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
                   % (g.eye_lid(F, ex, ey, s), colour))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.7"/>'
                   % (g.eye_lower(F, ex, ey, s), colour))
    return "".join(out)


def brows():
    out = []
    for s in (-1, 1):
        bx, by, bw = BROW_CX + s * F["brow_dx"], F["brow_y"], F["brow_w"]
        out.append("M %s Q %s %s" % (P(bx - s * 0.5 * bw, by + 5), P(bx, by - 8), P(bx + s * 0.5 * bw, by + 2)))
    return ('<path d="%s" fill="none" stroke="#6d4c41" stroke-width="%s" stroke-linecap="round"/>'
            % (" ".join(out), F["brow_t"]))


def smudge(cx, cy, rx, ry, colour, seed):
    """A patch of grime: a soft blot with a few darker specks."""
    specks = "".join('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.7"/>'
                     % (g.f(cx + rx * 0.6 * ((k * 37 + seed) % 11 - 5) / 5.0),
                        g.f(cy + ry * 0.5 * ((k * 53 + seed) % 9 - 4) / 4.0), g.f(3 + (k % 3) * 2),
                        dressup.shade(colour, -0.3)) for k in range(9))
    return ('<filter id="soft%d" x="-0.3" y="-0.3" width="1.6" height="1.6"><feGaussianBlur stdDeviation="6"/></filter>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.75" filter="url(#soft%d)"/>%s'
            % (seed, g.f(cx), g.f(cy), g.f(rx), g.f(ry), colour, seed, specks))


# where each dirt layer's smudge sits (stage units) and its colour
DIRT = {1: (380, 360, 165, 30, "#8d6e63"), 2: (252, 622, 66, 56, "#795548"), 3: (505, 622, 70, 56, "#6d4c41"),
        4: (380, 788, 66, 40, "#5d4037")}


def wrinkle(x0):
    """Fine lines under one eye, in the picture's own box (240 x 120)."""
    return "".join('<path d="M %s q %s %s" fill="none" stroke="#8d6e63" stroke-width="2.5" stroke-linecap="round" '
                   'opacity="0.85"/>' % (P(x0 + 6 + 8 * k, 112 + 5 * k), P(48 - 8 * k, 8), P(96 - 16 * k, 0))
                   for k in range(3))


PIMPLE = ('<radialGradient id="pim"><stop offset="0" stop-color="#fff3e0"/><stop offset="0.3" stop-color="#ef9a9a"/>'
          '<stop offset="1" stop-color="#e57373" stop-opacity="0.2"/></radialGradient>'
          '<circle cx="12" cy="12" r="11" fill="url(#pim)"/><circle cx="12" cy="12" r="6" fill="#e57373" '
          'stroke="#c2185b" stroke-width="1.5"/><circle cx="10" cy="10" r="2.2" fill="#fff8e1"/>')
# A stray hair is tinted (193, 133, 77); drawn mid grey it comes out the brown of her brows.
BROW_HAIR = '<path d="M 1.5,14 Q 0.5,7 2,0.5" fill="none" stroke="#7c7c7c" stroke-width="2" stroke-linecap="round"/>'


def towel():
    """The towel wrapped round her head, down to the forehead."""
    cx = 384
    wrap = ("M %s C %s %s %s C %s %s %s C %s %s %s C %s %s %s Z"
            % (P(100, 250), P(80, 120), P(220, 58), P(cx, 58), P(548, 58), P(690, 120), P(668, 250),
               P(650, 310), P(560, 330), P(cx, 318), P(210, 330), P(118, 310), P(100, 250)))
    folds = ("M 160,250 C 220,200 300,190 384,205 M 600,250 C 540,200 460,190 384,205 "
             "M 384,70 C 350,120 350,170 384,205 M 250,110 C 300,140 330,170 350,196")
    rim = "M %s C %s %s %s C %s %s %s" % (P(112, 292), P(210, 332), P(300, 330), P(cx, 320), P(468, 330),
                                          P(560, 332), P(656, 292))
    return ('<linearGradient id="tw" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#fff1c1"/></linearGradient>'
            '<path d="%s" fill="url(#tw)" stroke="${outline}" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="#e6cf8a" stroke-width="5" stroke-linecap="round"/>'
            '<path d="%s" fill="none" stroke="#f8bbd0" stroke-width="10" stroke-linecap="round" opacity="0.8"/>'
            % (wrap, folds, rim))


def mask(colour):
    """A face mask in the 440 x 580 box: the face less the eyes and the mouth, creamy."""
    out_ = ("M 220,12 C 340,12 424,90 424,250 C 424,380 370,470 300,530 C 262,562 178,562 140,530 "
            "C 70,470 16,380 16,250 C 16,90 100,12 220,12 Z")
    # the eyes at stage y 500 lie at box y 500 - 243 = 257; x at 254 and 491 less 152
    holes = []
    for ex in (254 - 152, 491 - 152):
        holes.append("M %s a 56,26 0 1 0 112,0 a 56,26 0 1 0 -112,0 Z" % P(ex - 56, 257))
    holes.append("M %s a 56,28 0 1 0 112,0 a 56,28 0 1 0 -112,0 Z" % P(221 - 56, 701 - 243 + 4))
    light = dressup.shade(colour, 0.5)
    return ('<radialGradient id="cream" cx="0.45" cy="0.35" r="0.7"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>'
            '<path d="%s %s" fill="url(#cream)" fill-rule="evenodd" opacity="0.92" stroke="%s" stroke-width="4"/>'
            '<path d="M 80,150 q 40,-30 80,-10 M 300,160 q 40,-20 70,10 M 120,400 q 30,20 60,0 M 280,420 q 30,20 60,0" '
            'fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.5"/>'
            % (light, colour, out_, " ".join(holes), dressup.shade(colour, -0.2)))


def jar(colour, label_colour="#ffffff"):
    light, deep = dressup.shade(colour, 0.45), dressup.shade(colour, -0.3)
    return ('<rect x="14" y="36" width="92" height="66" rx="14" fill="%s" stroke="${outline}" stroke-width="4"/>'
            '<rect x="26" y="54" width="68" height="30" rx="8" fill="%s" stroke="${outline}" stroke-width="2.5"/>'
            '<path d="M 20,36 C 20,10 100,10 100,36 Z" fill="%s" stroke="${outline}" stroke-width="4"/>'
            '<ellipse cx="60" cy="36" rx="42" ry="8" fill="%s" stroke="${outline}" stroke-width="3"/>'
            '<path d="M 32,24 q 10,-8 24,-8" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
            '<circle cx="60" cy="69" r="8" fill="%s"/>' % (colour, label_colour, light, deep, light))


def brush(colour, vertical=True):
    light = dressup.shade(colour, 0.4)
    return ('<rect x="19" y="72" width="12" height="94" rx="6" fill="#c89f7a" stroke="${outline}" stroke-width="3"/>'
            '<rect x="15" y="58" width="20" height="20" rx="3" fill="url(#metal)" stroke="${outline}" stroke-width="3"/>'
            '<path d="M 16,58 C 10,30 18,8 25,4 C 32,8 40,30 34,58 Z" fill="%s" stroke="${outline}" stroke-width="3"/>'
            '<path d="M 18,30 C 20,18 24,10 25,8" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
            % (colour, light))


def tweezers(closed):
    """Brow tweezers pointing left; their tips at the picture's left end do the plucking."""
    gap = 2 if closed else 12
    return ('<path d="M 6,%s L 200,%s Q 290,%s 290,40 Q 290,%s 200,%s L 6,%s Z" fill="url(#steel)" stroke="${outline}" '
            'stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M 6,%s L 200,%s" stroke="${outline}" stroke-width="2"/>'
            '<rect x="170" y="26" width="60" height="28" rx="6" fill="#f48fb1" stroke="${outline}" stroke-width="3"/>'
            '<path d="M 40,31 H 160" stroke="#ffffff" stroke-width="3" opacity="0.7"/>'
            % (g.f(40 - gap - 5), g.f(24), g.f(20), g.f(60), g.f(56), g.f(40 + gap + 5), g.f(40 - gap / 2.0),
               g.f(40)))


def pimple_remover():
    """A blemish tool: a steel stick with a loop at its working end (the left)."""
    return ('<circle cx="18" cy="35" r="13" fill="none" stroke="${outline}" stroke-width="8"/>'
            '<circle cx="18" cy="35" r="13" fill="none" stroke="#eceff1" stroke-width="4"/>'
            '<rect x="30" y="29" width="110" height="12" rx="6" fill="url(#steel)" stroke="${outline}" stroke-width="3"/>'
            '<rect x="130" y="20" width="74" height="30" rx="14" fill="#80cbc4" stroke="${outline}" stroke-width="3.5"/>'
            '<path d="M 140,28 h 50" stroke="#ffffff" stroke-width="3" opacity="0.7"/>')


def wrinkle_cleaner():
    """A face roller: a jade roller head at its left end, the handle to the right."""
    return ('<path d="M 50,35 L 110,35" stroke="${outline}" stroke-width="8"/>'
            '<path d="M 50,35 L 110,35" stroke="url(#metal)" stroke-width="4"/>'
            '<rect x="12" y="10" width="40" height="50" rx="16" fill="#a5d6a7" stroke="${outline}" stroke-width="4"/>'
            '<path d="M 20,18 v 34" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
            '<rect x="106" y="22" width="236" height="26" rx="13" fill="#ce93d8" stroke="${outline}" stroke-width="4"/>'
            '<path d="M 120,30 h 200" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.6"/>')


def cucumber_slice():
    return ('<circle cx="65" cy="65" r="60" fill="#558b2f" stroke="${outline}" stroke-width="4"/>'
            '<circle cx="65" cy="65" r="52" fill="#c5e1a5"/><circle cx="65" cy="65" r="40" fill="#dcedc8" '
            'stroke="#aed581" stroke-width="3"/>' +
            "".join('<ellipse cx="%s" cy="%s" rx="4" ry="7" fill="#f1f8e9" stroke="#9ccc65" stroke-width="1.5" '
                    'transform="rotate(%d %s %s)"/>' % (g.f(65 + 20 * c), g.f(65 + 20 * s), a, g.f(65 + 20 * c),
                                                       g.f(65 + 20 * s))
                    for a, c, s in ((0, 1, 0), (60, 0.5, 0.87), (120, -0.5, 0.87), (180, -1, 0), (240, -0.5, -0.87),
                                    (300, 0.5, -0.87))))


def dish(full):
    body = ('<ellipse cx="75" cy="52" rx="70" ry="32" fill="#eceff1" stroke="${outline}" stroke-width="4"/>'
            '<ellipse cx="75" cy="48" rx="54" ry="22" fill="#ffffff" stroke="#b0bec5" stroke-width="2.5"/>')
    if full:
        for x, y in ((52, 42), (80, 36), (100, 50), (66, 56)):
            body += '<g transform="translate(%d,%d) scale(0.26)">%s</g>' % (
                x - 17, y - 17, cucumber_slice().replace('stroke-width="4"', 'stroke-width="10"'))
    return body


def steamer():
    return ('<path d="M 40,18 q -10,-10 0,-14 M 60,16 q -10,-10 0,-14 M 80,18 q -10,-10 0,-14" fill="none" '
            'stroke="#b2ebf2" stroke-width="5" stroke-linecap="round"/>'
            '<path d="M 24,32 H 96 L 86,58 H 34 Z" fill="#e0f7fa" stroke="${outline}" stroke-width="4" stroke-linejoin="round"/>'
            '<rect x="50" y="58" width="20" height="40" fill="#b0bec5" stroke="${outline}" stroke-width="3.5"/>'
            '<rect x="22" y="96" width="76" height="36" rx="12" fill="#4dd0e1" stroke="${outline}" stroke-width="4"/>'
            '<circle cx="60" cy="114" r="8" fill="#ffffff" stroke="${outline}" stroke-width="2.5"/>')


def towel_icon(w, h):
    return '<g transform="scale(%s,%s)">%s</g>' % (g.f(w / 150.0), g.f(h / 110.0), TOWEL_PART)


def _towel_part():
    import os
    # the folded towel the bath's shelf shows, from the source's own parts
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "art", "parts", "towel.svg"), encoding="utf-8") as fh:
        return fh.read()


TOWEL_PART = _towel_part()


def shower_head():
    """A hand shower's head and handle at the top of a tall picture; the hose below is left out."""
    return ('<linearGradient id="chrome" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#90a4ae"/>'
            '<stop offset="0.4" stop-color="#f5f7f8"/><stop offset="1" stop-color="#78909c"/></linearGradient>'
            '<ellipse cx="55" cy="40" rx="46" ry="34" fill="url(#chrome)" stroke="${outline}" stroke-width="4"/>'
            '<ellipse cx="55" cy="34" rx="34" ry="20" fill="#b3e5fc" stroke="${outline}" stroke-width="3"/>'
            '<g fill="#0288d1"><circle cx="55" cy="34" r="3"/><circle cx="40" cy="32" r="3"/><circle cx="70" cy="32" r="3"/>'
            '<circle cx="47" cy="42" r="3"/><circle cx="63" cy="42" r="3"/></g>'
            '<rect x="44" y="70" width="22" height="88" rx="10" fill="url(#chrome)" stroke="${outline}" stroke-width="4"/>')


DOT = '<circle cx="50%" cy="50%" r="45%" fill="#ff1744"/>'


def families():
    sizes = standins.entries()
    out = {}

    def size(name, default):
        return sizes.get(name, {"size": default})["size"]

    def piece(name, body, vb=None, tone="#cccccc"):
        out[name] = dressup.piece_entry(body, vb, tone)

    lashes = with_frame(makeup.natural_lashes)
    for n, name in FACES.items():
        template, v = tables.girl_layer("facial_face.svg", F, n, (384, 512, 768, 1024), 900)
        v.update(irises=with_frame(lambda: makeup.irises(tables.GIRLS[n])), lashes=lashes,
                 blush="".join('<ellipse cx="%s" cy="620" rx="60" ry="32" fill="url(#blush)"/>' % g.f(F["cx"] + s * 140)
                               for s in (-1, 1)).replace("url(#blush)", "url(#${gid}blush)"))
        out[name] = (template, v)
    piece("towel.png", towel())

    def at(x, y, name, default):
        return tables.placed(x, y, *size(name, default))

    piece("makeover_eye_back_ipad.png", eye_back(), at(369, 525, "makeover_eye_back_ipad.png", (360, 44)))
    piece("uptated_makeover_border_eye_ipad.png", eye_border("#3a2420"),
          at(372, 513, "uptated_makeover_border_eye_ipad.png", (380, 60)))
    piece("black_border_eye_ipad.png", eye_border("#111111"), at(372, 513, "black_border_eye_ipad.png", (360, 60)))
    piece("update_makeover_blue_eye.png", with_frame(lambda: makeup.pupils(False)),
          at(366, 527, "update_makeover_blue_eye.png", (280, 30)))
    piece("myeyebrows_ipad.png", brows(), at(381, 598, "myeyebrows_ipad.png", (300, 18)))
    piece("makeoverlips.png", with_frame(lambda: makeup.lips("#e07a86")), at(375, 319, "makeoverlips.png", (110, 40)))
    full = tables.placed(379, 490, 768, 1024)
    for n, (x, y, rx, ry, colour) in DIRT.items():
        piece("dirty_mask%d_ipad.png" % n, smudge(x, y, rx, ry, colour, n), full)
    piece("dirty_wrinkle_L_ipad.png", wrinkle(48))
    piece("dirty_wrinkle_R_ipad.png", wrinkle(83).replace("q ", "q ", 1))
    piece("dirty_pimple0_ipad.png", PIMPLE)
    piece("eyebrow_ipad.png", BROW_HAIR)
    for name, colour in (("blue_cream_box.png", "#42a5f5"), ("foundation.png", "#f8bbd0"), ("red_cream.png", "#e53935"),
                         ("green_cream_box.png", "#66bb6a")):
        piece(name, jar(colour))
    for name, colour in (("blue_cream_brush.png", "#1e88e5"), ("foundation brush.png", "#f06292"),
                         ("red-brush.png", "#c62828"), ("green_cream_brush.png", "#43a047")):
        piece(name, brush(colour))
    steel = ('<linearGradient id="steel" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#eceff1"/>'
             '<stop offset="1" stop-color="#90a4ae"/></linearGradient>')
    piece("eyebrow_cutter.png", steel + tweezers(False))
    piece("eyebrow_cutter_ani2.png", steel + tweezers(True))
    piece("pimple_remover.png", steel + pimple_remover())
    piece("wrinkle_cleaner.png", wrinkle_cleaner())
    piece("cucumber2_dish.png", dish(True))
    piece("dish.png", dish(False))
    piece("steam.png", steamer())
    piece("cucumber0.png", cucumber_slice())
    piece("cucumber.png", '<g transform="rotate(30 65 65)">%s</g>' % cucumber_slice())
    for name, default in (("btn_towel_makover_ipad.png", (110, 90)), ("towel_move_ipad.png", (120, 100))):
        piece(name, towel_icon(*size(name, default)), tone="#fff59d")
    piece("shower.png", shower_head())
    piece("dot1.png", DOT)
    piece("fire.png", DOT.replace("#ff1744", "#ff7043"))
    for name, colour in (("blue_mask.png", "#64b5f6"), ("pink_mask.png", "#f48fb1"), ("red_mask.png", "#e57373"),
                         ("green_mask.png", "#81c784")):
        piece(name, mask(colour))
    return out
