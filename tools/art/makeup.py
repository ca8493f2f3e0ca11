"""The makeup table's pictures: the girl's face close up in layers, the shelf and its category
buttons, the item rows (each row one part of an item in a shared box) and the worn pieces."""
import math

import dressup
import girl as g
import standins
import tables

# The face as the makeup table stands it (stage units, y down): the eye layers stand at scene
# (370, 550), the brows at 605, the lips at 363, the blush at 455; the lash pieces ring eyes
# centred near x 252 and 493.
F = dict(cx=372, top=284, eye_y=476, chin=734, hw=180, eye_dx=120, eye_w=86, eye_h=34,
         brow_y=421, brow_dx=92, brow_w=74, brow_t=10, lip_y=656, lip_w=80, lip_h=18,
         shoulder_y=798, shoulder_w=1.32)
WHITE = "#f4f4f4"  # tinted pictures are drawn near white so the tint is the colour seen
DARK = "#2b1d22"


def P(x, y):
    return g.pt(x, y)


def iris_r():
    return F["eye_h"] * 0.44


def iris_centre(ex, s):
    return ex + s * 0.03 * F["eye_w"], F["eye_y"] + 0.04 * F["eye_h"]


def eye_white(ex, ey, s):
    """The eye's white with a hole where the iris is, so the body's own iris shows through."""
    ix, iy = iris_centre(ex, s)
    r = iris_r()
    hole = g.circle_path(ix, iy, r)
    return ('<path d="%s %s" fill="#fffdfb" fill-rule="evenodd"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="2.5"/>'
            % (g.eye_outline(F, ex, ey, s), hole, g.eye_outline(F, ex, ey, s), "${outline}"))


def clip_eye(n, ex, ey, s, body):
    return ('<clipPath id="ey%d"><path d="%s"/></clipPath><g clip-path="url(#ey%d)">%s</g>'
            % (n, g.eye_outline(F, ex, ey, s), n, body))


def irises(G):
    out = []
    for n, (ex, ey, s) in enumerate(g.eye_centres(F)):
        ix, iy = iris_centre(ex, s)
        r = iris_r()
        out.append('<radialGradient id="iris%d" cx="0.5" cy="0.65" r="0.6"><stop offset="0" stop-color="%s"/>'
                   '<stop offset="1" stop-color="%s"/></radialGradient>' % (n, G["eye_light"], G["eye"]))
        out.append(clip_eye(10 + n, ex, ey, s, '<circle cx="%s" cy="%s" r="%s" fill="url(#iris%d)"/>'
                            % (g.f(ix), g.f(iy), g.f(r + 2), n)))
    return "".join(out)


def pupils(fill_iris):
    """The pupil and glints over the iris; with fill_iris a near-white lens under them."""
    out = []
    for n, (ex, ey, s) in enumerate(g.eye_centres(F)):
        ix, iy = iris_centre(ex, s)
        r = iris_r()
        body = ""
        if fill_iris:
            body += ('<circle cx="%s" cy="%s" r="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="none" '
                     'stroke="#ffffff" stroke-width="3" opacity="0.6"/>'
                     % (g.f(ix), g.f(iy), g.f(r), WHITE, g.f(ix), g.f(iy + 2), g.f(r * 0.7)))
        body += ('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.8"/>'
                 '<circle cx="%s" cy="%s" r="%s" fill="#1d1418"/>'
                 '<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>'
                 '<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.7"/>'
                 % (g.f(ix), g.f(iy), g.f(r), DARK, g.f(ix), g.f(iy), g.f(r * 0.45),
                    g.f(ix + s * 0.38 * r), g.f(iy - 0.38 * r), g.f(r * 0.28),
                    g.f(ix - s * 0.4 * r), g.f(iy + 0.45 * r), g.f(r * 0.13)))
        out.append(clip_eye(20 + n, ex, ey, s, body))
    return "".join(out)


def natural_lashes():
    out = []
    for ex, ey, s in g.eye_centres(F):
        w, h = F["eye_w"], F["eye_h"]
        for a, dx, dy in ((0.22, 0.06, -0.34), (0.36, 0.12, -0.28), (0.47, 0.17, -0.14)):
            x0, y0 = ex + s * a * w, ey - (0.45 - 0.5 * (a - 0.22)) * h
            out.append("M %s l %s" % (P(x0, y0), P(s * dx * w, dy * h)))
    return " ".join(out)


def liner():
    out = []
    for ex, ey, s in g.eye_centres(F):
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" '
                   'stroke-linejoin="round"/>' % (g.eye_lid(F, ex, ey, s), WHITE))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" opacity="0.8"/>'
                   % (g.eye_lower(F, ex, ey, s), WHITE))
    return "".join(out)


