"""Geometry of the four girls: face, hair and body outlines as SVG path data.

One set of rules draws every girl in every scene. A scene gives a frame (where the head top,
the eyes, the lips and the chin fall on its stage, in screen units with y down), so the layered
pictures of that scene (body, eyes, brows, lips, hair, make-up) all come from the same numbers
and line up. The girl gives her face shape and hair style.
"""


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def pt(x, y):
    return "%s,%s" % (f(x), f(y))


def mirror_path(cx, half):
    """Closes a left half outline (a list of (cmd, points)) with its mirror image on the right.

    The half runs from the top centre down the left side to the bottom centre; the right side is
    the same points reflected about cx, walked back up."""
    d = []
    for cmd, pts in half:
        d.append(cmd + " " + " ".join(pt(x, y) for x, y in pts))
    # walk the mirror back: reverse the segments, reflect x
    segs = []
    start = half[0][1][-1]
    prev = start
    for cmd, pts in half[1:]:
        segs.append((cmd, prev, pts))
        prev = pts[-1]
    for cmd, p0, pts in reversed(segs):
        if cmd == "C":
            c1, c2, _end = pts
            d.append("C " + " ".join(pt(2 * cx - x, y) for x, y in (c2, c1, p0)))
        elif cmd == "Q":
            c1, _end = pts
            d.append("Q " + " ".join(pt(2 * cx - x, y) for x, y in (c1, p0)))
        else:
            d.append("L " + pt(2 * cx - p0[0], p0[1]))
    d.append("Z")
    return " ".join(d)


FACE_SHAPES = {
    # jaw: width at the jaw corner (share of the half width); chin: roundness of the chin;
    # jaw_at: how far down the jaw corner sits (share of the head height)
    "oval": dict(jaw=0.80, chin=0.30, jaw_at=0.80),
    "heart": dict(jaw=0.66, chin=0.16, jaw_at=0.78),
    "round": dict(jaw=0.92, chin=0.46, jaw_at=0.80),
    "square": dict(jaw=0.94, chin=0.38, jaw_at=0.85),
}


def head(F, shape):
    cx, t, c, u = F["cx"], F["top"], F["chin"], F["hw"]
    H = c - t
    s = FACE_SHAPES[shape]
    ty = t + 0.45 * H
    jy = t + s["jaw_at"] * H
    jw = s["jaw"] * u
    cw = s["chin"] * u
    half = [
        ("M", [(cx, t)]),
        ("C", [(cx - 0.62 * u, t), (cx - u, t + 0.18 * H), (cx - u, ty)]),
        ("C", [(cx - u, ty + 0.16 * H), (cx - jw - (u - jw) * 0.2, jy - 0.08 * H), (cx - jw, jy)]),
        ("C", [(cx - jw + 0.12 * u, jy + 0.1 * H), (cx - cw, c), (cx, c)]),
    ]
    return mirror_path(cx, half)


def ears(F):
    cx, t, c, u, ey = F["cx"], F["top"], F["chin"], F["hw"], F["eye_y"]
    H = c - t
    out = []
    for s in (-1, 1):
        x = cx + s * 0.97 * u
        out.append("M %s C %s %s %s C %s %s %s Z" % (
            pt(x, ey - 0.03 * H), pt(x + s * 0.2 * u, ey - 0.08 * H), pt(x + s * 0.22 * u, ey + 0.16 * H),
            pt(x - s * 0.02 * u, ey + 0.2 * H), pt(x - s * 0.08 * u, ey + 0.14 * H), pt(x - s * 0.06 * u, ey),
            pt(x, ey - 0.03 * H)))
    return " ".join(out)


def nose(F):
    cx, ey, ly = F["cx"], F["eye_y"], F["lip_y"]
    u = F["hw"]
    ny = ey + 0.62 * (ly - ey)
    return "M %s Q %s %s" % (pt(cx - 0.07 * u, ny), pt(cx, ny + 0.07 * u), pt(cx + 0.07 * u, ny))


def blush(F):
    """Centres and radii of the two cheek spots."""
    cx, ey, ly, u = F["cx"], F["eye_y"], F["lip_y"], F["hw"]
    y = ey + 0.42 * (ly - ey)
    return [(cx + s * (F["eye_dx"] + 0.12 * u), y, 0.3 * u, 0.17 * u) for s in (-1, 1)]


