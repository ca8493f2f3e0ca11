"""Renders the music track from its score (score.py) into an MP3 that loops without a seam.

    render.py --out FILE.mp3 --soundfont SF2 --fluidsynth EXE --sox EXE --lame EXE --work DIR

The piece is played three times in a row by FluidSynth (dry: its own reverb and chorus carry
modulation whose phase differs from one pass to the next), the room is added by sox, and the
middle pass is cut out to the sample. Its start then already holds the notes ringing out of the
end, exactly as when the track wraps around, and its end runs on into its own start.

MP3 adds a frame of priming at the start and padding at the end. The encoder records both in the
file's LAME tag, and gapless decoders (mpg123, which SDL_mixer uses, and the browsers' decoders)
leave them out. Priming still makes the first decoded samples a little less exact than the rest,
so the encoder is given one frame of the loop's end before its start and one of its start after
its end, and the tag is widened to say those are priming and padding too: what a decoder keeps
is exactly the loop, and its first and last samples come out of fully primed frames.
"""

import argparse
import os
import struct
import subprocess
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import score  # noqa: E402

RATE = 44100
WRAP = 1152  # one MP3 frame


def run(cmd):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit(f"music: {' '.join(cmd)} failed:\n{result.stderr.decode(errors='replace')}")


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getframerate() == RATE, path
        return w.getnchannels(), w.readframes(w.getnframes())


def write_wav(path, channels, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def crc16(data):
    """The CRC-16 the LAME tag carries (polynomial 0x8005, reflected, as in lame's own code)."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def widen_gapless(mp3, extra_start, extra_end):
    """Adds samples to the priming and padding counts of the file's LAME tag (and fixes its CRC)."""
    data = bytearray(mp3)
    start = 0
    if data[:3] == b"ID3":  # an ID3v2 tag first: skip it
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        start = 10 + size
    for marker in (b"Xing", b"Info"):
        at = data.find(marker, start, start + 200)
        if at >= 0:
            break
    else:
        sys.exit("music: the encoder wrote no Xing/Info frame; the loop would not be gapless")
    lame = data.find(b"LAME", at, at + 200)
    if lame < 0:
        sys.exit("music: the encoder wrote no LAME tag; the loop would not be gapless")
    # The tag's priming (12 bits) and padding (12 bits) sit 21 bytes into it; its CRC covers the
    # first 190 bytes of the frame and is its last two bytes.
    crc_at = lame + 34
    if crc_at - start != 190 or struct.unpack(">H", data[crc_at:crc_at + 2])[0] != crc16(data[start:crc_at]):
        sys.exit("music: the LAME tag is not laid out as expected; the loop would not be gapless")
    field = lame + 21
    delay = (data[field] << 4) | (data[field + 1] >> 4)
    padding = ((data[field + 1] & 0x0F) << 8) | data[field + 2]
    delay += extra_start
    padding += extra_end
    if delay > 0xFFF or padding > 0xFFF:
        sys.exit("music: priming or padding too long for the LAME tag")
    data[field] = delay >> 4
    data[field + 1] = ((delay & 0x0F) << 4) | (padding >> 8)
    data[field + 2] = padding & 0xFF
    data[crc_at:crc_at + 2] = struct.pack(">H", crc16(data[start:crc_at]))
    return bytes(data), delay, padding


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--soundfont", required=True)
    ap.add_argument("--fluidsynth", required=True)
    ap.add_argument("--sox", required=True)
    ap.add_argument("--lame", required=True)
    ap.add_argument("--work", required=True)
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    work = lambda name: os.path.join(args.work, name)  # noqa: E731

    passes = 3
    loop = round(score.seconds() * RATE)
    with open(work("song.mid"), "wb") as f:
        f.write(score.song(passes))
    run([args.fluidsynth, "-n", "-i", "-q", "-R", "0", "-C", "0", "-g", "0.5", "-r", str(RATE), "-O", "s16",
         "-T", "wav", "-F", work("dry.wav"), args.soundfont, work("song.mid")])
    # A small warm room, then one gain for the whole take (so every pass keeps the same level).
    run([args.sox, work("dry.wav"), "-b", "16", work("room.wav"), "reverb", "35", "50", "70", "100", "12", "0",
         "gain", "-n", "-1.5"])
    channels, frames = read_wav(work("room.wav"))
    width = 2 * channels
    if len(frames) < width * (2 * loop + WRAP):
        sys.exit("music: the rendering is shorter than the score")
    # The middle pass, with one frame of what comes before and after it.
    take = frames[width * (loop - WRAP):width * (2 * loop + WRAP)]
    write_wav(work("take.wav"), channels, take)
    # 256 kbit/s: the coding noise on either side of the wrap stays far below the music.
    run([args.lame, "--quiet", "--noreplaygain", "-b", "256", work("take.wav"), work("take.mp3")])
    with open(work("take.mp3"), "rb") as f:
        mp3, delay, padding = widen_gapless(f.read(), WRAP, WRAP)
    tmp = args.out + ".part"
    with open(tmp, "wb") as f:
        f.write(mp3)
    os.replace(tmp, args.out)
    print(f"music: {loop / RATE:.1f} s loop of {loop} samples, priming {delay}, padding {padding}: {args.out}")


if __name__ == "__main__":
    main()
