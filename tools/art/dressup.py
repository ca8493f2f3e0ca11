"""The dress-up wardrobe: the girl's full-length body, the pieces she wears and their item boxes.

Everything is drawn on the 768 x 1024 stage where the pieces stand (their pictures are full-screen
layers at the stage centre), so a piece drawn where it belongs lands on the girl. An item box
shows the same drawing, cropped to the piece and scaled into the box."""
import girl as g
import tables

F = tables.DRESSUP
CX = F["cx"]


def P(*pts):
    return " ".join(g.pt(x, y) for x, y in pts)


def body_values():
    cx = CX
    torso = ("M %s C %s %s %s C %s %s %s C %s %s %s L %s C %s %s %s C %s %s %s C %s %s %s Z" % (
        P((cx - 24, 268)), P((cx - 40, 272)), P((cx - 66, 270)), P((cx - 66, 296)),
        P((cx - 60, 340)), P((cx - 40, 390)), P((cx - 40, 430)),
        P((cx - 44, 470)), P((cx - 58, 500)), P((cx - 56, 540)),
        P((cx + 56, 540)),
        P((cx + 58, 500)), P((cx + 44, 470)), P((cx + 40, 430)),
        P((cx + 40, 390)), P((cx + 60, 340)), P((cx + 66, 296)),
        P((cx + 66, 270)), P((cx + 40, 272)), P((cx + 24, 268))))
    arms = " ".join("M %s Q %s %s Q %s %s" % (P((cx + s * 56, 290)), P((cx + s * 70, 360)), P((cx + s * 72, 420)),
                                               P((cx + s * 76, 500)), P((cx + s * 77, 560))) for s in (-1, 1))
    hands = "".join('<ellipse cx="%s" cy="582" rx="10" ry="17"/>' % g.f(cx + s * 78) for s in (-1, 1))
    legs = " ".join("M %s C %s %s %s C %s %s %s L %s C %s %s %s C %s %s %s Z" % (
        P((cx + s * 56, 530)), P((cx + s * 60, 620)), P((cx + s * 50, 700)), P((cx + s * 46, 770)),
        P((cx + s * 44, 840)), P((cx + s * 36, 900)), P((cx + s * 34, 955)),
        P((cx + s * 12, 955)), P((cx + s * 10, 880)), P((cx + s * 8, 800)), P((cx + s * 6, 760)),
        P((cx + s * 6, 700)), P((cx + s * 2, 640)), P((cx, 600))) for s in (-1, 1))
    feet = "".join('<ellipse cx="%s" cy="968" rx="18" ry="11" transform="rotate(%d %s 968)"/>'
                   % (g.f(cx + s * 26), s * 12, g.f(cx + s * 26)) for s in (-1, 1))
    slip = "M %s C %s %s %s L %s C %s %s %s L %s L %s C %s %s %s Z" % (
        P((cx - 46, 318)), P((cx - 44, 360)), P((cx - 38, 400)), P((cx - 40, 430)), P((cx - 56, 560)),
        P((cx - 20, 580)), P((cx + 20, 580)), P((cx + 56, 560)), P((cx + 40, 430)), P((cx + 46, 318)),
        P((cx + 20, 306)), P((cx - 20, 306)), P((cx - 46, 318)))
    return dict(vb="0 0 768 1024", torso=torso, arms=arms, hands=hands, legs=legs, feet=feet, slip=slip)


# --- the pieces --------------------------------------------------------------------------------------

def shade(colour, k):
    """colour darkened (k < 0) or lightened (k > 0) by |k| (0..1)."""
    r, gr, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if k < 0:
        r, gr, b = (int(c * (1 + k)) for c in (r, gr, b))
    else:
        r, gr, b = (int(c + (255 - c) * k) for c in (r, gr, b))
    return "#%02x%02x%02x" % (r, gr, b)


def tones(colour):
    return dict(tone=colour, tone_light=shade(colour, 0.45), tone_deep=shade(colour, -0.35))


def piece_entry(body, vb=None, tone="#cccccc"):
    """A family-table entry drawing `body` with the plain piece template (in `vb` when given)."""
    v = tones(tone)
    v["piece"] = body
    if vb:
        v["vb"] = vb
    return "piece.svg", v


DRESS_STYLES = ["aline", "gown", "party", "sleeves", "aline", "gown", "party", "sleeves", "gown", "aline"]


