#!/usr/bin/env python3
"""Makes the default portraits and the two chimes installed beside the program.

    data/Database/Image/male.jpg, female.jpg   120 x 150 neutral silhouettes
    data/Database/Sound/Reminder.wav            a soft three-note chime
    data/Database/Sound/Message.wav             a short two-note chime

Everything is drawn and synthesised here, deterministically; the JPEG files are
encoded by ImageMagick's convert. Run from anywhere:  python3 scripts/make_media.py
"""

import math
import os
import struct
import subprocess
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGE_DIR = os.path.join(ROOT, "data", "Database", "Image")
SOUND_DIR = os.path.join(ROOT, "data", "Database", "Sound")
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"

# --- portraits -------------------------------------------------------------

WIDTH, HEIGHT = 120, 150
SUPER = 4  # samples per pixel along each axis

BACK_TOP = (233, 237, 241)
BACK_BOTTOM = (212, 219, 226)
FIGURE = (154, 165, 177)
HAIR = (124, 135, 148)


def ellipse(cx, cy, rx, ry, below=None, above=None):
    def inside(x, y):
        if below is not None and y < below:
            return False
        if above is not None and y > above:
            return False
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# Each portrait: shapes painted in order, later ones on top.
MALE = [
    (FIGURE, ellipse(60, 166, 52, 62)),          # shoulders
    (FIGURE, rect(50, 76, 70, 112)),             # neck
    (FIGURE, ellipse(60, 62, 24, 28)),           # head
    (HAIR, minus(ellipse(60, 61, 25.5, 29.5, above=66),
                 ellipse(60, 71, 21.5, 27))),     # short hair around the face
]

FEMALE = [
    (HAIR, ellipse(60, 74, 33, 44)),             # long hair behind the head
    (FIGURE, ellipse(60, 168, 46, 60)),          # shoulders
    (FIGURE, rect(51, 78, 69, 114)),             # neck
    (FIGURE, ellipse(60, 64, 22, 27)),           # head
    (HAIR, minus(ellipse(60, 63, 23, 28.5),
                 ellipse(60, 74, 19.5, 26))),     # fringe around the face
]


def render(shapes):
    pixels = bytearray()
    for py in range(HEIGHT):
        t = py / (HEIGHT - 1)
        back = tuple(a + (b - a) * t for a, b in zip(BACK_TOP, BACK_BOTTOM))
        for px in range(WIDTH):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SUPER):
                y = py + (sy + 0.5) / SUPER
                for sx in range(SUPER):
                    x = px + (sx + 0.5) / SUPER
                    colour = back
                    for c, inside in shapes:
                        if inside(x, y):
                            colour = c
                    for i in range(3):
                        acc[i] += colour[i]
            n = SUPER * SUPER
            pixels += bytes(int(round(v / n)) for v in acc)
    return pixels


def write_jpeg(shapes, path):
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "portrait.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT))
            f.write(render(shapes))
        subprocess.run([CONVERT, ppm, "-strip", "-quality", "92", "-sampling-factor", "1x1", path], check=True)


# --- chimes ----------------------------------------------------------------

RATE = 22050


def chime(notes, length, decay, peak=0.55):
    """notes: (start seconds, frequency); bell-like partials with a soft attack."""
    n = int(RATE * length)
    out = [0.0] * n
    partials = ((1.0, 1.0), (2.0, 0.28), (3.0, 0.08))
    for start, freq in notes:
        s0 = int(start * RATE)
        for i in range(s0, n):
            t = (i - s0) / RATE
            env = min(1.0, t / 0.006) * math.exp(-t / decay)
            out[i] += env * sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in partials)
    # Fade the last 50 ms to silence, then scale to the peak.
    fade = int(0.05 * RATE)
    for i in range(n - fade, n):
        out[i] *= (n - i) / fade
    scale = peak / max(abs(v) for v in out)
    return [v * scale for v in out]


def write_wav(samples, path):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples))


def main():
    os.makedirs(IMAGE_DIR, exist_ok=True)
    os.makedirs(SOUND_DIR, exist_ok=True)
    write_jpeg(MALE, os.path.join(IMAGE_DIR, "male.jpg"))
    write_jpeg(FEMALE, os.path.join(IMAGE_DIR, "female.jpg"))
    # E5, G#5, B5 rising, ringing out.
    write_wav(chime([(0.0, 659.26), (0.16, 830.61), (0.32, 987.77)], 1.6, 0.45),
              os.path.join(SOUND_DIR, "Reminder.wav"))
    # A5 then E6, short.
    write_wav(chime([(0.0, 880.0), (0.11, 1318.51)], 0.7, 0.18),
              os.path.join(SOUND_DIR, "Message.wav"))


if __name__ == "__main__":
    main()
