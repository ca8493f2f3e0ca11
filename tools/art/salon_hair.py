"""The salon girl's hair: one head of hair, cut into the pieces the scene swaps and tints.

Every piece is drawn as the same whole head of hair (the top over her head, the two curtains down
her sides, the window her face shows through), seen through the piece's own picture and ended at
the piece's length by a hair edge of its style. Pieces lower down start high up, under the pieces
above them, so whichever lengths the regions have, the hair reads as one continuous mass; a piece
cut short ends in tips over the longer hair below, never in a gap.

All coordinates are stage units (768 x 1024, y down). Everything is drawn light and neutral, with
shading, because the scene tints the hair by multiplying a colour into it."""
import math

import girl as g

PART_X = 356                      # her parting, a little to her right of the middle
TOP = (376, 140)                  # the top of the hair over the crown
EQUATOR = 330                     # where the round of the hair reaches its widest
OUTER = {-1: 112, 1: 612}         # the widest the hair falls on her right (-1) and left (+1)
SNUG = {-1: 244, 1: 518}          # the sides of hair drawn back off her face
# The window her face shows through: the hairline over the forehead, then the curtains' inner
# edges down to below the picture, as (y, x) knots. They keep clear of every girl's eyes and brows
# and lie over the edge of the widest face, so no skin shows outside the hair.
HAIRLINE_Y = 236
HAIRLINE_TOP = 210
INNER = {-1: [(236, 300), (262, 292), (300, 283), (350, 277), (420, 274), (500, 277), (580, 275), (700, 271),
              (1024, 268)],
         1: [(236, 452), (262, 460), (300, 466), (350, 470), (420, 471), (500, 469), (580, 470), (700, 473),
             (1024, 476)]}
BOTTOM_Y = 1024

SHADE, DEEP, SHINE = "#c4c4c4", "#a9a9a9", "#ffffff"
ENDS = "#6e6e6e"  # the ends of a layer over longer hair: a shadow line, not an outline

# Per style: how the edges ripple (amplitude, wave length), how the strands run, and the ends.
STYLE = {
    "plain": dict(edge=(2.5, 90), ends="tips", strands="flow"),
    "straight": dict(edge=(0, 1), ends="blunt", strands="straight"),
    "curly": dict(edge=(12, 46), ends="ringlets", strands="curls"),
    "big roll": dict(edge=(11, 96), ends="rolls", strands="big waves"),
    "small roll": dict(edge=(6, 22), ends="coils", strands="coils"),
}


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def knot_x(knots, y):
    if y <= knots[0][0]:
        return knots[0][1]
    for (ya, xa), (yb, xb) in zip(knots, knots[1:]):
        if y <= yb:
            return xa + (xb - xa) * smooth((y - ya) / float(yb - ya))
    return knots[-1][1]


def dome_x(y, side):
    """Where the round of the hair over her head is at height y, on her right (-1) or left (+1)."""
    rx = abs(OUTER[side] - TOP[0])
    ry = EQUATOR - TOP[1]
    v = max(0.0, min(1.0, (EQUATOR - y) / float(ry)))
    return TOP[0] + side * rx * math.sqrt(max(0.0, 1 - v * v))


def outer_x(y, side):
    if y < EQUATOR:
        return dome_x(y, side)
    # the hair falls a little fuller over the shoulders, then in again
    return OUTER[side] - side * 8 * math.sin(min(1.0, (y - EQUATOR) / 560.0) * math.pi)


def ripple(y, style, phase=0.0):
    amp, wave = STYLE[style]["edge"]
    if not amp:
        return 0.0
    if STYLE[style]["ends"] in ("ringlets", "coils"):
        # curls bulge out in round lobes
        return amp * abs(math.sin(math.pi * (y + phase) / wave))
    return amp * math.sin(2 * math.pi * (y + phase) / wave)


def snug_x(y, side):
    """The outline of hair drawn back off her face: full over the crown, close to her head at the
    sides (the widest head is 124 from the middle)."""
    ry = EQUATOR - TOP[1]
    v = max(0.0, min(1.0, (EQUATOR - y) / float(ry)))
    # rounder than the full hair, but as high over the crown, where it meets the side pieces
    a = side * (TOP[0] + side * 200 * math.sqrt(max(0.0, 1 - v * v)) - TOP[0]) + TOP[0] * side
    b = side * SNUG[side]
    # a smooth minimum of the two, so the crown rounds into the sides
    return side * (a + b - math.sqrt((a - b) ** 2 + 18.0 ** 2)) / 2