def dress(n, colour):
    cx = CX
    style = DRESS_STYLES[(n - 1) % len(DRESS_STYLES)]
    hem = {"aline": 724, "gown": 724, "party": 640, "sleeves": 700}[style]
    flare = {"aline": 104, "gown": 114, "party": 86, "sleeves": 96}[style]
    bodice = "M %s C %s %s %s L %s C %s %s %s L %s C %s %s %s Z" % (
        P((cx - 44, 300)), P((cx - 44, 360)), P((cx - 38, 400)), P((cx - 40, 432)), P((cx + 40, 432)),
        P((cx + 38, 400)), P((cx + 44, 360)), P((cx + 44, 300)), P((cx + 20, 292)),
        P((cx + 8, 312)), P((cx - 8, 312)), P((cx - 20, 292)))
    skirt = "M %s C %s %s %s C %s %s %s Q %s %s Q %s %s Q %s %s Q %s %s C %s %s %s C %s %s %s Z" % (
        P((cx - 40, 428)), P((cx - 50, 470)), P((cx - 54, 500)), P((cx - 54, 520)),
        P((cx - 70, 600)), P((cx - flare, hem - 40)), P((cx - flare - 4, hem)),
        P((cx - flare / 2, hem + 14)), P((cx, hem + 2)), P((cx + flare / 2, hem + 14)), P((cx + flare + 4, hem)),
        P((cx + flare / 2, hem + 14)), P((cx + flare + 4, hem)), P((cx + flare / 2, hem + 14)), P((cx + flare + 4, hem)),
        P((cx + flare, hem - 40)), P((cx + 70, 600)), P((cx + 54, 520)),
        P((cx + 54, 500)), P((cx + 50, 470)), P((cx + 40, 428)))
    straps = "M %s L %s M %s L %s" % (P((cx - 40, 302)), P((cx - 30, 270)), P((cx + 40, 302)), P((cx + 30, 270)))
    extra = ""
    if style == "sleeves":
        extra = "".join('<path d="M %s C %s %s %s C %s %s %s Z" fill="url(#cloth)" stroke="${outline}" stroke-width="2.5"/>'
                        % (P((cx + s * 30, 274)), P((cx + s * 70, 262)), P((cx + s * 86, 300)), P((cx + s * 72, 326)),
                           P((cx + s * 60, 318)), P((cx + s * 48, 304)), P((cx + s * 30, 274))) for s in (-1, 1))
    if style == "gown":
        extra += '<path d="M %s Q %s %s" fill="none" stroke="${tone_light}" stroke-width="3" opacity="0.8"/>' % (
            P((cx - 30, 560)), P((cx - 60, 650)), P((cx - 70, 716)))
        extra += '<path d="M %s Q %s %s" fill="none" stroke="${tone_light}" stroke-width="3" opacity="0.8"/>' % (
            P((cx + 30, 560)), P((cx + 60, 650)), P((cx + 70, 716)))
    if n in (5, 9):
        # a ruffle band just above the hem
        band = " ".join("Q %s %s" % (P((cx + x0 + 8, hem - 8)), P((cx + x0 + 16, hem - 22)))
                        for x0 in range(-int(flare) + 4, int(flare) - 12, 16))
        extra += ('<path d="M %s %s" fill="none" stroke="${tone_light}" stroke-width="4" stroke-linecap="round" '
                  'opacity="0.9"/>' % (P((cx - flare + 4, hem - 22)), band))
    dots = ""
    if n == 8:
        dots = "".join('<circle cx="%s" cy="%s" r="4" fill="${tone_light}"/>' % (g.f(cx + dx), g.f(dy))
                       for dx, dy in ((-30, 500), (14, 520), (36, 580), (-20, 610), (-56, 650), (24, 640), (56, 670)))
    if style == "party":
        dots = "".join('<circle cx="%s" cy="%s" r="3.5" fill="#ffffff" opacity="0.8"/>' % (g.f(cx + dx), g.f(dy))
                       for dx, dy in ((-30, 480), (10, 500), (34, 560), (-20, 590), (-52, 620), (20, 616), (50, 630)))
    sash = '<path d="M %s Q %s %s L %s Q %s %s Z" fill="${tone_deep}" stroke="${outline}" stroke-width="2"/>' % (
        P((cx - 42, 424)), P((cx, 430)), P((cx + 42, 424)), P((cx + 44, 440)), P((cx, 446)), P((cx - 44, 440)))
    bow = '<circle cx="%s" cy="435" r="7" fill="${tone_light}" stroke="${outline}" stroke-width="2"/>' % g.f(cx + 26)
    if n in (6, 10):
        bow = ('<path d="M %s l -22,-12 v 24 Z M %s l 22,-12 v 24 Z" fill="${tone_light}" stroke="${outline}" '
               'stroke-width="2" stroke-linejoin="round"/><circle cx="%s" cy="436" r="6" fill="${tone_deep}" '
               'stroke="${outline}" stroke-width="2"/>' % (P((cx, 436)), P((cx, 436)), g.f(cx)))
    piece = ('<path d="%s" fill="none" stroke="${outline}" stroke-width="7" stroke-linecap="round"/>'
             '<path d="%s" fill="none" stroke="${tone}" stroke-width="4" stroke-linecap="round"/>' % (straps, straps) +
             '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="2.5" stroke-linejoin="round"/>' % skirt +
             '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="2.5" stroke-linejoin="round"/>' % bodice +
             extra + dots + sash + bow)
    return piece, (cx - 130, 250, 260, 490)