def lid_shadow(opacity):
    out = ['<filter id="blur" x="-0.2" y="-0.4" width="1.4" height="1.8"><feGaussianBlur stdDeviation="3"/></filter>']
    for ex, ey, s in g.eye_centres(F):
        out.append('<path d="%s" fill="%s" opacity="%s" filter="url(#blur)"/>'
                   % (g.eye_lid_area(F, ex, ey - 2, s), WHITE, opacity))
    return "".join(out)


# The brow picture is tinted twice: a warm (193, 133, 10) for her own brows and the brow palette
# for a pencil. A multiplied tint only darkens, so the picture is a mid grey with darker hairs:
# her own brows come out a soft brown, and the dark palette browns stay dark, not black.
BROW_GREY, BROW_HAIRS = "#858585", "#686868"


def brows():
    out = ['<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
           % (" ".join(g.brow(F, s) for s in (-1, 1)), BROW_GREY, g.f(F["brow_t"]))]
    hairs = []
    for s in (-1, 1):
        bx, by, bw = F["cx"] + s * F["brow_dx"], F["brow_y"], F["brow_w"]
        for k in range(7):
            t = (k + 0.5) / 7.0
            # along the arch, each hair leaning towards the brow's outer end
            p0, p1, p2 = ((bx - s * 0.5 * bw, by + 0.1 * bw), (bx + s * 0.05 * bw, by - 0.22 * bw),
                          (bx + s * 0.5 * bw, by + 0.08 * bw))
            x, y = ((1 - t) ** 2 * p0[i] + 2 * t * (1 - t) * p1[i] + t * t * p2[i] for i in (0, 1))
            hairs.append("M %s l %s" % (P(x - s * 3, y + 3), P(s * 7, -5)))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
               % (" ".join(hairs), BROW_HAIRS))
    return "".join(out)


def lips(colour):
    return ('<path d="%s" fill="%s" stroke="${outline}" stroke-width="2"/><path d="%s" fill="%s" stroke="${outline}" '
            'stroke-width="2"/><path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round" '
            'opacity="0.6"/>' % (g.lips_upper(F), colour, g.lips_lower(F), colour, g.lips_line(F),
                                 dressup.shade(colour, -0.45)))


def blush():
    y = 569
    return "".join('<ellipse cx="%s" cy="%s" rx="44" ry="25" fill="url(#soft)"/>' % (g.f(F["cx"] + s * 112), y)
                   for s in (-1, 1))


# Where the scene stands each lash piece (scene x, y); its painting tests the pieces' boxes.
LASH_PIECES = {"L": [(293, 566), (243, 574), (211, 560), (228, 536), (254, 523)],
               "R": [(452, 566), (504, 571), (535, 556), (515, 532), (491, 521)]}
LASH_UPPER = (1, 2, 3)
# Where the wand's bristles are drawn in its 277 x 240 pictures: 24 left of and 103 above their middle.
LASH_WAND_HEAD = (277 / 2.0 - 24, 120 - 103)  # pieces 1 to 3 sit along the upper lid, 4 and 5 along the lower


def _quad(p0, p1, p2, t):
    return tuple((1 - t) ** 2 * p0[i] + 2 * t * (1 - t) * p1[i] + t * t * p2[i] for i in (0, 1))


def lash_roots(side, upper):
    """Points along one lid with the direction a lash grows there: (x, y, dx, dy), stage units."""
    w, h = F["eye_w"], F["eye_h"]
    ex, ey, s = [e for e in g.eye_centres(F) if (e[2] < 0) == (side == "L")][0]
    if upper:
        p0, p1, p2 = (ex - s * 0.5 * w, ey + 0.1 * h), (ex - s * 0.08 * w, ey - 1.12 * h), (ex + s * 0.5 * w, ey - 0.08 * h)
        ts, length = [0.1 + 0.84 * k / 10.0 for k in range(11)], 0.42 * h
    else:
        p0, p1, p2 = (ex - s * 0.3 * w, ey + 0.42 * h), (ex + s * 0.1 * w, ey + 0.62 * h), (ex + s * 0.46 * w, ey + 0.08 * h)
        ts, length = [0.12 + 0.76 * k / 5.0 for k in range(6)], 0.16 * h
    out = []
    for t in ts:
        x, y = _quad(p0, p1, p2, t)
        # away from the eye's middle, leaning towards its outer corner, longer in the middle
        dx, dy = x - ex, y - ey
        n = (dx * dx + dy * dy) ** 0.5 or 1.0
        k = length * (0.7 + 0.6 * t * (1 - t) * 4 * 0.5)
        out.append((x, y, (dx / n + s * 0.35) * k, (dy / n) * k))
    return out