def hair_path(style, y_from=TOP[1], y_to=BOTTOM_Y, snug=False):
    """The whole head of hair as one path: the outline round the top and sides, and the window
    her face shows through (drawn the other way round, so it is a hole under either fill rule)."""
    step = 6
    right, left = [], []
    y = y_from
    edge = snug_x if snug else outer_x
    while y <= y_to:
        # the ripple grows in from the crown, so the top stays smooth
        k = smooth((y - 200) / 80.0)
        right.append((edge(y, -1) - k * ripple(y, style), y))
        left.append((edge(y, 1) + k * ripple(y, style, 11), y))
        y += step
    outline = [(TOP[0], TOP[1])] + right + list(reversed(left))
    window = []
    y = y_to
    while y >= HAIRLINE_Y:
        k = smooth((y - 260) / 60.0) * 0.6
        window.append((knot_x(INNER[-1], y) + k * ripple(y, style, 5), y))
        y -= step
    x0, x1 = knot_x(INNER[-1], HAIRLINE_Y), knot_x(INNER[1], HAIRLINE_Y)
    n = 16
    for i in range(1, n):
        t = i / float(n)
        x = x0 + (x1 - x0) * t
        # the hairline arches up over the forehead
        window.append((x, HAIRLINE_Y - (HAIRLINE_Y - HAIRLINE_TOP) * math.sin(math.pi * t)))
    y = HAIRLINE_Y
    while y <= y_to:
        k = smooth((y - 260) / 60.0) * 0.6
        window.append((knot_x(INNER[1], y) - k * ripple(y, style, 17), y))
        y += step
    return poly(outline) + " " + poly(window)


def poly(points):
    return "M " + " L ".join(g.pt(x, y) for x, y in points) + " Z"


def side_bounds(y, side):
    """The hair across one side at height y, from the parting out (a, b)."""
    if y < HAIRLINE_Y:
        inner = PART_X + (knot_x(INNER[side], HAIRLINE_Y) - PART_X) * smooth((y - TOP[1]) / float(HAIRLINE_Y - TOP[1]))
    else:
        inner = knot_x(INNER[side], y)
    return inner, outer_x(y, side)


def strand_points(side, f, style, y0, y1):
    """One strand from the parting down, a share f of the way from the inner edge out."""
    kind = STYLE[style]["strands"]
    pts = []
    y = max(y0, TOP[1] + 8)
    while y <= y1:
        a, b = side_bounds(y, side)
        x = a + (b - a) * f
        k = smooth((y - 230) / 70.0)
        if kind == "flow":
            x += 3 * math.sin(y / 37.0 + f * 5)
        elif kind == "waves":
            x += k * 9 * math.sin(2 * math.pi * y / 40.0 + f * 3)
        elif kind == "big waves":
            x += k * 12 * math.sin(2 * math.pi * y / 96.0 + f * 2)
        pts.append((x, y))
        y += 6
    return pts


def coil_points(side, f, y0, y1, r=11.0, pitch=24.0):
    """A tight coil hanging down a lane: loops seen from the side."""
    pts = []
    t = 0.0
    a = pitch / (2 * math.pi)
    while True:
        y = y0 + a * t + 0.8 * r * math.sin(t)
        if y > y1:
            break
        lo, hi = side_bounds(y, side)
        x = lo + (hi - lo) * f + r * math.cos(t)
        pts.append((x, y))
        t += 0.4
    return pts


def line(points, colour, width, opacity=1.0):
    if len(points) < 2:
        return ""
    return ('<path d="M %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (" L ".join(g.pt(x, y) for x, y in points), colour, g.f(width),
                                            ' opacity="%s"' % g.f(opacity) if opacity < 1 else ""))


def wobble(k, salt=0.0):
    """A steady pseudo-random share 0..1 for the k-th tip, so the ends look cut by hand."""
    v = math.sin(k * 12.9898 + salt * 78.233) * 43758.5453
    return v - math.floor(v)


