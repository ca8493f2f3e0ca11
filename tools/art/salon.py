"""The hair salon's shelf and its tools. (The girl and her hair regions are still stand-ins.)"""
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
        v = dressup.tones("#cccccc")
        v["piece"] = body
        if vb:
            v["vb"] = vb
        out[name] = ("piece.svg", v)

    for name, (colour, draw) in TOOLS.items():
        if name in sizes:
            piece(name, card(colour) + draw(), "0 0 215 110")
    if "myshelf.png" in sizes:
        piece("myshelf.png", SHELF)
    if "close_btn.png" in sizes:
        piece("close_btn.png", '<circle cx="40" cy="40" r="34" fill="#e57373" stroke="${outline}" stroke-width="4"/>'
              '<path d="M 28,28 L 52,52 M 52,28 L 28,52" stroke="#fff" stroke-width="7" stroke-linecap="round"/>',
              "0 0 80 80")
    return out