def lash_piece_lashes(side, k):
    """The lashes piece k (1..5) draws: the part of its lid nearest to where it stands."""
    upper = k in LASH_UPPER
    mine = [n for n in range(1, 6) if (n in LASH_UPPER) == upper]
    here = lambda n: (LASH_PIECES[side][n - 1][0], 1024 - LASH_PIECES[side][n - 1][1])  # noqa: E731
    out = []
    for x, y, dx, dy in lash_roots(side, upper):
        nearest = min(mine, key=lambda n: (here(n)[0] - x) ** 2 + (here(n)[1] - y) ** 2)
        if nearest == k:
            out.append((x, y, dx, dy))
    return out


def lash_piece(side, k):
    """Lashes rooted along the lid, curling outwards: drawn near white, the brush's colour tints them."""
    d = " ".join("M %s q %s %s" % (P(x, y), P(dx * 0.35 - dy * 0.15, dy * 0.55), P(dx, dy))
                 for x, y, dx, dy in lash_piece_lashes(side, k))
    return '<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (d, WHITE)


def lash_piece_extent(side, k):
    """How far the piece's lashes reach from where it stands, (half width, half height)."""
    cx, cy = LASH_PIECES[side][k - 1][0], 1024 - LASH_PIECES[side][k - 1][1]
    pts = []
    for x, y, dx, dy in lash_piece_lashes(side, k):
        pts += [(x, y), (x + dx, y + dy)]
    return (max(abs(x - cx) for x, _ in pts) + 2, max(abs(y - cy) for _, y in pts) + 2)


# --- the worn pieces ------------------------------------------------------------------------------

def hair_keepout():
    """What the worn hair leaves open: the face, and the neck and shoulders it falls behind, so a
    necklace (drawn under the hair) shows with every style."""
    return (g.face_keepout(F), g.neck(F), g.shoulders(F, 1030))


def hair(n):
    style = dressup.HAIR_STYLES[(n - 1) % len(dressup.HAIR_STYLES)]
    back = g.hair_back(F, style, 900 if style in ("long", "wavy", "bangs") else 820)
    front = g.hair_front(F, style)
    extra = ""
    if style == "ponytail":
        extra = '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="4"/>' % g.ponytail(F)
    if style == "bun":
        extra = '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="4"/>' % g.bun(F)
    keep = hair_keepout()
    mask = g.keepout_mask("keep", keep, 2.5)
    # the hair's own edge where the mask cut its outline away
    edge = g.keepout_edge("edge", keep, 10, back)
    # Curtains beside a centre parting stop at her face, clear of the eyes; a fringe is drawn over it.
    front_mask = ' mask="url(#keep)"' if style in ("wavy", "ponytail", "bun") else ""
    if style == "curly":
        piece = (mask + '<g mask="url(#keep)"><path d="%s" fill="none" stroke="${outline}" stroke-width="7"/>'
                 '<path d="%s" fill="url(#cloth)"/></g>%s<path d="%s" fill="none" stroke="${outline}" stroke-width="7"/>'
                 '<path d="%s" fill="url(#cloth)"/>' % (back, back, edge, front, front))
    else:
        piece = (mask + extra + '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="4" mask="url(#keep)"/>'
                 % back + ("" if front_mask else edge) + '<path d="%s" fill="url(#cloth)" stroke="${outline}" '
                 'stroke-width="4" stroke-linejoin="round"%s/>' % (front, front_mask) + (edge if front_mask else ""))
    piece += ('<path d="%s" fill="none" stroke="${tone_light}" stroke-width="10" stroke-linecap="round" opacity="0.6"/>'
              % g.shine(F))
    return piece


def earrings(n):
    out = []
    for x, y, s in g.earlobes(F):
        if n % 2:
            out.append('<path d="M %s v 12" stroke="${outline}" stroke-width="3"/>' % P(x, y) +
                       '<path d="M %s l 10,14 -10,16 -10,-16 Z" fill="url(#cloth)" stroke="${outline}" stroke-width="3" '
                       'stroke-linejoin="round"/>' % P(x, y + 8))
        else:
            out.append('<circle cx="%s" cy="%s" r="4" fill="${tone}" stroke="${outline}" stroke-width="2"/>'
                       '<circle cx="%s" cy="%s" r="13" fill="none" stroke="${outline}" stroke-width="8"/>'
                       '<circle cx="%s" cy="%s" r="13" fill="none" stroke="${tone}" stroke-width="5"/>'
                       % (g.f(x), g.f(y), g.f(x), g.f(y + 16), g.f(x), g.f(y + 16)))
    return "".join(out)