def neck(F):
    cx, t, c, u = F["cx"], F["top"], F["chin"], F["hw"]
    H = c - t
    top = c - 0.25 * H
    bot = F.get("shoulder_y", c + 0.3 * H) + 0.05 * H
    return "M %s L %s L %s L %s Z" % (pt(cx - 0.34 * u, top), pt(cx + 0.34 * u, top), pt(cx + 0.36 * u, bot),
                                    pt(cx - 0.36 * u, bot))


def neck_sides(F):
    """The neck's two side lines, down to where the shoulders begin (the neck flows into them)."""
    cx, t, c, u = F["cx"], F["top"], F["chin"], F["hw"]
    H = c - t
    top = c - 0.25 * H
    bot = F.get("shoulder_y", c + 0.3 * H) - 0.1 * u
    return "M %s L %s M %s L %s" % (pt(cx - 0.34 * u, top), pt(cx - 0.355 * u, bot), pt(cx + 0.34 * u, top),
                                    pt(cx + 0.355 * u, bot))


def chin_shadow(F):
    cx, c, u = F["cx"], F["chin"], F["hw"]
    return "M %s Q %s %s L %s Q %s %s Z" % (pt(cx - 0.36 * u, c - 0.06 * u), pt(cx, c + 0.35 * u),
                                           pt(cx + 0.36 * u, c - 0.06 * u), pt(cx + 0.36 * u, c + 0.1 * u),
                                           pt(cx, c + 0.45 * u), pt(cx - 0.36 * u, c + 0.1 * u))


def shoulders(F, bottom):
    """Bare shoulders and chest down to `bottom` (the bath, the portraits)."""
    cx, u = F["cx"], F["hw"]
    sy = F["shoulder_y"]
    sw = F.get("shoulder_w", 1.5) * u
    half = [
        ("M", [(cx, sy - 0.1 * u)]),
        ("L", [(cx - 0.36 * u, sy - 0.12 * u)]),
        ("C", [(cx - 0.5 * u, sy + 0.05 * u), (cx - sw + 0.2 * u, sy + 0.02 * u), (cx - sw, sy + 0.3 * u)]),
        ("C", [(cx - sw - 0.12 * u, sy + 0.5 * u), (cx - sw - 0.1 * u, bottom - 0.2 * u), (cx - sw - 0.05 * u, bottom)]),
        ("L", [(cx, bottom)]),
    ]
    return mirror_path(cx, half)


# --- eyes, brows, lips -----------------------------------------------------------------------------

def eye_centres(F):
    return [(F["cx"] + s * F["eye_dx"], F["eye_y"], s) for s in (-1, 1)]


def eye_outline(F, ex, ey, s):
    w, h = F["eye_w"], F["eye_h"]
    inner = (ex - s * 0.5 * w, ey + 0.12 * h)
    outer = (ex + s * 0.5 * w, ey - 0.08 * h)
    return "M %s Q %s %s Q %s %s Z" % (pt(*inner), pt(ex - s * 0.08 * w, ey - 1.12 * h), pt(*outer),
                                       pt(ex + s * 0.05 * w, ey + 0.95 * h), pt(*inner))


def eye_lid(F, ex, ey, s):
    """The upper lid line, with a small flick at the outer corner."""
    w, h = F["eye_w"], F["eye_h"]
    inner = (ex - s * 0.5 * w, ey + 0.1 * h)
    outer = (ex + s * 0.5 * w, ey - 0.08 * h)
    return "M %s Q %s %s L %s" % (pt(*inner), pt(ex - s * 0.08 * w, ey - 1.12 * h), pt(*outer),
                                  pt(ex + s * 0.62 * w, ey - 0.3 * h))


def eye_lower(F, ex, ey, s):
    w, h = F["eye_w"], F["eye_h"]
    return "M %s Q %s %s" % (pt(ex - s * 0.3 * w, ey + 0.42 * h), pt(ex + s * 0.1 * w, ey + 0.62 * h),
                             pt(ex + s * 0.46 * w, ey + 0.08 * h))