HAIR_STYLES = ["long", "wavy", "bob", "bangs", "curly", "ponytail", "bun", "pixie"]


def _moved_arms(arms, shift):
    return ('<path d="%s" fill="none" stroke="#000" stroke-width="27" stroke-linecap="round" '
            'transform="translate(%s %s)"/>' % (arms, g.f(shift[0]), g.f(shift[1])))


def hair(n, colour):
    style = HAIR_STYLES[(n - 1) % len(HAIR_STYLES)]
    back = g.hair_back(F, style, 360 if style in ("long", "wavy", "bangs") else 300)
    front = g.hair_front(F, style)
    extra = ""
    if style == "ponytail":
        extra = '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="2.5"/>' % g.ponytail(F)
    if style == "bun":
        extra = '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="2.5"/>' % g.bun(F)
    # The back hair stays out of the face and falls behind the neck, the shoulders and the arms,
    # so it frames her instead of covering the body (and the necklace worn over it).
    b = body_values()
    keep = (g.face_keepout(F), g.neck(F), b["torso"])
    # The cut is drawn as the hair's own edge. The scene first stands the hair 2 units right of and
    # 5 below where it wears it, so the cut lies halfway between the two places and the hair
    # overlaps the body's edge by more than that half.
    shift = (-1, -2.5)
    mask = g.keepout_mask("keep", keep, -3.5, _moved_arms(b["arms"], shift), shift)
    edge = g.keepout_edge("edge", keep, 4, back, shift)
    # Curtains beside a centre parting stop at her face, clear of the eyes; a fringe is drawn over it.
    front_mask = ' mask="url(#keep)"' if style in ("wavy", "ponytail", "bun") else ""
    if style == "curly":
        # curls read as one mass: all their outlines first, then all their fills over them
        piece = (mask + '<g mask="url(#keep)"><path d="%s" fill="none" stroke="${outline}" stroke-width="5"/>'
                 '<path d="%s" fill="url(#cloth)"/></g>' % (back, back) + edge +
                 '<path d="%s" fill="none" stroke="${outline}" stroke-width="5"/><path d="%s" fill="url(#cloth)"/>'
                 % (front, front))
    else:
        piece = (mask + extra +
                 '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="2.5" mask="url(#keep)"/>' % back +
                 ("" if front_mask else edge) +
                 '<path d="%s" fill="url(#cloth)" stroke="${outline}" stroke-width="2.5" stroke-linejoin="round"%s/>'
                 % (front, front_mask) + (edge if front_mask else ""))
    piece += ('<path d="%s" fill="none" stroke="${tone_light}" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'
              % g.shine(F))
    return piece, (CX - 100, 20, 200, 290)


def bracelet(n, colour):
    x, y = CX - 77, 554
    beads = ""
    if n % 3 == 1:
        beads = "".join('<circle cx="%s" cy="%s" r="3" fill="${tone_light}" stroke="${outline}" stroke-width="1"/>'
                        % (g.f(x + dx), g.f(y + 5)) for dx in (-8, 0, 8))
    piece = ('<rect x="%s" y="%s" width="26" height="12" rx="6" fill="url(#cloth)" stroke="${outline}" stroke-width="2"/>'
             % (g.f(x - 13), g.f(y - 2)) + beads +
             '<path d="M %s h 14" stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.7"/>'
             % g.pt(x - 7, y + 1))
    return piece, (x - 20, y - 16, 40, 36)


def earrings(n, colour):
    out = []
    for x, y, s in g.earlobes(F):
        if n % 2:
            out.append('<path d="M %s v 8" stroke="${outline}" stroke-width="2"/>' % g.pt(x, y) +
                       '<path d="M %s l 7,10 -7,12 -7,-12 Z" fill="url(#cloth)" stroke="${outline}" stroke-width="2" '
                       'stroke-linejoin="round"/>' % g.pt(x, y + 6))
        else:
            out.append('<circle cx="%s" cy="%s" r="2.5" fill="${tone}"/><circle cx="%s" cy="%s" r="9" fill="none" stroke="${outline}" stroke-width="5"/>'
                       '<circle cx="%s" cy="%s" r="9" fill="none" stroke="${tone}" stroke-width="3"/>'
                       % (g.f(x), g.f(y), g.f(x), g.f(y + 11), g.f(x), g.f(y + 11)))
    # the box shows one of the pair, large enough to read
    return "".join(out), (CX - 84, 168, 28, 40)