def necklace(n):
    cx = F["cx"]
    chain = "M %s C %s %s %s C %s %s %s" % (P(cx - 62, 740), P(cx - 58, 772), P(cx - 28, 786), P(cx, 786),
                                            P(cx + 28, 786), P(cx + 58, 772), P(cx + 62, 740))
    pendant = ('<path d="M %s l 12,14 -12,16 -12,-16 Z" fill="url(#cloth)" stroke="${outline}" stroke-width="3"/>'
               % P(cx, 784) if n % 2 else
               '<circle cx="%s" cy="798" r="11" fill="url(#cloth)" stroke="${outline}" stroke-width="3"/>' % g.f(cx))
    return ('<path d="%s" fill="none" stroke="${outline}" stroke-width="7" stroke-linecap="round"/>'
            '<path d="%s" fill="none" stroke="${tone}" stroke-width="4" stroke-linecap="round"/>' % (chain, chain) + pendant)


def dress(n):
    cx, sy = F["cx"], F["shoulder_y"]
    top = sy + 18
    neck = ("M %s C %s %s %s C %s %s %s" % (P(cx - 110, top), P(cx - 70, top + 70), P(cx + 70, top + 70),
                                             P(cx + 110, top), P(cx + 110, top), P(cx + 110, top), P(cx + 110, top)))
    if n % 2:  # a strapless bodice
        d = ("M %s Q %s %s Q %s %s L %s L %s Z" % (P(cx - 200, top + 40), P(cx - 100, top + 20), P(cx, top + 40),
                                                 P(cx + 100, top + 20), P(cx + 200, top + 40), P(cx + 214, 1024),
                                                 P(cx - 214, 1024)))
        trim = "M %s Q %s %s Q %s %s" % (P(cx - 200, top + 40), P(cx - 100, top + 20), P(cx, top + 40),
                                         P(cx + 100, top + 20), P(cx + 200, top + 40))
    else:  # a scoop neck with sleeves over the shoulders
        d = ("M %s C %s %s %s C %s %s %s L %s L %s C %s %s %s Z"
             % (P(cx - 96, top - 6), P(cx - 60, top + 80), P(cx + 60, top + 80), P(cx + 96, top - 6),
                P(cx + 160, top - 4), P(cx + 230, top + 10), P(cx + 240, top + 80), P(cx + 246, 1024), P(cx - 246, 1024),
                P(cx - 230, top + 10), P(cx - 160, top - 4), P(cx - 96, top - 6)))
        trim = "M %s C %s %s %s" % (P(cx - 96, top - 6), P(cx - 60, top + 80), P(cx + 60, top + 80), P(cx + 96, top - 6))
    del neck
    return ('<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="4" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="${tone_light}" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
            % (d, trim))


# --- the shelf, the buttons and the item rows (300 x 90 boxes, y down) ----------------------------

def rr(x, y, w, h, r, fill, sw=3, extra=""):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="${outline}" stroke-width="%s" %s/>'
            % (g.f(x), g.f(y), g.f(w), g.f(h), g.f(r), fill, g.f(sw), extra))


def lipstick_icon(x, y, k, tip):
    """A lipstick standing at x with its case bottom at y, k = scale."""
    return (rr(x - 13 * k, y - 22 * k, 26 * k, 22 * k, 3 * k, "url(#metal)", 3) +
            '<path d="M %s l 0,%s l %s,%s l 0,%s Z" fill="%s" stroke="${outline}" stroke-width="3" stroke-linejoin="round"/>'
            % (P(x - 9 * k, y - 22 * k), g.f(-18 * k), g.f(18 * k), g.f(-10 * k), g.f(28 * k), tip))


def pencil(x, y0, y1, w, fill, tip=None):
    """A pencil from y0 (tip end) down to y1, w wide."""
    tipc = tip or fill
    return ('<path d="M %s L %s L %s Z" fill="%s" stroke="${outline}" stroke-width="2.5" stroke-linejoin="round"/>'
            % (P(x - w / 2, y0 + 14), P(x, y0), P(x + w / 2, y0 + 14), tipc) +
            rr(x - w / 2, y0 + 14, w, y1 - y0 - 14, 2, fill, 2.5))


BUTTONS = {  # category button: the icon drawn in the middle of its card, its label
    "makeup_blush_btn.png": ("blush", "#f48fb1"),
    "makeup_eyebrow_btn.png": ("brows", "#a1887f"),
    "makeup_eyeshade_btn.png": ("shadow", "#9fa8da"),
    "makeup_eyelash_btn.png": ("lashes", "#90a4ae"),
    "eyeball_box_btn.png": ("eyes", "#80deea"),
    "makeup_eyeliner_btn.png": ("liner", "#b0bec5"),
    "makeup_lipsstick_btn.png": ("lipstick", "#ef5350"),
    "btn_earring.png": ("earrings", "#ce93d8"),
    "btn_nacklaces.png": ("necklaces", "#ffd54f"),
    "btn_hair.png": ("hair", "#8d6e63"),
}