def lashes(F, ex, ey, s):
    w, h = F["eye_w"], F["eye_h"]
    out = []
    for k, (a, dx, dy) in enumerate(((0.18, 0.05, -0.42), (0.34, 0.12, -0.36), (0.46, 0.2, -0.22))):
        x0, y0 = ex + s * a * w, ey - (0.5 - 0.25 * k) * h
        out.append("M %s l %s" % (pt(x0, y0), pt(s * dx * w, dy * h)))
    return " ".join(out)


def eye_lid_area(F, ex, ey, s):
    """The lid above the eye that eyeshadow covers."""
    w, h = F["eye_w"], F["eye_h"]
    inner = (ex - s * 0.52 * w, ey + 0.05 * h)
    outer = (ex + s * 0.56 * w, ey - 0.12 * h)
    return "M %s Q %s %s Q %s %s Z" % (pt(*inner), pt(ex - s * 0.05 * w, ey - 1.9 * h), pt(*outer),
                                       pt(ex - s * 0.06 * w, ey - 1.05 * h), pt(*inner))


def brow(F, s):
    bx = F["cx"] + s * F["brow_dx"]
    by, bw = F["brow_y"], F["brow_w"]
    return "M %s Q %s %s" % (pt(bx - s * 0.5 * bw, by + 0.1 * bw), pt(bx + s * 0.05 * bw, by - 0.22 * bw),
                             pt(bx + s * 0.5 * bw, by + 0.08 * bw))


def lips_upper(F):
    cx, ly, lw, lh = F["cx"], F["lip_y"], F["lip_w"], F["lip_h"]
    return ("M %s C %s %s %s C %s %s %s Q %s %s Z" % (
        pt(cx - lw / 2, ly), pt(cx - 0.3 * lw, ly - 0.55 * lh), pt(cx - 0.12 * lw, ly - 0.66 * lh),
        pt(cx, ly - 0.36 * lh), pt(cx + 0.12 * lw, ly - 0.66 * lh), pt(cx + 0.3 * lw, ly - 0.55 * lh),
        pt(cx + lw / 2, ly), pt(cx, ly + 0.12 * lh), pt(cx - lw / 2, ly)))


def lips_lower(F):
    cx, ly, lw, lh = F["cx"], F["lip_y"], F["lip_w"], F["lip_h"]
    return "M %s Q %s %s Q %s %s Z" % (pt(cx - lw / 2, ly), pt(cx, ly + 0.12 * lh), pt(cx + lw / 2, ly),
                                       pt(cx, ly + 1.05 * lh), pt(cx - lw / 2, ly))


def lips_line(F):
    cx, ly, lw, lh = F["cx"], F["lip_y"], F["lip_w"], F["lip_h"]
    return "M %s Q %s %s" % (pt(cx - 0.48 * lw, ly), pt(cx, ly + 0.14 * lh), pt(cx + 0.48 * lw, ly))


def lips_shine(F):
    cx, ly, lw, lh = F["cx"], F["lip_y"], F["lip_w"], F["lip_h"]
    return "M %s Q %s %s" % (pt(cx - 0.12 * lw, ly + 0.4 * lh), pt(cx, ly + 0.46 * lh), pt(cx + 0.12 * lw, ly + 0.4 * lh))


# --- hair ---------------------------------------------------------------------------------------------

def _hair_box(F):
    cx, t, c, u = F["cx"], F["top"], F["chin"], F["hw"]
    return cx, t, c, u, c - t