def end_edge(style, x0, x1, bottom):
    """The lower edge of a piece, from right to left: the ends of its hair, lowest at `bottom`."""
    ends = STYLE[style]["ends"]
    pts = []
    if ends in ("tips", "blunt"):
        # tips of uneven width and depth; each comes to a point, between two the ends rise softly
        period, depth = (22.0, 16.0) if ends == "tips" else (12.0, 4.0)
        x, k = x1 + period, int(x1)
        while x > x0 - period:
            w = period * (0.7 + 0.6 * wobble(k))
            d = depth * (0.55 + 0.45 * wobble(k, 1))
            lift = 0 if k % 3 else depth * 0.25 * wobble(k, 2)
            for i in range(7):
                u = i / 6.0
                pts.append((x - w * u, bottom - lift - d * math.sin(math.pi * u) ** 0.7))
            x -= w
            k += 1
    else:
        r = {"ringlets": 15.0, "coils": 9.0, "rolls": 26.0}[ends]
        x = x1
        while x > x0 - 2 * r:
            k = math.floor(x / (2 * r))
            u = x - k * 2 * r - r
            pts.append((x, bottom - r + math.sqrt(max(0.0, r * r - u * u))))
            x -= 2
    return pts


def region_piece(box, part, style, back=False):
    """One hair piece: `box` its picture and `part` the part its length gives it (both stage
    x0, y0, x1, y1). A front piece is the head of hair seen through its picture down to the
    part's bottom; a back piece fills its part."""
    x0, y0, x1, y1 = box
    bottom = min(part[3], y1 - 3)
    if back:
        return back_piece((max(x0, part[0]), max(y0, part[1]), min(x1, part[2]), y1), bottom, style)
    hair = hair_path(style)
    edge = end_edge(style, x0 - 4, x1 + 4, bottom - 2)
    cut = poly([(x0 - 4, y0 - 4), (x1 + 4, y0 - 4)] + edge)
    out = [defs(hair, cut, y0, bottom)]
    body = ['<path d="%s" fill="url(#hg)" fill-rule="evenodd"/>' % hair]
    inside = [shading(hair)]
    inside += strands(style, y0, bottom)
    ends = STYLE[style]["ends"]
    if ends in ("rolls", "ringlets"):
        inside.append(rolls(x0, x1, bottom - 2, 26.0 if ends == "rolls" else 15.0))
    if x0 < PART_X < x1:
        # the parting, where this piece meets the hair over her other side
        inside.append(line([(PART_X + 1, TOP[1]), (PART_X + 2, 176), (PART_X + 6, 206)], DEEP, 3))
    body.append('<g clip-path="url(#hair)">%s</g>' % "".join(inside))
    body.append('<path d="%s" fill="none" stroke="${outline}" stroke-width="7" stroke-linejoin="round"/>' % hair)
    out.append('<g clip-path="url(#cut)">%s</g>' % "".join(body))
    # the ends' own outline, where they lie over the longer hair or the girl
    out.append('<g clip-path="url(#hair)">%s</g>' % line(edge, ENDS, 3))
    return "".join(out)


def defs(hair, cut, y0, y1, light="#ffffff", dark="#dcdcdc"):
    return ('<defs><clipPath id="hair"><path d="%s" clip-rule="evenodd"/></clipPath>'
            '<clipPath id="cut"><path d="%s"/></clipPath>'
            '<linearGradient id="hg" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
            % (hair, cut, g.f(TOP[1]), g.f(max(y1, y0 + 200)), light, dark))


def shading(hair):
    """Shadow where the hair meets her face and turns away at the sides, so it has volume."""
    return ('<path d="%s" fill="none" stroke="#000000" stroke-width="30" opacity="0.07"/>'
            '<path d="%s" fill="none" stroke="#000000" stroke-width="12" opacity="0.07"/>' % (hair, hair))


def strands(style, y0, y1, shine=True):
    kind = STYLE[style]["strands"]
    out = []
    lanes = [0.14, 0.38, 0.62, 0.86] if kind == "coils" else [0.1, 0.24, 0.38, 0.52, 0.66, 0.8, 0.92]
    if kind == "curls":
        out.append(curls(y0, y1))
    for side in (-1, 1):
        for k, f in enumerate(lanes):
            if kind in ("coils", "curls"):
                # the hair runs smooth from the parting and curls from the temples down
                out.append(line(strand_points(side, f, "plain", y0, 262), SHADE, 2.5))
                if kind == "coils":
                    start = max(y0, 250 + 7 * (k % 3))
                    out.append(line(coil_points(side, f, start, y1 + 8), DEEP if k % 2 else SHADE, 3))
                continue
            pts = strand_points(side, f, style, y0 - 6, y1 + 10)
            out.append(line(pts, DEEP if k % 3 == 1 else SHADE, {"straight": 2.2, "waves": 3.2}.get(kind, 2.6)))
        # the shine: a band of light across the round of the head, and on sleek hair all the way down
        for f in ((0.3, 0.45, 0.6) if shine else ()):
            top = strand_points(side, f, style, 176, 206)
            out.append(line(top, SHINE, 3.5, 0.45))
            if kind == "straight":
                out.append(line(strand_points(side, f + 0.05, style, max(y0, 280), y1 - 20), SHINE, 4, 0.7))
    return out