def necklace(n, colour):
    cx = CX
    chain = "M %s C %s %s %s C %s %s %s" % (P((cx - 36, 262)), P((cx - 34, 286)), P((cx - 16, 296)), P((cx, 296)),
                                            P((cx + 16, 296)), P((cx + 34, 286)), P((cx + 36, 262)))
    pendant = ('<path d="M %s l 9,10 -9,12 -9,-12 Z" fill="url(#cloth)" stroke="${outline}" stroke-width="2"/>'
               % g.pt(cx, 294) if n % 2 else
               '<circle cx="%s" cy="304" r="8" fill="url(#cloth)" stroke="${outline}" stroke-width="2"/>' % g.f(cx))
    piece = ('<path d="%s" fill="none" stroke="${outline}" stroke-width="5" stroke-linecap="round"/>'
             '<path d="%s" fill="none" stroke="${tone}" stroke-width="3" stroke-linecap="round"/>' % (chain, chain) + pendant)
    return piece, (cx - 50, 252, 100, 66)


def shoes(n, colour):
    """A pair of pumps seen from the front: the toe, a strap over the instep, a darker sole."""
    out = []
    for s in (-1, 1):
        x = CX + s * 27
        rot = 'transform="rotate(%d %s 968)"' % (s * 12, g.f(x))
        out.append('<path d="M %s C %s %s %s C %s %s %s C %s %s %s Z" fill="url(#cloth)" stroke="${outline}" '
                   'stroke-width="2.5" stroke-linejoin="round" %s/>'
                   % (P((x - 20, 972)), P((x - 22, 954)), P((x - 10, 952)), P((x, 958)), P((x + 10, 952)), P((x + 24, 956)),
                      P((x + 22, 974)), P((x + 10, 986)), P((x - 16, 986)), P((x - 20, 972)), rot))
        out.append('<path d="M %s Q %s %s" fill="none" stroke="${tone_deep}" stroke-width="3" stroke-linecap="round" %s/>'
                   % (P((x - 18, 980)), P((x, 988)), P((x + 20, 980)), rot))
        out.append('<path d="M %s Q %s %s" fill="none" stroke="${outline}" stroke-width="4" stroke-linecap="round" %s/>'
                   % (P((x - 14, 958)), P((x, 950)), P((x + 14, 958)), rot))
        out.append('<path d="M %s Q %s %s" fill="none" stroke="${tone_light}" stroke-width="2" stroke-linecap="round" %s/>'
                   % (P((x - 14, 958)), P((x, 950)), P((x + 14, 958)), rot))
        if n % 2 == 0:
            out.append('<circle cx="%s" cy="970" r="4" fill="${tone_light}" stroke="${outline}" stroke-width="1.5" %s/>'
                       % (g.f(x), rot))
    return "".join(out), (CX - 60, 940, 120, 56)


def goggles(n, colour):
    out = []
    for s in (-1, 1):
        ex = CX + s * F["eye_dx"]
        out.append('<rect x="%s" y="128" width="40" height="26" rx="12" fill="url(#lens)" stroke="${outline}" '
                   'stroke-width="2.5"/>' % g.f(ex - 20))
        out.append('<rect x="%s" y="128" width="40" height="26" rx="12" fill="none" stroke="${tone}" stroke-width="2"/>'
                   % g.f(ex - 20))
    out.append('<path d="M %s q 9,-6 18,0" fill="none" stroke="${tone_deep}" stroke-width="3"/>' % g.pt(CX - 9, 136))
    out.append('<path d="M %s l -14,-4 M %s l 14,-4" stroke="${tone_deep}" stroke-width="3" stroke-linecap="round"/>'
               % (g.pt(CX - F["eye_dx"] - 20, 136), g.pt(CX + F["eye_dx"] + 20, 136)))
    return "".join(out), (CX - 70, 116, 140, 50)


