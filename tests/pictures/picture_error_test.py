#!/usr/bin/env python3
"""velvet-picture-error measures what the picture check relies on: the PSNR of two pictures over
their premultiplied pixels, "lossless" only for equal pixels, and --check failing a picture that
is too far from its drawing, of another size, or missing.

  picture_error_test.py PROGRAM
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

PROGRAM = None


def write_png(path, w, h, pixels):
    """pixels: a list of h rows of w (r, g, b, a) tuples; written as 8-bit RGBA."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def flat(w, h, px):
    return [[px] * w for _ in range(h)]


class PictureError(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_tool(self, *args):
        return subprocess.run([PROGRAM] + list(args), capture_output=True, text=True)

    def test_psnr_of_pairs(self):
        grey = flat(4, 4, (100, 100, 100, 255))
        one_off = [row[:] for row in grey]
        one_off[2][1] = (116, 100, 100, 255)  # one channel of 64 off by 16: MSE 4
        clear_a = flat(4, 4, (10, 200, 30, 0))
        clear_b = flat(4, 4, (250, 0, 90, 0))  # other colours under full transparency
        faint = flat(4, 4, (200, 100, 0, 1))
        faint_b = flat(4, 4, (201, 100, 0, 1))  # premultiplied by so little alpha, the same value
        cases = [
            ("grey", grey, "grey2", grey, "lossless"),
            ("grey", grey, "off", one_off, "%.2f" % (10 * math.log10(255 * 255 / 4.0))),
            ("clear_a", clear_a, "clear_b", clear_b, "lossless"),
            ("faint", faint, "faint_b", faint_b, "lossless"),
        ]
        for a, pa, b, pb, want in cases:
            write_png(self.path(a + ".png"), 4, 4, pa)
            write_png(self.path(b + ".png"), 4, 4, pb)
            r = self.run_tool(self.path(a + ".png"), self.path(b + ".png"))
            self.assertEqual((r.returncode, r.stdout.strip()), (0, want), "%s vs %s: %s" % (a, b, r.stderr))

    def test_other_sizes_and_broken_files_are_errors(self):
        write_png(self.path("a.png"), 4, 4, flat(4, 4, (1, 2, 3, 255)))
        write_png(self.path("b.png"), 4, 2, flat(4, 2, (1, 2, 3, 255)))
        with open(self.path("broken.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\nnot really")
        for other in ("b.png", "broken.png", "absent.png"):
            r = self.run_tool(self.path("a.png"), self.path(other))
            self.assertEqual(r.returncode, 2, other)
            self.assertEqual(r.stdout, "", other)

    def test_check_fails_each_picture_that_is_not_faithful(self):
        drawn, out = self.path("drawn"), self.path("out")
        os.makedirs(drawn)
        os.makedirs(out)
        grey = flat(4, 4, (100, 100, 100, 255))
        noisy = [[(100 + (x * 37 + y * 11) % 60, 100, 100, 255) for x in range(4)] for y in range(4)]
        slight = [row[:] for row in grey]
        slight[0][0] = (101, 100, 100, 255)
        for name, d, o in (("same.png", grey, grey), ("slight.png", grey, slight), ("noisy.png", grey, noisy),
                           ("missing.png", grey, None)):
            write_png(os.path.join(drawn, name), 4, 4, d)
            if o is not None:
                write_png(os.path.join(out, name), 4, 4, o)
        write_png(os.path.join(drawn, "smaller.png"), 4, 4, grey)
        write_png(os.path.join(out, "smaller.png"), 2, 2, flat(2, 2, (100, 100, 100, 255)))
        r = self.run_tool("--check", drawn, out, "45")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        failing = sorted(line.split(":")[0] for line in r.stdout.splitlines()[:-1])
        self.assertEqual(failing, ["missing.png", "noisy.png", "smaller.png"], r.stdout)
        self.assertIn("5 pictures: 1 lossless, 1 quantised", r.stdout)
        # Without the bad ones the same folders pass.
        for name in ("missing.png", "noisy.png", "smaller.png"):
            os.remove(os.path.join(drawn, name))
        r = self.run_tool("--check", drawn, out, "45")
        self.assertEqual(r.returncode, 0, r.stdout)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