def curls(y0, y1):
    """Loose curls all over the hair from the temples down: open spirals set in staggered rows."""
    out = []
    row, y = 0, max(y0 + 6, 262)
    while y < y1 + 10:
        for side in (-1, 1):
            a, b = side_bounds(y, side)
            n = 3
            for i in range(n):
                f = (i + 0.5 + (0.5 if row % 2 else 0)) / (n + 0.5)
                x = a + (b - a) * f
                r = 13 + 4 * wobble(row * 7 + i, side)
                spiral = []
                turn = 1 if (row + i) % 2 else -1
                for j in range(26):
                    t = j / 25.0 * 1.7 * math.pi
                    rr = r * (1 - t / (2.4 * math.pi))
                    spiral.append((x + turn * rr * math.cos(t), y - rr * math.sin(t)))
                out.append(line(spiral, DEEP if (row + i) % 3 else SHADE, 3))
        y += 28
        row += 1
    return "".join(out)


def rolls(x0, x1, bottom, r=26.0):
    """Curls turned under at the ends of the hair, each a spiral with a shadow beneath."""
    out = []
    k = math.floor((x0 - 2 * r) / (2 * r))
    while k * 2 * r < x1 + 2 * r:
        cx = k * 2 * r + r
        cy = bottom - r
        out.append('<circle cx="%s" cy="%s" r="%s" fill="url(#hg)"/>' % (g.f(cx), g.f(cy), g.f(r - 1)))
        out.append('<path d="M %s A %s,%s 0 0 0 %s" fill="none" stroke="#000000" stroke-width="7" opacity="0.12"/>'
                   % (g.pt(cx - r + 4, cy + 4), g.f(r - 4), g.f(r - 4), g.pt(cx + r - 4, cy + 4)))
        spiral = []
        for i in range(40):
            t = i / 39.0 * 2.4 * math.pi
            rr = (r - 5) * (1 - t / (2.9 * math.pi))
            spiral.append((cx + rr * math.cos(t + math.pi), cy - rr * math.sin(t + math.pi) * 0.85))
        out.append(line(spiral, DEEP, 3 if r > 15 else 2.5))
        k += 1
    return "".join(out)


def back_piece(box, bottom, style):
    """Hair hanging behind her neck and shoulders: between her face and the curtains it fills
    what would otherwise show the wall; a little darker, as it lies in the shadow of her head."""
    x0, y0, x1, y1 = box
    edge = end_edge(style, x0 + 2, x1 - 2, bottom - 2)
    top = y0 + 3
    shape = poly([(x0 + 3, top + 30), (x0 + 30, top), (x1 - 30, top), (x1 - 3, top + 30), (x1 - 3, bottom - 20)] +
                 edge + [(x0 + 3, bottom - 20)])
    out = ['<defs><clipPath id="back"><path d="%s"/></clipPath>'
           '<linearGradient id="bg" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
           '<stop offset="0" stop-color="#d2d2d2"/><stop offset="1" stop-color="#bcbcbc"/></linearGradient></defs>'
           % (shape, g.f(top), g.f(bottom))]
    out.append('<path d="%s" fill="url(#bg)"/>' % shape)
    inner = []
    n = 6
    for k in range(n):
        x = x0 + (x1 - x0) * (k + 0.5) / n
        pts, y = [], top + 10
        while y < bottom + 6:
            dx = {"curly": 6 * math.sin(y / 6.0 + k), "big roll": 10 * math.sin(y / 15.0 + k),
                  "small roll": 5 * math.sin(y / 3.0 + k)}.get(style, 2 * math.sin(y / 30.0 + k))
            pts.append((x + dx, y))
            y += 4
        inner.append(line(pts, DEEP, 2.5))
    out.append('<g clip-path="url(#back)">%s</g>' % "".join(inner))
    out.append('<path d="%s" fill="none" stroke="${outline}" stroke-width="3.5" stroke-linejoin="round"/>' % shape)
    return "".join(out)