def hair_back(F, style, bottom):
    """The hair behind the head; `bottom` is where its length ends on this stage."""
    cx, t, c, u, H = _hair_box(F)
    if style == "curly":
        return curls_ring(F, bottom)
    if style in ("bob", "bun", "pixie", "ponytail"):
        bottom = {"bob": c + 0.02 * H, "bun": t + 0.55 * H, "pixie": t + 0.5 * H, "ponytail": t + 0.6 * H}[style]
    wide = {"wavy": 1.32, "long": 1.22, "bangs": 1.2, "bob": 1.24, "ponytail": 1.1, "bun": 1.08, "pixie": 1.1}[style]
    half = [
        ("M", [(cx, t - 0.1 * H)]),
        ("C", [(cx - 0.8 * u, t - 0.12 * H), (cx - wide * u, t + 0.12 * H), (cx - wide * u, t + 0.45 * H)]),
    ]
    if style == "wavy":
        # waves down the side
        y0, n = t + 0.45 * H, 4
        step = (bottom - y0) / n
        for k in range(n):
            xo = cx - (wide + (0.1 if k % 2 == 0 else -0.02)) * u
            half.append(("Q", [(xo - 0.1 * u, y0 + (k + 0.5) * step), (cx - (wide - 0.04) * u, y0 + (k + 1) * step)]))
        half.append(("Q", [(cx - 0.9 * u, bottom + 0.06 * H), (cx - 0.5 * u, bottom)]))
    else:
        # the ends taper to soft points rather than stopping square
        half.append(("C", [(cx - wide * u, t + 0.7 * H), (cx - (wide + 0.02) * u, bottom - 0.16 * H),
                           (cx - (wide - 0.3) * u, bottom)]))
        half.append(("Q", [(cx - 0.7 * u, bottom - 0.08 * H), (cx - 0.5 * u, bottom - 0.1 * H)]))
    half.append(("L", [(cx, bottom - 0.02 * H)]))
    return mirror_path(cx, half)


def curls_ring(F, bottom):
    """Curly hair: overlapping round curls all around the head and down to `bottom`."""
    import math
    cx, t, c, u, H = _hair_box(F)
    circles = []
    ccx, ccy = cx, t + 0.36 * H
    rx, ry = 1.12 * u, 0.46 * H
    for k in range(16):
        a = math.pi * (k / 15.0)  # left side, over the top, to the right side
        x = ccx - rx * math.cos(a)
        y = ccy - ry * math.sin(a)
        circles.append((x, y, 0.34 * u))
    for s in (-1, 1):
        y = ccy
        while y < bottom - 0.2 * u:
            y += 0.36 * u
            circles.append((cx + s * 1.08 * u, y, 0.3 * u))
    return " ".join(circle_path(x, y, r) for x, y, r in circles)


def circle_path(x, y, r):
    return "M %s a %s 0 1 0 %s a %s 0 1 0 %s Z" % (pt(x - r, y), pt(r, r), pt(2 * r, 0), pt(r, r), pt(-2 * r, 0))