def button_icon(kind, c):
    cx, cy = 150, 45
    if kind == "blush":
        return ('<circle cx="150" cy="45" r="30" fill="url(#metal)" stroke="${outline}" stroke-width="3"/>'
                '<circle cx="150" cy="45" r="22" fill="%s" stroke="${outline}" stroke-width="2"/>' % c)
    if kind == "brows":
        return ('<path d="M 110,56 Q 150,22 192,48" fill="none" stroke="${outline}" stroke-width="16" stroke-linecap="round"/>'
                '<path d="M 110,56 Q 150,22 192,48" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % c)
    if kind == "shadow":
        return (rr(108, 18, 84, 54, 10, "#ffffff") +
                "".join('<circle cx="%d" cy="45" r="12" fill="%s" stroke="${outline}" stroke-width="2"/>' % (x, col)
                        for x, col in ((128, c), (150, "#ce93d8"), (172, "#80cbc4"))))
    if kind == "lashes":
        eye = '<path d="M 112,52 Q 150,22 188,52 Q 150,72 112,52 Z" fill="#ffffff" stroke="${outline}" stroke-width="3"/>'
        eye += '<circle cx="150" cy="50" r="11" fill="%s" stroke="${outline}" stroke-width="2"/>' % c
        eye += "".join('<path d="M %d,%d l %d,-14" stroke="${outline}" stroke-width="4" stroke-linecap="round"/>'
                       % (x, y, dx) for x, y, dx in ((122, 42, -8), (137, 35, -4), (150, 33, 0), (163, 35, 4), (178, 42, 8)))
        return eye
    if kind == "eyes":
        return ('<path d="M 108,45 Q 150,8 192,45 Q 150,82 108,45 Z" fill="#ffffff" stroke="${outline}" stroke-width="3"/>'
                '<circle cx="150" cy="45" r="18" fill="%s" stroke="${outline}" stroke-width="2.5"/>'
                '<circle cx="150" cy="45" r="8" fill="#1d1418"/><circle cx="156" cy="39" r="5" fill="#fff"/>' % c)
    if kind == "liner":
        return ('<g transform="rotate(50 150 45)">%s%s</g>'
                % (rr(142, 30, 16, 52, 4, "#546e7a", 3), '<path d="M 144,30 L 150,4 L 156,30 Z" fill="#263238" '
                   'stroke="${outline}" stroke-width="2.5"/>'))
    if kind == "lipstick":
        return '<g transform="rotate(20 150 45)">%s</g>' % lipstick_icon(150, 82, 1.6, c)
    if kind == "earrings":
        return ('<path d="M 132,14 v 10 M 168,14 v 10" stroke="${outline}" stroke-width="3"/>'
                '<path d="M 132,22 l 12,18 -12,20 -12,-20 Z M 168,22 l 12,18 -12,20 -12,-20 Z" fill="%s" '
                'stroke="${outline}" stroke-width="3" stroke-linejoin="round"/>' % c)
    if kind == "necklaces":
        return ('<path d="M 112,14 C 114,56 186,56 188,14" fill="none" stroke="${outline}" stroke-width="7"/>'
                '<path d="M 112,14 C 114,56 186,56 188,14" fill="none" stroke="%s" stroke-width="4"/>'
                '<path d="M 150,46 l 12,14 -12,18 -12,-18 Z" fill="#f06292" stroke="${outline}" stroke-width="3"/>' % c)
    # hair
    return ('<path d="M 112,80 C 100,20 130,8 150,8 C 170,8 200,20 188,80 L 172,80 C 176,40 160,30 150,34 '
            'C 140,30 124,40 128,80 Z" fill="%s" stroke="${outline}" stroke-width="3" stroke-linejoin="round"/>' % c)


def category_button(kind, colour):
    light = dressup.shade(colour, 0.7)
    return (rr(6, 5, 288, 80, 22, light, 4) + rr(14, 11, 272, 68, 16, "none", 2, 'stroke-opacity="0.35"') +
            button_icon(kind, colour))


def items():
    """{picture: piece} of the item rows; the boxes follow where each row's part sits."""
    out = {}
    out["wedding_side_nacklaces_ipad (0).png"] = (
        rr(86, 6, 94, 78, 18, "#f5f0f7", 4) + '<circle cx="133" cy="45" r="26" fill="none" stroke="#e57373" stroke-width="8"/>'
        '<path d="M 115,27 L 151,63" stroke="#e57373" stroke-width="8" stroke-linecap="round"/>')
    out["eyeball_box.png"] = rr(102, 4, 96, 82, 16, "#ffffff", 4) + rr(110, 10, 80, 70, 12, "none", 2,
                                                                        'stroke-opacity="0.3"')
    out["eyeball_btn.png"] = ('<circle cx="150" cy="45" r="29" fill="%s" stroke="${outline}" stroke-width="3"/>'
                              '<circle cx="150" cy="45" r="20" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.7"/>'
                              '<circle cx="150" cy="45" r="12" fill="#3a2a33"/><circle cx="158" cy="37" r="6" fill="#fff"/>'
                              % WHITE)
    out["lipsstick_bottom.png"] = (rr(126, 60, 48, 27, 5, "url(#metal)", 3) + rr(131, 47, 38, 15, 3, "#d7ccc8", 3) +
                                   '<path d="M 133,70 h 34" stroke="#fff" stroke-width="3" opacity="0.6"/>')
    tip = ('<path d="M 136,48 L 136,18 Q 136,8 150,4 Q 164,2 164,12 L 164,48 Z" fill="%s" stroke="${outline}" '
           'stroke-width="3" stroke-linejoin="round"/><path d="M 142,42 L 142,20" stroke="#ffffff" stroke-width="4" '
           'stroke-linecap="round" opacity="0.7"/>' % WHITE)
    out["lipsstik_top.png"] = tip
    out["lipsstik_top_star.png"] = tip + '<path d="M 150,16 l 4,9 9,1 -7,6 2,9 -8,-5 -8,5 2,-9 -7,-6 9,-1 Z" fill="#fff59d" stroke="${outline}" stroke-width="1.5"/>'
    out["eyeliner_bottm.png"] = rr(121, 52, 16, 35, 5, WHITE, 3) + '<path d="M 125,58 v 22" stroke="#fff" stroke-width="3" opacity="0.8"/>'
    out["eyeliner_middle.png"] = rr(119, 30, 20, 24, 4, "#424242", 3) + '<path d="M 119,42 h 20" stroke="#9e9e9e" stroke-width="2"/>'
    out["eyeliner_top.png"] = ('<path d="M 124,34 L 126,16 Q 129,4 132,16 L 134,34 Z" fill="%s" stroke="${outline}" '
                               'stroke-width="2.5" stroke-linejoin="round"/>' % WHITE + rr(123, 30, 12, 8, 2, WHITE, 2))
    out["blush_btn_gray3.png"] = '<ellipse cx="150" cy="45" rx="64" ry="39" fill="%s" stroke="${outline}" stroke-width="3"/>' % WHITE
    out["blush_btn_gray.png"] = ('<ellipse cx="150" cy="45" rx="63" ry="38" fill="none" stroke="url(#metal)" stroke-width="12"/>'
                                 '<ellipse cx="150" cy="45" rx="63" ry="38" fill="none" stroke="${outline}" stroke-width="3"/>'
                                 '<ellipse cx="150" cy="45" rx="50" ry="26" fill="none" stroke="${outline}" stroke-width="2"/>')
    out["blush_btn_gray2.png"] = ('<ellipse cx="150" cy="45" rx="44" ry="26" fill="%s" stroke="${outline}" stroke-width="2"/>'
                                  '<path d="M 122,40 q 14,-12 28,0 t 28,0 M 126,52 q 12,-10 24,0 t 24,0" fill="none" '
                                  'stroke="#ffffff" stroke-width="3" opacity="0.7"/>' % WHITE)
    out["blush_brush.png"] = ('<path d="M 144,68 L 140,88 L 160,88 L 156,68 Z" fill="url(#metal)" stroke="${outline}" stroke-width="2.5"/>'
                              '<path d="M 150,22 C 128,22 128,60 140,68 L 160,68 C 172,60 172,22 150,22 Z" fill="%s" '
                              'stroke="${outline}" stroke-width="3"/><path d="M 142,34 q 6,-6 10,-6" stroke="#fff" '
                              'stroke-width="3" fill="none" stroke-linecap="round"/>' % WHITE)
    # The mascara wand stands in its handle: the scene paints lashes 24 left of and 103 above
    # where it holds the wand (the picture's middle), so the bristles are drawn there and the
    # handle, which sits in the shelf, is where the finger holds it.
    hx, hy = LASH_WAND_HEAD
    out["eyelash_stick.png"] = (
        '<path d="M %s L %s" stroke="${outline}" stroke-width="6" stroke-linecap="round"/>'
        '<path d="M %s L %s" stroke="#cfd8dc" stroke-width="3" stroke-linecap="round"/>'
        % (P(hx + 3, hy + 14), P(138, 112), P(hx + 3, hy + 14), P(138, 112)) +
        rr(130, 106, 17, 10, 3, "url(#metal)", 2.5) + rr(131, 114, 15, 56, 6, "#795548", 3) +
        '<path d="M 135,120 v 42" stroke="#a1887f" stroke-width="3" stroke-linecap="round"/>')
    bristles = "".join('<path d="M %s h %s" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>'
                       % (P(hx - 10 + 0.25 * k, hy - 13 + 3.25 * k), g.f(20 - abs(k - 4) * 1.6 + 0.5), WHITE)
                       for k in range(9))
    out["eyelash_brush.png"] = ('<ellipse cx="%s" cy="%s" rx="5" ry="16" transform="rotate(-14 %s %s)" fill="%s" '
                                'stroke="${outline}" stroke-width="2"/>' % (g.f(hx), g.f(hy), g.f(hx), g.f(hy), WHITE)
                                + bristles)
    out["eyebrow_bottom.png"] = rr(126, 46, 16, 42, 3, "#8d6e63", 3) + '<path d="M 131,50 v 34" stroke="#bcaaa4" stroke-width="3"/>'
    out["eyebrow_top.png"] = ('<path d="M 128,48 L 128,22 L 134,4 L 140,22 L 140,48 Z" fill="%s" stroke="${outline}" '
                              'stroke-width="2.5" stroke-linejoin="round"/><path d="M 128,24 L 140,24" stroke="${outline}" '
                              'stroke-width="1.5"/>' % WHITE)
    out["eyeshade_back.png"] = rr(70, 7, 126, 76, 14, WHITE, 3)
    out["eyeshade_box.png"] = ('<rect x="70" y="7" width="126" height="76" rx="14" fill="none" stroke="url(#metal)" '
                               'stroke-width="10"/>' + rr(70, 7, 126, 76, 14, "none", 3) + rr(80, 16, 106, 58, 9, "none", 2))
    out["eyeshade_frnt.png"] = ('<ellipse cx="133" cy="45" rx="44" ry="26" fill="%s" stroke="${outline}" stroke-width="2.5"/>'
                                '<ellipse cx="120" cy="38" rx="14" ry="6" fill="#ffffff" opacity="0.6"/>' % WHITE)
    out["eyeshade_brush_stick.png"] = rr(129, 46, 10, 43, 4, "#5d4037", 2.5) + rr(128, 44, 12, 10, 2, "url(#metal)", 2)
    out["eyeshade_brush_grey.png"] = ('<path d="M 134,12 C 118,18 120,44 126,50 L 142,50 C 148,44 150,18 134,12 Z" '
                                      'fill="%s" stroke="${outline}" stroke-width="2.5"/>' % WHITE)
    return out


# The tools held by their tip: the scene paints where the finger is, which is also the middle of
# the tool's pictures, so each tool is drawn leaning with its tip's end there and its body
# running down to the right (it still fits the shelf, whose rows stand 50 to 65 above the window's
# bottom edge). All pieces of one tool lean alike, so its stacked rows still make one tool.
# {piece: (box width, where the tip ends as drawn upright)}
TOOL_TIPS = {
    "lipsstick_bottom.png": (300, (150, 3)), "lipsstik_top.png": (300, (150, 3)),
    "lipsstik_top_star.png": (300, (150, 3)),
    "eyeliner_bottm.png": (258, (129, 4)), "eyeliner_middle.png": (258, (129, 4)), "eyeliner_top.png": (258, (129, 4)),
    "eyebrow_bottom.png": (267, (134, 4)), "eyebrow_top.png": (267, (134, 4)),
    # a brush paints with the middle of its bristles
    "eyeshade_brush_stick.png": (267, (134, 26)), "eyeshade_brush_grey.png": (267, (134, 26)),
}
TOOL_LEAN = -68  # degrees: the body then runs 22 degrees below the horizontal, to the right


def held_at_tip(name, body):
    if name not in TOOL_TIPS:
        return body
    w, (tx, ty) = TOOL_TIPS[name]
    return '<g transform="translate(%s 45) rotate(%d) translate(%s %s)">%s</g>' % (
        g.f(w / 2.0), TOOL_LEAN, g.f(-tx), g.f(-ty), body)


def held_rect(name, rect):
    """Where a tool piece's upright place (x, y, w, h) lies once it leans, within its box."""
    w, (tx, ty) = TOOL_TIPS[name]
    a = math.radians(TOOL_LEAN)
    x, y, rw, rh = rect
    pts = []
    for px, py in ((x, y), (x + rw, y), (x, y + rh), (x + rw, y + rh)):
        dx, dy = px - tx, py - ty
        pts.append((w / 2.0 + dx * math.cos(a) - dy * math.sin(a), 45 + dx * math.sin(a) + dy * math.cos(a)))
    x0, y0 = max(0, min(p[0] for p in pts)), max(0, min(p[1] for p in pts))
    x1, y1 = min(w, max(p[0] for p in pts)), min(90, max(p[1] for p in pts))
    return int(round(x0)), int(round(y0)), int(round(x1 - x0)), int(round(y1 - y0))


SHELF = ('<linearGradient id="shelfwood" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f6d6e4"/>'
         '<stop offset="1" stop-color="#d99ab7"/></linearGradient>'
         '<rect x="-10" y="4" width="788" height="108" rx="14" fill="url(#shelfwood)" stroke="${outline}" stroke-width="5"/>'
         '<rect x="-10" y="4" width="788" height="14" rx="6" fill="#fff0f6" stroke="${outline}" stroke-width="4"/>')


def paging(right):
    arrow = "M 28,20 L 48,35 L 28,50" if right else "M 42,20 L 22,35 L 42,50"
    return ('<circle cx="35" cy="35" r="31" fill="#b39ddb" stroke="${outline}" stroke-width="4"/>'
            '<circle cx="35" cy="30" r="22" fill="#ffffff" opacity="0.25"/>'
            '<path d="%s" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'
            % arrow)


CLOSE = ('<circle cx="24" cy="24" r="21" fill="#e57373" stroke="${outline}" stroke-width="3.5"/>'
         '<path d="M 16,16 L 32,32 M 32,16 L 16,32" stroke="#fff" stroke-width="5" stroke-linecap="round"/>')


def families():
    sizes = standins.entries()
    out = {}

    def piece(name, body, vb=None, tone="#cccccc"):
        out[name] = dressup.piece_entry(body, vb, tone)

    for n in range(1, 5):
        template, v = tables.girl_layer("makeup_body.svg", F, n, (384, 512, 768, 1024), 900)
        v.update(irises=irises(tables.GIRLS[n]), lashes=natural_lashes(), blush="")
        out["Character%d_makeup.png" % n] = (template, v)
    def at(x, y, name):
        return tables.placed(x, y, *sizes.get(name, {"size": (768, 1024)})["size"])
    eye_layers = {"my_eyeback_makeup.png": "".join(eye_white(*e) for e in g.eye_centres(F)),
                  "eyeball_half0_ipad.png": pupils(False), "makeup_eyeball_ipad.png": pupils(True),
                  "eyeline_ipad.png": liner(), "eyeshade1_ipad.png": lid_shadow(0.4),
                  "makeup_eyeshad_2.png": lid_shadow(0.85)}
    for name, body in eye_layers.items():
        piece(name, body, at(370, 550, name))
    piece("makeup_eyebrow_ipad.png", brows(), at(373, 605, "makeup_eyebrow_ipad.png"))
    piece("makeup_orignal_lips.png", lips("#e07a86"), at(374, 363, "makeup_orignal_lips.png"))
    piece("lips_ipad.png", lips(WHITE), at(374, 363, "lips_ipad.png"))
    piece("lips_white.png", '<path d="%s" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" '
          'opacity="0.85"/>' % g.lips_shine(F), at(375, 363, "lips_white.png"))
    piece("whitemakeupglow.png", blush(), at(377, 455, "whitemakeupglow.png"))
    for side in ("L", "R"):
        for k in range(1, 6):
            x, y = LASH_PIECES[side][k - 1]
            name = "eyelash%d_%s.png" % (k, side)
            piece(name, lash_piece(side, k), at(x, y, name))
    piece("shelf.png", SHELF)
    for name, (kind, colour) in BUTTONS.items():
        piece(name, category_button(kind, colour))
    # the paging buttons are shared with other scenes that size them differently: drawn centred
    for name, right in (("sliding_nextp.png", True), ("sliding_Prep.png", False)):
        w, h = sizes.get(name, {"size": (70, 70)})["size"]
        k = max(70.0 / w, 70.0 / h)
        piece(name, paging(right), "%s %s %s %s" % (g.f(35 - w * k / 2), g.f(35 - h * k / 2), g.f(w * k), g.f(h * k)))
    w, h = sizes.get("makeoverclose.png", {"size": (48, 48)})["size"]
    piece("makeoverclose.png", CLOSE, "%s %s %s %s" % (g.f(24 - w * 48.0 / min(w, h) / 2), g.f(24 - h * 48.0 / min(w, h) / 2),
                                                       g.f(w * 48.0 / min(w, h)), g.f(h * 48.0 / min(w, h))))
    for name, body in items().items():
        piece(name, held_at_tip(name, body))
    full = tables.placed(384, 512, 768, 1024)
    worn = [("makup_hair_%d.png", hair), ("makup_earring_%d.png", earrings), ("makup_nackless_%d.png", necklace),
            ("makup_dress_%d.png", dress)]
    for pattern, draw in worn:
        n = 1
        while pattern % n in sizes:
            piece(pattern % n, draw(n), full, sizes[pattern % n]["color"])
            n += 1
    return out