# name pattern of the worn piece, of its box, the drawing, the number range of the boxes, where the
# worn picture stands (the goggles stand a little off the stage centre)
CATEGORIES = [
    ("dressup_char_dress_%d.png", "dressup_dressup_boxsize_%d.png", dress, 1, (384, 512)),
    ("dressup_char_hair_%d.png", "dressup_hair_boxsize_%d.png", hair, 1, (384, 512)),
    ("dressup_char_bracelate_%d.png", "dressup_bracelate_boxsize_%d.png", bracelet, 0, (384, 512)),
    ("dressup_char_earrings_%d.png", "dressup_earring_boxsize_%d.png", earrings, 0, (384, 512)),
    ("dressup_char_nackless_%d.png", "dressup_nackles_boxsize_%d.png", necklace, 0, (384, 512)),
    ("dressup_char_shoose_%d.png", "dressup_shoose_boxsize_%d.png", shoes, 0, (384, 512)),
    ("dressup_char_google_%d.png", "dressup_google_boxsize_%d.png", goggles, 0, (386, 503)),
]
# The main column's buttons, in tag order, and the category each shows.
MAIN_PANELS = [(1, "bracelets", bracelet), (2, "dresses", dress), (3, "earrings", earrings), (4, "hair", hair),
               (5, "necklaces", necklace), (6, "shoes", shoes), (7, "goggles", goggles)]


def crop_box(crop, bw, bh, margin=0.14):
    """A viewBox around the piece's area with the box's aspect ratio."""
    x, y, w, h = crop
    cx, cy = x + w / 2, y + h / 2
    scale = max(w / (bw * (1 - 2 * margin)), h / (bh * (1 - 2 * margin)))
    vw, vh = bw * scale, bh * scale
    return "%s %s %s %s" % (g.f(cx - vw / 2), g.f(cy - vh / 2), g.f(vw), g.f(vh))


# Boxes that are also the makeup shelf's rows, which stand them with their middle 40 units above
# the window's bottom edge: their card is a strip within the shelf (4 to 96 up), and the rest of the
# picture, which spaces the wardrobe column, stays clear.
SHELF_CARD_H, SHELF_CARD_UP = 92, 10
SHARED_BOXES = ("dressup_hair_boxsize_%d.png", "dressup_earring_boxsize_%d.png", "dressup_nackles_boxsize_%d.png")


def card(box, bw, bh):
    """(x, y, w, h) of the card drawn in a box picture of bw x bh."""
    if box in SHARED_BOXES:
        # no wider than the wardrobe column leaves inside the window (it stands at x 690)
        w, h = min(bw - 6, 146), min(bh - 6, SHELF_CARD_H)
        return (bw - w) / 2.0, bh / 2.0 - SHELF_CARD_UP - h / 2.0, w, h
    return 3, 3, bw - 6, bh - 6


def wardrobe_families():
    import standins
    sizes = standins.entries()
    out = {}
    for worn, box, draw, first, at in CATEGORIES:
        n = 1
        while (worn % n) in sizes:
            colour = sizes[worn % n]["color"]
            piece, crop = draw(n, colour)
            v = tones(colour)
            v.update(piece=piece, vb=tables.placed(at[0], at[1], 768, 1024))
            out[worn % n] = ("wardrobe_piece.svg", v)
            if (box % n) in sizes:
                bw, bh = sizes[box % n]["size"]
                x, y, cw, ch = card(box, bw, bh)
                b = dict(v)
                b.update(vb="0 0 %d %d" % (bw, bh), crop=crop_box(crop, cw, ch), label=str(n), inner_w=g.f(cw - 6),
                         inner_h=g.f(ch - 6), inner_x=g.f(x + 3), inner_y=g.f(y + 3), card_x=g.f(x), card_y=g.f(y),
                         box_w=g.f(cw), box_h=g.f(ch))
                out[box % n] = ("item_box.svg", b)
            n += 1
        if first == 0 and (box % 0) in sizes:
            bw, bh = sizes[box % 0]["size"]
            x, y, cw, ch = card(box, bw, bh)
            r = min(cw, ch) * 0.3
            out[box % 0] = ("none_box.svg", dict(box_w=g.f(cw), box_h=g.f(ch), card_x=g.f(x), card_y=g.f(y), r=g.f(r),
                                                 mx=g.f(bw / 2.0), my=g.f(y + ch / 2.0), d=g.f(r * 0.7)))
    for tag, label, draw in MAIN_PANELS:
        colour = {"dresses": "#e91e63", "hair": "#8d5a3a", "shoes": "#9c27b0", "goggles": "#3f51b5"}.get(label, "#ffc62e")
        piece, crop = draw(1, colour)
        v = tones(colour)
        v.update(piece=piece, crop=crop_box(crop, 134, 190, 0.08), label=label)
        out["mainpanel_%d.png" % tag] = ("main_panel.svg", v)
    return out
