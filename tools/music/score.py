"""The game's music track as a score: a gentle piece in F major for flute, harp, bass and strings,
written out as a standard MIDI file.

The piece has four sections of eight bars at 100 beats a minute (76.8 s in all):

    A   the theme on the flute over a harp arpeggio and a walking bass
    B   a lighter answer on the clarinet, the strings come in
    A'  the theme again, a glockenspiel doubling it an octave up
    C   a quiet bridge in D minor that ends on C7, which leads back into A

so the track loops: the last bar is the dominant of the first. `song(repeats)` writes the piece
that many times in a row; the renderer plays it more than once so that the tails ringing out of
the end are in the loop's start, exactly as they are when the track wraps around.
"""

import struct

TICKS = 480            # per quarter note
TEMPO_US = 600_000     # microseconds per quarter note: 100 beats a minute
BEATS_PER_BAR = 4

# Chord symbols: root pitch class (C = 0) and the intervals above it.
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10)}
ROOTS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "Bb": 10}

# Bar by bar, each bar one chord or two (half a bar each).
HARMONY = {
    "A": ["F", "Dm", "Bb", "C", "F", "Am", "Bb C", "F"],
    "B": ["Bb", "C", "Am", "Dm", "Gm", "C7", "F Bb", "C"],
    "A2": ["F", "Dm", "Bb", "C", "F", "Am", "Bb C", "F"],
    "C": ["Dm", "Bb", "Gm", "C", "Dm", "Bb", "Gm C", "C7"],
}

# Melodies as (note, beats); None is a rest. Note names with octave, sharps never needed.
MELODY = {
    "A": [
        ("C5", 1), ("A4", .5), ("C5", .5), ("F5", 1.5), ("E5", .5),
        ("D5", 1), ("C5", .5), ("A4", .5), ("D5", 2),
        ("Bb4", 1), ("D5", .5), ("F5", .5), ("D5", 1), ("C5", 1),
        ("C5", 1.5), ("Bb4", .5), ("G4", 1), ("C5", 1),
        ("A4", 1), ("C5", .5), ("F5", .5), ("A5", 1.5), ("G5", .5),
        ("E5", 1), ("C5", .5), ("E5", .5), ("A5", 2),
        ("F5", 1), ("D5", .5), ("Bb4", .5), ("E5", 1), ("G5", 1),
        ("F5", 3), (None, 1),
    ],
    "B": [
        ("Bb4", .5), ("D5", .5), ("F5", 1), ("D5", 1), ("C5", 1),
        ("C5", .5), ("E5", .5), ("G5", 1), ("E5", 1), ("D5", 1),
        ("C5", .5), ("E5", .5), ("A5", 1), ("G5", .5), ("E5", .5), ("C5", 1),
        ("D5", 1.5), ("E5", .5), ("F5", 1), ("A5", 1),
        ("G5", 1), ("F5", .5), ("D5", .5), ("Bb4", 1), ("D5", 1),
        ("C5", 1), ("E5", 1), ("G5", 1), ("Bb5", 1),
        ("A5", 1), ("F5", 1), ("D5", 1), ("F5", 1),
        ("E5", 2), ("G5", 1), ("E5", .5), ("D5", .5),
    ],
    "C": [
        ("A4", 2), ("D5", 1), ("F5", 1),
        ("F5", 2), ("D5", 1), ("Bb4", 1),
        ("Bb4", 1.5), ("A4", .5), ("G4", 1), ("Bb4", 1),
        ("C5", 3), ("E5", 1),
        ("F5", 1.5), ("E5", .5), ("D5", 1), ("A4", 1),
        ("D5", 1.5), ("C5", .5), ("Bb4", 1), ("F5", 1),
        ("D5", 1), ("Bb4", 1), ("C5", 1), ("E5", 1),
        ("G5", 1.5), ("F5", .5), ("E5", 1), ("Bb4", 1),
    ],
}
# The theme's return ends differently: it hands over to the bridge.
MELODY["A2"] = MELODY["A"][:-2] + [("F5", 2), ("C5", 1), ("A4", 1)]

FORM = ["A", "B", "A2", "C"]

# General MIDI programs and the channel of each part.
FLUTE, CLARINET, HARP, BASS, STRINGS, GLOCKENSPIEL = 73, 71, 46, 32, 49, 9
MELODY_CH, ARP_CH, BASS_CH, PAD_CH, BELL_CH = 0, 1, 2, 3, 4

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11, "Bb": 10, "Eb": 3}


def pitch(name):
    """'Bb4' -> 70 (middle C is C4 = 60)."""
    letters, octave = name[:-1], int(name[-1])
    return 12 * (octave + 1) + NOTE_NAMES[letters]


def chord_tones(symbol):
    root = next(r for r in sorted(ROOTS, key=len, reverse=True) if symbol.startswith(r))
    quality = symbol[len(root):]
    return ROOTS[root], QUALITIES[quality]