def hair_front(F, style):
    """The fringe and the locks beside the face (drawn over the face)."""
    cx, t, c, u, H = _hair_box(F)
    by, ey = F["brow_y"], F["eye_y"]
    edge = by - 0.06 * H  # where a fringe ends above the brows
    if style == "curly":
        import math
        circles = []
        for k in range(9):
            a = math.pi * (0.1 + 0.8 * k / 8.0)
            x = cx - 0.92 * u * math.cos(a)
            y = t + 0.28 * H - 0.26 * H * math.sin(a)
            circles.append((x, y, 0.26 * u))
        return " ".join(circle_path(x, y, r) for x, y, r in circles) + " " + cap(F)
    if style == "wavy" or style == "ponytail" or style == "bun":
        # a centre parting with two curtains
        low = c - 0.05 * H if style == "wavy" else ey + 0.1 * H
        half = [
            ("M", [(cx, t - 0.1 * H)]),
            ("C", [(cx - 0.7 * u, t - 0.12 * H), (cx - 1.13 * u, t + 0.08 * H), (cx - 1.1 * u, t + 0.45 * H)]),
            ("C", [(cx - 1.1 * u, t + 0.6 * H), (cx - 1.08 * u, low - 0.1 * H), (cx - 1.02 * u, low)]),
            ("L", [(cx - 0.88 * u, low - 0.08 * H)]),
            ("C", [(cx - 0.9 * u, t + 0.4 * H), (cx - 0.55 * u, t + 0.1 * H), (cx, t + 0.08 * H)]),
        ]
        return _open_mirror(cx, half)
    if style == "bangs" or style == "bob":
        low = c - 0.1 * H if style == "bangs" else c + 0.02 * H
        d = ["M %s" % pt(cx - 1.1 * u, low),
             "C %s %s %s" % (pt(cx - 1.16 * u, t + 0.2 * H), pt(cx - 0.9 * u, t - 0.12 * H), pt(cx, t - 0.12 * H)),
             "C %s %s %s" % (pt(cx + 0.9 * u, t - 0.12 * H), pt(cx + 1.16 * u, t + 0.2 * H), pt(cx + 1.1 * u, low)),
             "L %s" % pt(cx + 0.9 * u, low - 0.05 * H),
             "C %s %s %s" % (pt(cx + 0.9 * u, ey), pt(cx + 0.9 * u, edge), pt(cx + 0.78 * u, edge))]
        # a blunt fringe edge with soft scallops
        n = 6
        for k in range(n):
            x0 = cx + 0.78 * u - (k + 1) * (1.56 * u / n)
            d.append("Q %s %s" % (pt(x0 + 0.13 * u, edge + 0.06 * H), pt(x0, edge)))
        d.append("C %s %s %s" % (pt(cx - 0.9 * u, edge), pt(cx - 0.9 * u, ey), pt(cx - 0.9 * u, low - 0.05 * H)))
        d.append("Z")
        return " ".join(d)
    if style == "pixie":
        d = ["M %s" % pt(cx - 1.08 * u, ey),
             "C %s %s %s" % (pt(cx - 1.16 * u, t), pt(cx - 0.4 * u, t - 0.14 * H), pt(cx + 0.3 * u, t - 0.1 * H)),
             "C %s %s %s" % (pt(cx + 1.0 * u, t - 0.06 * H), pt(cx + 1.14 * u, t + 0.2 * H), pt(cx + 1.06 * u, ey)),
             "L %s" % pt(cx + 0.92 * u, ey - 0.06 * H),
             "C %s %s %s" % (pt(cx + 0.9 * u, t + 0.2 * H), pt(cx + 0.5 * u, t + 0.2 * H), pt(cx - 0.2 * u, edge)),
             "C %s %s %s" % (pt(cx - 0.6 * u, t + 0.28 * H), pt(cx - 0.86 * u, t + 0.3 * H), pt(cx - 0.92 * u, ey - 0.04 * H)),
             "Z"]
        return " ".join(d)
    # long: a side parting, the fringe swept across the forehead
    d = ["M %s" % pt(cx - 1.06 * u, c - 0.12 * H),
         "C %s %s %s" % (pt(cx - 1.16 * u, t + 0.1 * H), pt(cx - 0.7 * u, t - 0.13 * H), pt(cx - 0.1 * u, t - 0.11 * H)),
         "C %s %s %s" % (pt(cx + 0.8 * u, t - 0.1 * H), pt(cx + 1.14 * u, t + 0.15 * H), pt(cx + 1.1 * u, t + 0.45 * H)),
         "C %s %s %s" % (pt(cx + 1.1 * u, t + 0.62 * H), pt(cx + 1.08 * u, c - 0.2 * H), pt(cx + 1.02 * u, c - 0.08 * H)),
         "L %s" % pt(cx + 0.88 * u, c - 0.16 * H),
         "C %s %s %s" % (pt(cx + 0.9 * u, ey), pt(cx + 0.86 * u, edge), pt(cx + 0.55 * u, edge - 0.02 * H)),
         "C %s %s %s" % (pt(cx + 0.1 * u, edge - 0.04 * H), pt(cx - 0.35 * u, t + 0.22 * H), pt(cx - 0.62 * u, t + 0.2 * H)),
         "C %s %s %s" % (pt(cx - 0.86 * u, t + 0.26 * H), pt(cx - 0.9 * u, ey), pt(cx - 0.9 * u, c - 0.18 * H)),
         "Z"]
    return " ".join(d)


def _open_mirror(cx, half):
    """Like mirror_path for an outline whose left half ends on the centre line inside the shape."""
    return mirror_path(cx, half)


def cap(F):
    """The crown of the head: every hair style covers it."""
    cx, t, c, u, H = _hair_box(F)
    return "M %s C %s %s %s C %s %s %s Q %s %s Z" % (
        pt(cx - 1.02 * u, t + 0.36 * H), pt(cx - 1.06 * u, t - 0.06 * H), pt(cx - 0.4 * u, t - 0.1 * H), pt(cx, t - 0.1 * H),
        pt(cx + 0.4 * u, t - 0.1 * H), pt(cx + 1.06 * u, t - 0.06 * H), pt(cx + 1.02 * u, t + 0.36 * H),
        pt(cx, t + 0.1 * H), pt(cx - 1.02 * u, t + 0.36 * H))