def crown_piece(box, curly, colour=None):
    """The hair over the top of her head, down to her temples: what stays when the side pieces
    are put up in braids, and what lies under them otherwise."""
    x0, y0, x1, y1 = box
    style = "curly" if curly else "plain"
    bottom = y1 - 3
    hair = hair_path(style, y_to=bottom + 10, snug=True)
    # at her temples the hair turns back behind her ears, so the ends round up there
    edge = [(x, y - 12 * smooth((abs(x - TOP[0]) - 110) / 30.0)) for x, y in end_edge("plain", x0 - 4, x1 + 4, bottom)]
    cut = poly([(x0 - 4, y0 - 4), (x1 + 4, y0 - 4)] + edge)
    light, dark = (colour if colour else ("#ffffff", "#dcdcdc"))
    out = [defs(hair, cut, y0, bottom + 60, light, dark)]
    inside = [shading(hair)] + strands("plain", y0, bottom, shine=False)
    if curly:
        inside.append(crown_curls(x0, x1))
    if colour:
        # drawn in its own colour: its strands are that colour's shades, not the light greys
        inside = [part.replace(SHADE, "#9a6a3e").replace(DEEP, "#84582f") for part in inside]
    body = ['<path d="%s" fill="url(#hg)" fill-rule="evenodd"/>' % hair,
            '<g clip-path="url(#hair)">%s</g>' % "".join(inside),
            '<path d="%s" fill="none" stroke="${outline}" stroke-width="7" stroke-linejoin="round"/>' % hair]
    out.append('<g clip-path="url(#cut)">%s</g>' % "".join(body))
    out.append('<g clip-path="url(#hair)">%s</g>' % line(edge, "#5e3d20" if colour else ENDS, 3))
    return "".join(out)


def crown_curls(x0, x1):
    """Curls over the crown: little spirals along the round of the head."""
    out = []
    x = x0 + 14
    while x < x1 - 10:
        side = -1 if x < TOP[0] else 1
        y = 330 - (EQUATOR - TOP[1]) * math.sqrt(max(0.0, 1 - ((x - TOP[0]) / float(abs(OUTER[side] - TOP[0]))) ** 2))
        cy = y + 26
        out.append('<path d="M %s a 9,9 0 1 1 9,9 a 5,5 0 0 1 -4,-8" fill="none" stroke="%s" stroke-width="2.5" '
                   'stroke-linecap="round"/>' % (g.pt(x - 9, cy), DEEP))
        x += 26
    return "".join(out)


# --- braids ---------------------------------------------------------------------------------------
# The hair is drawn back from her temple and tucked behind her ear; the braid comes out below the
# ear and hangs over the front of her shoulder, clear of every girl's face (the widest jaw reaches
# 117 from the middle, at its corner).
EAR_TOP, EAR_BOTTOM = 338, 420


def braid_course(side, single=False):
    """[(y, centre x, width)] down a braid on her right (-1) or left (+1), from below her ear."""
    out = []
    for y in range(EAR_BOTTOM - 8, 1024, 4):
        ease = smooth((y - 520) / 120.0)
        if side > 0:
            x = 510 + ((468 if single else 474) - 510) * ease
        else:
            x = 250 + (280 - 250) * ease
        w = 18 + ((54 if single else 40) - 18) * smooth((y - EAR_BOTTOM) / 150.0)
        out.append((y, x, w))
    return out


def swept_lock(side, top):
    """Hair drawn back from her temple, tucked behind her ear: it comes out from under the hair
    over her crown, swells a little over the side of her head and narrows into the ear."""
    # on her left the picture ends close beside her head, so the lock swells less there
    x_top, swell = (254, 6) if side < 0 else (503, 1.5)
    pts_l, pts_r = [], []
    for i in range(21):
        u = i / 20.0
        y = top + 2 + (EAR_TOP + 6 - top) * u
        x = x_top + side * (swell * math.sin(math.pi * u) + 2 * u)
        w = 23 - 12 * u ** 1.3
        pts_l.append((x - w / 2, y))
        pts_r.append((x + w / 2, y))
    # the lock rounds off where it goes behind the ear; its top comes out from under the hair over
    # her crown, so it has no outline there
    tip = (x_top + side * 2, EAR_TOP + 12)
    shape = pts_l + [tip] + list(reversed(pts_r))
    strand = [((a[0] + b[0]) / 2 - side * 2, a[1]) for a, b in zip(pts_l, pts_r)][2:-2]
    # filled closed, outlined open (down one side and up the other)
    return ('<path d="%s" fill="#f2f2f2"/>' % poly(shape) + line(shape, "${outline}", 3.5) + line(strand, SHADE, 2))