def bar_chords(symbols):
    """The chords of one bar with the beats each lasts."""
    parts = symbols.split()
    beats = BEATS_PER_BAR / len(parts)
    return [(chord_tones(p), beats) for p in parts]


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes): note-offs sort before note-ons at one tick

    def note(self, ch, start_beats, beats, key, velocity):
        on = round(start_beats * TICKS)
        off = round((start_beats + beats) * TICKS)
        self.events.append((on, 1, bytes([0x90 | ch, key, velocity])))
        self.events.append((off, 0, bytes([0x80 | ch, key, 0])))

    def program(self, ch, program, tick=0):
        self.events.append((tick, -1, bytes([0xC0 | ch, program])))

    def control(self, ch, number, value, tick=0):
        self.events.append((tick, -1, bytes([0xB0 | ch, number, value])))

    def chunk(self, meta=b""):
        out, now = bytearray(meta), 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            out += vlq(tick - now) + data
            now = tick
        out += vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def voiced(root, intervals, low, high):
    """Every chord tone between low and high, bottom up."""
    return [k for k in range(low, high + 1) if (k - root) % 12 in [i % 12 for i in intervals]]


def write_section(t, name, start, melody_ch_program):
    bar0 = start
    # The melody, a little louder on the beat.
    beat = 0.0
    for note, beats in MELODY[name]:
        if note is not None:
            accent = 8 if abs(beat - round(beat)) < 1e-9 and round(beat) % 2 == 0 else 0
            length = beats * 0.92
            t.note(MELODY_CH, bar0 + beat, length, pitch(note), 78 + accent)
            if name == "A2":
                t.note(BELL_CH, bar0 + beat, min(length, 1.0), pitch(note) + 12, 42)
        beat += beats
    assert abs(beat - 8 * BEATS_PER_BAR) < 1e-9, f"section {name} has {beat} beats"

    for i, symbols in enumerate(HARMONY[name]):
        at = bar0 + i * BEATS_PER_BAR
        for (root, intervals), beats in bar_chords(symbols):
            # Harp: eighth notes up and down the chord.
            tones = voiced(root, intervals, 53, 74)
            pattern = [0, 1, 2, 3, 4, 3, 2, 1]
            for k in range(int(beats * 2)):
                key = tones[pattern[k % len(pattern)] % len(tones)]
                t.note(ARP_CH, at + k * 0.5, 0.5, key, 52 if k % 2 == 0 else 44)
            # Bass: the root, then the fifth on the off beat, then the root again.
            bass_root = 36 + (root - 36) % 12
            fifth = bass_root + 7
            if beats == 4:
                t.note(BASS_CH, at, 1.5, bass_root, 80)
                t.note(BASS_CH, at + 1.5, 0.5, fifth, 64)
                t.note(BASS_CH, at + 2, 1.5, bass_root, 72)
                t.note(BASS_CH, at + 3.5, 0.5, fifth - 12 if fifth > 47 else fifth, 60)
            else:
                t.note(BASS_CH, at, 1.5, bass_root, 78)
                t.note(BASS_CH, at + 1.5, 0.5, fifth, 60)
            # Strings hold the chord in the answer and the bridge.
            if name in ("B", "C"):
                for key in voiced(root, intervals, 55, 67)[:3]:
                    t.note(PAD_CH, at, beats * 0.98, key, 40)
            at += beats
    # The lead changes colour with the section.
    t.program(MELODY_CH, melody_ch_program, round(bar0 * TICKS))


def song(repeats=1):
    """The whole piece `repeats` times in a row, as the bytes of a type 0 MIDI file."""
    t = Track()
    for ch, program in ((ARP_CH, HARP), (BASS_CH, BASS), (PAD_CH, STRINGS), (BELL_CH, GLOCKENSPIEL)):
        t.program(ch, program)
    # Mix: pan and level per part (controller 10 pan, 7 volume), reverb send (91) left to the
    # renderer, which adds its own room.
    for ch, pan, volume in ((MELODY_CH, 70, 110), (ARP_CH, 44, 96), (BASS_CH, 64, 100), (PAD_CH, 84, 78),
                            (BELL_CH, 90, 70)):
        t.control(ch, 10, pan)
        t.control(ch, 7, volume)
        t.control(ch, 91, 0)
        t.control(ch, 93, 0)
    beats = 0
    for _ in range(repeats):
        for name in FORM:
            write_section(t, name, beats, CLARINET if name == "B" else FLUTE)
            beats += 8 * BEATS_PER_BAR
    meta = vlq(0) + b"\xff\x51\x03" + TEMPO_US.to_bytes(3, "big")
    meta += vlq(0) + b"\xff\x58\x04" + bytes([4, 2, 24, 8])
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS)
    return header + t.chunk(meta)


def seconds(repeats=1):
    return repeats * len(FORM) * 8 * BEATS_PER_BAR * TEMPO_US / 1e6


if __name__ == "__main__":
    import sys
    with open(sys.argv[1], "wb") as f:
        f.write(song(int(sys.argv[2]) if len(sys.argv) > 2 else 1))