def ponytail(F):
    cx, t, c, u, H = _hair_box(F)
    x = cx + 1.0 * u
    return "M %s C %s %s %s C %s %s %s Z" % (
        pt(x - 0.1 * u, t + 0.1 * H), pt(x + 0.8 * u, t + 0.05 * H), pt(x + 0.7 * u, c + 0.3 * H), pt(x + 0.2 * u, c + 0.5 * H),
        pt(x + 0.3 * u, c), pt(x + 0.1 * u, t + 0.4 * H), pt(x - 0.1 * u, t + 0.1 * H))


def bun(F):
    cx, t, c, u, H = _hair_box(F)
    return circle_path(cx, t - 0.12 * H, 0.42 * u)


def shine(F):
    """A soft light band across the crown."""
    cx, t, c, u, H = _hair_box(F)
    return "M %s Q %s %s" % (pt(cx - 0.7 * u, t + 0.06 * H), pt(cx - 0.1 * u, t - 0.1 * H), pt(cx + 0.55 * u, t + 0.0 * H))


# --- what the hair keeps clear of -----------------------------------------------------------------

def face_keepout(F):
    """The face every shared hair piece leaves open: the narrowest of the four, so a wider face is
    partly framed by the hair instead of showing a second outline beside a narrower one."""
    return head(F, "heart")


def earlobes(F):
    """Where an earring hangs: the lowest point of each ear, (x, y, side)."""
    cx, t, c, u = F["cx"], F["top"], F["chin"], F["hw"]
    H = c - t
    return [(cx + s * 1.0 * u, F["eye_y"] + 0.19 * H, s) for s in (-1, 1)]


def _moved(shift, body):
    """`body` moved by `shift` = (dx, dy), or as it is."""
    if not shift:
        return body
    return '<g transform="translate(%s %s)">%s</g>' % (f(shift[0]), f(shift[1]), body)


def keepout_mask(mid, shapes, grow=2.5, extra="", shift=None):
    """An SVG mask that hides a worn piece over the union of `shapes` (path data), grown by `grow`
    units (a negative value lets the piece overlap the union's edge by that much, and only there).
    `extra` is more mask content; `shift` moves the shapes, for a piece the scene stands at two
    places (the mask then lies between them)."""
    op = "erode" if grow >= 0 else "dilate"
    return ('<filter id="%sm" filterUnits="userSpaceOnUse" x="-100" y="-100" width="968" height="1224">'
            '<feMorphology operator="%s" radius="%s"/></filter>'
            '<mask id="%s" maskUnits="userSpaceOnUse" x="-100" y="-100" width="968" height="1224">'
            '<g filter="url(#%sm)"><rect x="-100" y="-100" width="968" height="1224" fill="#fff"/>%s</g>%s</mask>'
            % (mid, op, f(abs(grow)), mid, mid, _moved(shift, "".join('<path d="%s" fill="#000"/>' % d for d in shapes)),
               extra))


def keepout_edge(eid, shapes, width, clip, shift=None):
    """The outline of the union of `shapes`, only its outer half, clipped to `clip` (path data):
    the edge a piece shows where a keepout mask cut it. Lines between the shapes stay hidden."""
    ring = "".join('<path d="%s" fill="#fff" stroke="#fff" stroke-width="%s"/>' % (d, f(width)) for d in shapes)
    hole = "".join('<path d="%s" fill="#000"/>' % d for d in shapes)
    return ('<mask id="%s" maskUnits="userSpaceOnUse" x="-100" y="-100" width="968" height="1224">'
            '<rect x="-100" y="-100" width="968" height="1224" fill="#000"/>%s</mask>'
            '<clipPath id="%sc"><path d="%s"/></clipPath>'
            '<g clip-path="url(#%sc)" mask="url(#%s)">%s</g>'
            % (eid, _moved(shift, ring + hole), eid, clip, eid, eid,
               _moved(shift, "".join('<path d="%s" fill="none" stroke="${outline}" stroke-width="%s"/>' % (d, f(width))
                                     for d in shapes))))