def braid(side, top, bottom, single=False, lock_only=False):
    if lock_only:
        return swept_lock(side, top)
    course = [c for c in braid_course(side, single) if top + 2 <= c[0] <= bottom]
    tie_y = bottom - 46
    at = lambda y: min(course, key=lambda c: abs(c[0] - y))  # noqa: E731
    out = [swept_lock(side, top),
           '<defs><linearGradient id="bh" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#e4e4e4"/>'
           '<stop offset="0.45" stop-color="#ffffff"/><stop offset="1" stop-color="#d2d2d2"/></linearGradient></defs>']
    # the plaits, from the tie up, so each one lies over the one below it
    plaits, y, k = [], course[0][0], 0
    while y <= tie_y - 8:
        cy, cx, cw = at(y)
        lobe = max(12.0, cw * 0.62)
        plaits.append((cy, cx, cw, lobe, 1 if k % 2 else -1))
        y += lobe * 0.7
        k += 1
    for cy, cx, cw, lobe, s in reversed(plaits):
        out.append('<path d="M %s C %s %s %s C %s %s %s Z" fill="url(#bh)" stroke="${outline}" stroke-width="3" '
                   'stroke-linejoin="round"/>'
                   % (g.pt(cx + s * cw * 0.5, cy), g.pt(cx + s * cw * 0.62, cy + lobe * 0.7),
                      g.pt(cx - s * cw * 0.05, cy + lobe * 1.15), g.pt(cx - s * cw * 0.3, cy + lobe * 1.12),
                      g.pt(cx - s * cw * 0.05, cy + lobe * 0.5), g.pt(cx + s * cw * 0.1, cy - lobe * 0.05),
                      g.pt(cx + s * cw * 0.5, cy)))
        out.append(line([(cx + s * cw * 0.34, cy + lobe * 0.3), (cx + s * cw * 0.1, cy + lobe * 0.78)], DEEP, 2))
    # the tie and the tassel below it
    y, x, w = at(tie_y)
    out.append('<path d="M %s C %s %s %s L %s L %s L %s L %s C %s %s %s Z" fill="url(#bh)" stroke="${outline}" '
               'stroke-width="3" stroke-linejoin="round"/>'
               % (g.pt(x - w * 0.2, tie_y + 4), g.pt(x - w * 0.4, tie_y + 20), g.pt(x - w * 0.42, bottom - 16),
                  g.pt(x - w * 0.3, bottom - 4), g.pt(x - w * 0.1, bottom - 12), g.pt(x + w * 0.05, bottom - 3),
                  g.pt(x + w * 0.2, bottom - 11), g.pt(x + w * 0.36, bottom - 4), g.pt(x + w * 0.42, bottom - 16),
                  g.pt(x + w * 0.4, tie_y + 20), g.pt(x + w * 0.2, tie_y + 4)))
    out.append(line([(x - 2, tie_y + 10), (x - 4, bottom - 14)], SHADE, 2))
    out.append(line([(x + 6, tie_y + 10), (x + 8, bottom - 14)], SHADE, 2))
    out.append('<rect x="%s" y="%s" width="%s" height="11" rx="5" fill="#f06292" stroke="${outline}" '
               'stroke-width="2.5"/>' % (g.f(x - w * 0.28), g.f(tie_y - 4), g.f(w * 0.56)))
    return "".join(out)


def tuft(w, h):
    """A snipped lock falling to the floor, in the hair's light neutral."""
    cx = w / 2.0
    shape = "M %s C %s %s %s L %s L %s L %s L %s C %s %s %s Z" % (
        g.pt(cx - 6, 4), g.pt(cx - 16, 18), g.pt(cx - 14, h * 0.6), g.pt(cx - 12, h - 12),
        g.pt(cx - 6, h - 4), g.pt(cx - 1, h - 14), g.pt(cx + 5, h - 4), g.pt(cx + 11, h - 14),
        g.pt(cx + 15, h * 0.6), g.pt(cx + 12, 14), g.pt(cx + 6, 4))
    return ('<path d="%s" fill="#f2f2f2" stroke="${outline}" stroke-width="3" stroke-linejoin="round"/>'
            % shape + line([(cx - 3, 10), (cx - 5, h * 0.5), (cx - 4, h - 16)], SHADE, 2) +
            line([(cx + 4, 10), (cx + 5, h * 0.5), (cx + 6, h - 18)], SHADE, 2))
