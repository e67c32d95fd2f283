#!/usr/bin/env python3
"""The web stage's check that a lossy picture looks the same as its PNG: what
the eye would see (a shifted, blurred or brightened part; a changed
transparency) fails it, what it cannot (one level of noise, the colour under
fully transparent pixels) passes. Skipped (77) without the web build's
Python packages."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web"))
try:
    import numpy
    import stage
except ImportError as missing:
    print(f"skipped: {missing} (scripts/setup web installs it)")
    sys.exit(77)


def picture():
    """A 64 x 64 cut-out: a striped disc with a soft edge on transparency."""
    y, x = numpy.mgrid[0:64, 0:64].astype(numpy.float64)
    distance = numpy.hypot(x - 32, y - 32)
    pixels = numpy.zeros((64, 64, 4))
    pixels[..., 0] = 200 * ((x // 4) % 2) + 30
    pixels[..., 1] = 120 + y
    pixels[..., 2] = 60
    pixels[..., 3] = numpy.clip((28 - distance) * 64, 0, 255)
    return pixels


def blurred(pixels):
    out = pixels.copy()
    out[..., :3] = sum(numpy.roll(pixels[..., :3], s, axis=1) for s in (-2, -1, 0, 1, 2)) / 5
    return out


def noised(pixels):
    out = pixels.copy()
    checker = (numpy.indices(pixels.shape[:2]).sum(0) % 2)[..., None]
    out[..., :3] += numpy.where(checker, 1, -1)
    return out


def recoloured_where_clear(pixels):
    out = pixels.copy()
    out[pixels[..., 3] == 0] = [255, 0, 255, 0]
    return out


def quarter_brightened(pixels):
    out = pixels.copy()
    out[:32, :32, :3] += 24
    return out


def edge_made_hard(pixels):
    out = pixels.copy()
    out[..., 3] = numpy.where(pixels[..., 3] > 127, 255, 0)
    return out


CASES = [
    ("the same pixels", lambda p: p.copy(), True),
    ("one level of noise", noised, True),
    ("another colour under fully transparent pixels", recoloured_where_clear, True),
    ("stripes blurred", blurred, False),
    ("a quarter brightened by 24 levels", quarter_brightened, False),
    ("moved by a pixel", lambda p: numpy.roll(p, 1, axis=1), False),
    ("the soft edge made hard", edge_made_hard, False),
]


class LooksTheSame(unittest.TestCase):
    def test_what_the_eye_sees_fails_and_what_it_cannot_passes(self):
        original = picture()
        for name, make, same in CASES:
            with self.subTest(name):
                decoded = numpy.clip(make(original), 0, 255)
                self.assertEqual(stage.looks_the_same(original, decoded), same)


if __name__ == "__main__":
    unittest.main()
