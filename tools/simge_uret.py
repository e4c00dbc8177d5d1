#!/usr/bin/python3
"""Draws the icon set: pages/simge/<key>.ico (16..256 px) and <key>.png (96 px).

Run with Debian's python3 and python3-pil:  /usr/bin/python3 tools/simge_uret.py
`--sayfa FILE` also writes a contact sheet of every icon for eyeballing.

Every glyph is drawn three ways: hand-placed pixels at 16 px, a simple
version on a whole-unit grid for 24 and 32 px (edges land on pixel
boundaries and stay sharp) and a detailed version for 48 px and up. Shapes are rasterised here by sampling
pixel centres on a supersampled canvas, then box-filtered down; the output
is the same bytes on every run.
"""
import io
import math
import struct
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw

KOK = Path(__file__).resolve().parent.parent
HEDEF = KOK / "pages" / "simge"

ICO_BOYUTLARI = (16, 24, 32, 48, 64, 128, 256)
PNG_BOYUTU = 96

ZEMIN = (0x0B, 0x11, 0x20)
ZEMIN_UST = (0x16, 0x20, 0x3A)   # top of the tile's gentle gradient (large sizes)
KENAR = (0x2A, 0x36, 0x55)       # hairline around the tile, keeps it apart from dark taskbars
KIRMIZI = (0xE1, 0x1D, 0x2E)
KIRMIZI_KOYU = (0xA8, 0x12, 0x20)
ACIK = (0xE6, 0xEB, 0xF5)
ACIK_GOLGE = (0xB4, 0xBE, 0xD3)
ORTA = (0x7C, 0x8A, 0xA8)


# --- masks ---------------------------------------------------------------

class Maske:
    """A 1-bit-ish coverage mask on the supersampled canvas; | & - combine."""

    def __init__(self, img):
        self.img = img

    def __or__(self, o):
        return Maske(ImageChops.lighter(self.img, o.img))

    def __and__(self, o):
        return Maske(ImageChops.darker(self.img, o.img))

    def __sub__(self, o):
        return Maske(ImageChops.subtract(self.img, o.img))


class Tuval:
    """Supersampled drawing surface addressed in a 16-unit design grid."""

    def __init__(self, boyut, ss, izgara=False):
        self.boyut = boyut
        self.ss = ss
        self.n = boyut * ss
        self.k = self.n / 16.0
        self.izgara = izgara  # snap every coordinate to whole output pixels
        self.img = Image.new("RGBA", (self.n, self.n), (0, 0, 0, 0))
        self.zemin_img = None

    # coordinate mapping
    def p(self, v):
        if self.izgara:
            return math.floor(v * self.boyut / 16.0 + 0.5) * self.ss
        return v * self.k

    def u(self, v):
        """A length (stroke width, radius) in canvas pixels."""
        if self.izgara:
            return max(1, math.floor(v * self.boyut / 16.0 + 0.5)) * self.ss
        return v * self.k

    def bos(self):
        return Maske(Image.new("L", (self.n, self.n), 0))

    # rasterisers: fill pixels whose centre lies inside (even-odd rule)
    def _konturlar(self, konturlar):
        m = Image.new("L", (self.n, self.n), 0)
        d = ImageDraw.Draw(m)
        kenarlar = []
        ymin, ymax = self.n, 0
        for k in konturlar:
            for i in range(len(k)):
                x0, y0 = k[i]
                x1, y1 = k[(i + 1) % len(k)]
                if y0 != y1:
                    kenarlar.append((x0, y0, x1, y1))
                ymin = min(ymin, y0)
                ymax = max(ymax, y0)
        for j in range(max(0, math.floor(ymin)), min(self.n, math.ceil(ymax) + 1)):
            yc = j + 0.5
            xs = []
            for x0, y0, x1, y1 in kenarlar:
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                i0 = max(0, math.ceil(a - 0.5))
                i1 = min(self.n, math.ceil(b - 0.5)) - 1
                if i1 >= i0:
                    d.line([(i0, j), (i1, j)], fill=255)
        return Maske(m)

    def cokgen(self, *konturlar):
        """Polygon(s) in design units; several contours use the even-odd rule."""
        return self._konturlar([[(self.p(x), self.p(y)) for x, y in k] for k in konturlar])

    def dortgen(self, x0, y0, x1, y1, r=0):
        X0, Y0, X1, Y1 = self.p(x0), self.p(y0), self.p(x1), self.p(y1)
        if r <= 0:
            return self._konturlar([[(X0, Y0), (X1, Y0), (X1, Y1), (X0, Y1)]])
        R = min(self.u(r), (X1 - X0) / 2, (Y1 - Y0) / 2)
        pts = []
        for cx, cy, a0 in ((X1 - R, Y0 + R, -90), (X1 - R, Y1 - R, 0),
                           (X0 + R, Y1 - R, 90), (X0 + R, Y0 + R, 180)):
            for s in range(13):
                a = math.radians(a0 + s * 7.5)
                pts.append((cx + R * math.cos(a), cy + R * math.sin(a)))
        return self._konturlar([pts])

    def elips(self, cx, cy, rx, ry=None):
        if ry is None:
            ry = rx
        if self.izgara:
            # snap the bounding box, not the centre, so small discs stay symmetric
            X0, X1 = self.p(cx - rx), self.p(cx + rx)
            Y0, Y1 = self.p(cy - ry), self.p(cy + ry)
            CX, CY, RX, RY = (X0 + X1) / 2, (Y0 + Y1) / 2, (X1 - X0) / 2, (Y1 - Y0) / 2
        else:
            CX, CY, RX, RY = self.p(cx), self.p(cy), rx * self.k, ry * self.k
        m = Image.new("L", (self.n, self.n), 0)
        d = ImageDraw.Draw(m)
        if RX <= 0 or RY <= 0:
            return Maske(m)
        for j in range(max(0, math.floor(CY - RY)), min(self.n, math.ceil(CY + RY) + 1)):
            t = (j + 0.5 - CY) / RY
            if abs(t) >= 1:
                continue
            h = RX * math.sqrt(1 - t * t)
            i0 = max(0, math.ceil(CX - h - 0.5))
            i1 = min(self.n, math.ceil(CX + h - 0.5)) - 1
            if i1 >= i0:
                d.line([(i0, j), (i1, j)], fill=255)
        return Maske(m)

    def cizgi(self, noktalar, w, uc="yuvarlak"):
        """A stroked polyline of width w; round or butt ('kesik') ends, round joins."""
        pts = [(self.p(x), self.p(y)) for x, y in noktalar]
        h = self.u(w) / 2
        sonuc = self.bos()
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            dx, dy = x1 - x0, y1 - y0
            L = math.hypot(dx, dy)
            if L == 0:
                continue
            nx, ny = -dy / L * h, dx / L * h
            sonuc = sonuc | self._konturlar([[(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                                              (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]])
        disk_noktalari = pts if uc == "yuvarlak" else pts[1:-1]
        for x, y in disk_noktalari:
            sonuc = sonuc | self._disk_px(x, y, h)
        return sonuc

    def _disk_px(self, X, Y, R):
        m = Image.new("L", (self.n, self.n), 0)
        d = ImageDraw.Draw(m)
        for j in range(max(0, math.floor(Y - R)), min(self.n, math.ceil(Y + R) + 1)):
            t = (j + 0.5 - Y) / R
            if abs(t) >= 1:
                continue
            hh = R * math.sqrt(1 - t * t)
            i0 = max(0, math.ceil(X - hh - 0.5))
            i1 = min(self.n, math.ceil(X + hh - 0.5)) - 1
            if i1 >= i0:
                d.line([(i0, j), (i1, j)], fill=255)
        return Maske(m)

    def halka(self, cx, cy, r, w):
        return self.elips(cx, cy, r) - self.elips(cx, cy, r - w)

    # painting
    def boya(self, maske, renk):
        self.img.paste(renk + (255,), (0, 0), maske.img)

    def oy(self, maske):
        """Cuts back to the tile under the glyph (gaps and outlines)."""
        self.img.paste(self.zemin_img, (0, 0), maske.img)

    def sonuc(self):
        if self.ss == 1:
            return self.img
        img = self.img.convert("RGBa").reduce(self.ss).convert("RGBA")
        bos = Image.new("RGBA", img.size, (0, 0, 0, 0))
        return Image.composite(img, bos, img.getchannel("A").point(lambda v: 255 if v else 0))


def karo(t, buyuk):
    """The rounded-square tile inside a hairline; gentle gradient at large sizes."""
    R = 3.0 * t.k
    kalinlik = max(1, t.boyut // 128) * t.ss
    dis = t._konturlar([_yuvarlak_kare(t.n, 0, R)])
    ic = t._konturlar([_yuvarlak_kare(t.n, kalinlik, R - kalinlik)])
    zem = Image.new("RGBA", (t.n, t.n), ZEMIN + (255,))
    if buyuk:
        dz = ImageDraw.Draw(zem)
        for j in range(t.n):
            f = (j / (t.n - 1)) ** 2
            c = tuple(round(a + (b - a) * f) for a, b in zip(ZEMIN_UST, ZEMIN))
            dz.line([(0, j), (t.n - 1, j)], fill=c + (255,))
    t.img.paste(KENAR + (255,), (0, 0), dis.img)
    t.img.paste(zem, (0, 0), ic.img)
    t.zemin_img = zem


def _yuvarlak_kare(n, kenar, R):
    pts = []
    X0, Y0, X1, Y1 = kenar, kenar, n - kenar, n - kenar
    for cx, cy, a0 in ((X1 - R, Y0 + R, -90), (X1 - R, Y1 - R, 0),
                       (X0 + R, Y1 - R, 90), (X0 + R, Y0 + R, 180)):
        for s in range(13):
            a = math.radians(a0 + s * 7.5)
            pts.append((cx + R * math.cos(a), cy + R * math.sin(a)))
    return pts


# --- glyphs --------------------------------------------------------------
# 16 px: hand-placed pixels, so nothing is blurred at the size the taskbar
# and title bar use ('#' light, 'r' red, 'o' slate, 'g' light shade, 'k' dark
# red, '+', 'R' and 'p' half-tone edges, '.' tile).

PIKSEL = {
    "zedefter": """
................
................
...rr########...
...rr########...
...rr########...
...rr##....##...
...rr########...
...rr##....##...
...rr########...
...rr##....##...
...rr########...
...rr########...
...rr...........
...rr########...
................
................""",
    "zetezgah": """
................
......rrrr......
......rrrr......
...##########...
...#........#...
...#........#...
...#........#...
...##########...
...#..#..#..#...
...##########...
...#..#..#..#...
...##########...
...#..#..#rr#...
...##########...
................
................""",
    "zeteklif": """
................
...######.......
...######o......
...######oo.....
...##########...
...##......##...
...##########...
...##....####...
...########rr...
...#######rr##..
...##rr##rr###..
...###rrrr####..
...####rr#####..
...###########..
...###########..
................""",
    "zebilanco": """
................
................
.......rr.......
.......rr.......
..############..
...#...##...#...
..#.#..##..#.#..
.#...#.##.#...#.
.#####.##.#####.
..###..##..###..
.......##.......
.......##.......
.....######.....
....########....
................
................""",
    "zearac": """
................
................
................
.....######.....
....#......#....
....#......#....
...#........#...
..############..
.##############.
.#rr##....##rr#.
.##############.
.##############.
.###........###.
.###........###.
................
................""",
    "zedepo": """
................
................
......RrrR......
....RrrrrrrR....
..RrrrrRRrrrrR..
.rrrrR+##+Rrrrr.
.rrR+######+Rrr.
...##########...
...##########...
...##......##...
...##oooooo##...
...##......##...
...##oooooo##...
...##......##...
................
................""",
    "zepazar": """
................
................
......####......
.....#....#.....
.....#....#.....
...kkkkkkkkkk...
...rr#rrrr#rr...
...rrrrrrrrrr...
...rrrrrrrrrr...
..rrrrrrrrrrrr..
..rrrrrrrrrrrr..
..rrrrrrrrrrrr..
..rrrrrrrrrrrr..
..Rrrrrrrrrrrr..
................
................""",
    "zekadro": """
................
................
.........poop...
....+##+.oooo...
....####.oooo...
....####.poop...
....+##+........
..........pooop.
...+#..#+.ooooo.
..+##rr##+.oooo.
..###rr###.oooo.
..###RR###.oooo.
..########.oooo.
..########......
................
................""",
    "zekopuk": """
................
................
.....++....###..
.....##...#...#.
....+##+..#...#.
....####..#...#.
...+####+..###..
...######.......
..+######+......
..########......
..########.RrrR.
..########.rrrr.
..+######+.rrrr.
...+####+..RrrR.
................
................""",
    "zeders": """
................
................
.......##.......
.....######.....
...##########...
.##############.
...##########.r.
.....######...r.
....g..##..g..r.
....gg....gg.rr.
....gggggggg.rr.
.....gggggg..rr.
................
................
................
................""",
    "zenira": """
................
................
...##########...
...##########...
..........rrr...
.........rrr....
........rrr.....
.......rrr......
......rrr.......
.....rrr........
....rrr.........
...rrr..........
...##########...
...##########...
................
................""",
    "zeraf": """
................
................
..######+.......
..#######+......
..##RrrR##+.....
..##r..r###+....
..##r..r####+...
..##RrrR#####+..
..############..
..+##########+..
...+########+...
....+######+....
.....+####+.....
......+##+......
................
................""",
    "zegor": """
................
................
................
..#.##.#.#.###..
..#.##.#.#.###..
..#.##.#.#.###..
................
.rrrrrrrrrrrrrr.
.rrrrrrrrrrrrrr.
................
..#.##.#.#.###..
..#.##.#.#.###..
..#.##.#.#.###..
................
................
................""",
}

def _karisim(a, b, f):
    return tuple(round(x + (y - x) * f) for x, y in zip(a, b))


PIKSEL_RENK = {
    "#": ACIK, "r": KIRMIZI, "o": ORTA, "g": ACIK_GOLGE, "k": KIRMIZI_KOYU,
    "+": _karisim(ZEMIN, ACIK, 0.45), "R": _karisim(ZEMIN, KIRMIZI, 0.5),
    "p": _karisim(ZEMIN, ORTA, 0.5),
}


def pikselle(t, anahtar):
    satirlar = PIKSEL[anahtar].strip("\n").split("\n")
    assert len(satirlar) == 16 and all(len(s) == 16 for s in satirlar), anahtar
    d = ImageDraw.Draw(t.img)
    for y, satir in enumerate(satirlar):
        for x, c in enumerate(satir):
            if c in PIKSEL_RENK:
                d.rectangle([x * t.ss, y * t.ss, (x + 1) * t.ss - 1, (y + 1) * t.ss - 1],
                            fill=PIKSEL_RENK[c] + (255,))


def damla(t, cx, cy, r, uc_y):
    """A drop: a disc with a point straight above it."""
    d = cy - uc_y
    a = math.acos(r / d)
    pts = [(cx, uc_y)]
    for s in range(41):
        aci = -math.pi / 2 + a + s * (2 * math.pi - 2 * a) / 40
        pts.append((cx + r * math.cos(aci), cy + r * math.sin(aci)))
    return t.cokgen(pts)


def yuvarla_cokgen(t, pts, r):
    """A polygon with corners rounded by r (it grows by r)."""
    return t.cokgen(pts) | t.cizgi(pts + [pts[0]], 2 * r)


# Each takes (t, buyuk): buyuk=False is the simple version on whole units
# (24 and 32 px), buyuk=True the detailed one (48 px and up).

def g_zedefter(t, buyuk):
    if not buyuk:
        t.boya(t.dortgen(4, 2, 13, 14), ACIK)
        t.boya(t.dortgen(3, 2, 5, 14), KIRMIZI)
        t.oy(t.dortgen(7, 5, 11, 6) | t.dortgen(7, 7, 11, 8) | t.dortgen(7, 9, 11, 10))
        t.oy(t.dortgen(5, 12, 13, 13))
        return
    t.boya(t.dortgen(4.4, 12.0, 12.6, 14.0, 0.4), ACIK_GOLGE)
    t.oy(t.dortgen(5, 12.8, 12.6, 13.1) | t.dortgen(5, 13.5, 12.6, 13.75))
    t.boya(t.dortgen(4.4, 1.8, 12.8, 12.3, 0.6), ACIK)
    t.boya(t.dortgen(3.2, 1.8, 5.2, 14.0, 0.6) | t.dortgen(4.4, 1.8, 5.4, 14.0), KIRMIZI)
    t.boya(t.dortgen(5.2, 1.8, 5.6, 12.3), ACIK_GOLGE)
    cizgiler = t.bos()
    for y in (4.2, 6.0, 7.8, 9.6):
        cizgiler = cizgiler | t.dortgen(7.0, y, 8.8, y + 0.55, 0.2) | t.dortgen(9.5, y, 11.2, y + 0.55, 0.2)
    t.oy(cizgiler)
    t.boya(t.cokgen([(9.8, 12.3), (11.2, 12.3), (11.2, 15.2), (10.5, 14.5), (9.8, 15.2)]), KIRMIZI)


def g_zetezgah(t, buyuk):
    if not buyuk:
        t.boya(t.dortgen(6, 1, 10, 4), KIRMIZI)
        t.oy(t.dortgen(4, 3, 12, 4))
        t.boya(t.dortgen(3, 4, 13, 15, 1), ACIK)
        t.oy(t.dortgen(4, 5, 12, 8))
        for y in (9, 11, 13):
            for x in (4, 7, 10):
                t.oy(t.dortgen(x, y, x + 2, y + 1))
        t.boya(t.dortgen(10, 13, 12, 14), KIRMIZI)
        return
    t.boya(t.dortgen(5.6, 1.0, 10.4, 5.0, 0.4), KIRMIZI)
    t.boya(t.dortgen(5.6, 1.9, 10.4, 2.6), KIRMIZI_KOYU)
    t.boya(t.dortgen(3.6, 3.6, 12.4, 14.8, 1.3), ACIK)
    t.oy(t.dortgen(5.2, 3.6, 10.8, 4.1))
    t.oy(t.dortgen(5.0, 5.0, 11.0, 8.4, 0.5))
    t.boya(t.dortgen(8.0, 6.9, 10.2, 7.6, 0.2), ORTA)
    t.boya(t.dortgen(5.8, 5.8, 7.2, 6.3, 0.2), KIRMIZI)
    for j, y in enumerate((9.3, 11.0, 12.7)):
        for i, x in enumerate((5.0, 7.3, 9.6)):
            m = t.dortgen(x, y, x + 1.4, y + 1.05, 0.3)
            if i == 2 and j == 2:
                t.boya(m, KIRMIZI)
            else:
                t.oy(m)


def g_zeteklif(t, buyuk):
    if not buyuk:
        t.boya(t.cokgen([(3, 1), (9, 1), (12, 4), (12, 15), (3, 15)]), ACIK)
        t.oy(t.cokgen([(9, 1), (9, 4), (12, 4)]))
        t.boya(t.cokgen([(9, 1), (9, 4), (12, 4)]) - t.cokgen([(9, 1), (12, 1), (12, 4)]), ORTA)
        t.oy(t.dortgen(5, 6, 10, 7) | t.dortgen(5, 8, 9, 9))
        t.oy(t.elips(11.5, 11.5, 4.5))
        t.boya(t.elips(11.5, 11.5, 3.5), KIRMIZI)
        t.boya(t.cizgi([(9.6, 11.6), (11, 13), (13.4, 10.4)], 1.2), ACIK)
        return
    kagit = [(3.2, 1.4), (9.0, 1.4), (12.4, 4.8), (12.4, 14.6), (3.2, 14.6)]
    t.boya(yuvarla_cokgen(t, kagit, 0.3), ACIK)
    t.oy(t.cokgen([(9.0, 0.9), (13.0, 0.9), (13.0, 4.8)]))
    t.boya(yuvarla_cokgen(t, [(9.0, 1.4), (9.0, 4.8), (12.4, 4.8)], 0.3), ACIK_GOLGE)
    t.oy(t.dortgen(5.0, 6.2, 10.6, 6.9, 0.3) | t.dortgen(5.0, 8.0, 9.8, 8.7, 0.3)
         | t.dortgen(5.0, 9.8, 7.6, 10.5, 0.3))
    t.oy(t.elips(11.6, 11.8, 4.1))
    t.boya(t.elips(11.6, 11.8, 3.3), KIRMIZI)
    t.boya(t.cizgi([(10.0, 11.9), (11.2, 13.1), (13.3, 10.8)], 0.85), ACIK)


def g_zebilanco(t, buyuk):
    if not buyuk:
        t.boya(t.dortgen(7, 3, 9, 13) | t.dortgen(3, 4, 13, 5) | t.dortgen(5, 13, 11, 14), ACIK)
        for cx in (4, 12):
            t.boya(t.cizgi([(cx - 1.5, 9), (cx, 5), (cx + 1.5, 9)], 0.75, "kesik"), ACIK)
            t.boya(t.elips(cx, 9, 2.5, 2.5) & t.dortgen(cx - 3, 9, cx + 3, 12), ACIK)
        t.boya(t.elips(8, 3.5, 1.5), KIRMIZI)
        return
    t.boya(t.dortgen(7.4, 3.4, 8.6, 13.2), ACIK)
    t.boya(t.cokgen([(5.6, 12.6), (10.4, 12.6), (11.4, 14.4), (4.6, 14.4)]), ACIK)
    t.boya(t.dortgen(2.2, 3.7, 13.8, 4.7, 0.5), ACIK)
    for cx in (3.6, 12.4):
        t.boya(t.cizgi([(cx - 2.0, 9.2), (cx, 4.4), (cx + 2.0, 9.2)], 0.35), ACIK)
        t.boya(t.elips(cx, 9.2, 2.5, 2.3) & t.dortgen(cx - 3, 9.2, cx + 3, 12), ACIK)
    t.oy(t.elips(8, 3.6, 1.9))
    t.boya(t.elips(8, 3.6, 1.3), KIRMIZI)


def g_zekadro(t, buyuk):
    if not buyuk:
        for cx in (4, 12):
            t.boya(t.elips(cx, 5.5, 1.5), ORTA)
            t.boya(t.elips(cx, 12, 3, 4) & t.dortgen(0, 8, 16, 13), ORTA)
        on = t.elips(8, 5.5, 2.5) | (t.elips(8, 14, 4.5, 5) & t.dortgen(0, 9, 16, 14))
        t.oy(t.elips(8, 5.5, 3.5) | (t.elips(8, 14, 5.5, 6) & t.dortgen(0, 8, 16, 14)))
        t.boya(on, ACIK)
        t.boya(t.cokgen([(7, 9), (9, 9), (8, 12)]), KIRMIZI)
        return
    for cx in (3.7, 12.3):
        t.boya(t.elips(cx, 5.9, 1.8), ORTA)
        t.boya(t.elips(cx, 12.8, 3.1, 4.4) & t.dortgen(0, 0, 16, 13.4), ORTA)
    golge = t.elips(8, 5.2, 3.2) | (t.elips(8, 14.6, 5.4, 6.2) & t.dortgen(0, 0, 16, 14.2))
    t.oy(golge)
    t.boya(t.elips(8, 5.2, 2.5) | (t.elips(8, 14.6, 4.7, 5.5) & t.dortgen(0, 0, 16, 14.2)), ACIK)
    t.oy(t.cokgen([(6.5, 9.1), (9.5, 9.1), (8, 10.9)]))
    t.boya(t.cokgen([(7.45, 9.5), (8.55, 9.5), (8.3, 10.5), (7.7, 10.5)]), KIRMIZI)
    t.boya(t.cokgen([(7.7, 10.5), (8.3, 10.5), (8.75, 12.9), (8, 13.7), (7.25, 12.9)]), KIRMIZI)


def g_zearac(t, buyuk):
    if not buyuk:
        t.boya(t.cokgen([(5, 3), (11, 3), (13, 7), (3, 7)]), ACIK)
        t.oy(t.cokgen([(6, 4), (10, 4), (11, 7), (5, 7)]))
        t.boya(t.dortgen(2, 7, 14, 12, 1), ACIK)
        t.boya(t.dortgen(3, 12, 5, 14) | t.dortgen(11, 12, 13, 14), ACIK)
        t.boya(t.dortgen(3, 9, 5, 10) | t.dortgen(11, 9, 13, 10), KIRMIZI)
        t.oy(t.dortgen(6, 9, 10, 10))
        return
    t.boya(t.dortgen(2.6, 11.6, 5.0, 14.2, 0.5) | t.dortgen(11.0, 11.6, 13.4, 14.2, 0.5), ACIK_GOLGE)
    t.boya(yuvarla_cokgen(t, [(5.0, 3.2), (11.0, 3.2), (12.6, 7.4), (3.4, 7.4)], 0.4), ACIK)
    t.oy(yuvarla_cokgen(t, [(5.9, 4.3), (10.1, 4.3), (11.2, 7.0), (4.8, 7.0)], 0.2))
    t.boya(t.dortgen(1.6, 7.0, 14.4, 12.4, 1.3), ACIK)
    t.boya(t.dortgen(2.5, 8.3, 5.3, 9.9, 0.4) | t.dortgen(10.7, 8.3, 13.5, 9.9, 0.4), KIRMIZI)
    t.oy(t.dortgen(6.2, 9.3, 9.8, 11.0, 0.3))
    t.boya(t.dortgen(6.7, 9.8, 9.3, 10.5), ORTA)
    t.oy(t.dortgen(2.4, 11.3, 13.6, 11.6))


def g_zedepo(t, buyuk):
    if not buyuk:
        t.boya(t.cokgen([(1, 7), (8, 2), (15, 7), (15, 8), (8, 4), (1, 8)]), KIRMIZI)
        t.boya(t.cokgen([(3, 7), (8, 5), (13, 7), (13, 14), (3, 14)]), ACIK)
        t.oy(t.dortgen(5, 9, 11, 14))
        t.boya(t.dortgen(5, 10, 11, 11) | t.dortgen(5, 12, 11, 13), ORTA)
        return
    t.boya(t.cizgi([(1.3, 7.2), (8, 2.8), (14.7, 7.2)], 1.5), KIRMIZI)
    t.boya(t.cokgen([(2.8, 7.6), (8, 4.4), (13.2, 7.6), (13.2, 14.2), (2.8, 14.2)]), ACIK)
    t.oy(t.dortgen(4.8, 8.8, 11.2, 14.2))
    for y in (9.4, 10.7, 12.0, 13.3):
        t.boya(t.dortgen(5.3, y, 10.7, y + 0.75), ORTA)


def g_zepazar(t, buyuk):
    if not buyuk:
        t.boya(t.halka(8, 6, 3, 1) & t.dortgen(0, 0, 16, 6), ACIK)
        t.boya(t.dortgen(3, 6, 13, 14, 1), KIRMIZI)
        t.boya(t.dortgen(3, 6, 13, 14, 1) & t.dortgen(0, 0, 16, 7), KIRMIZI_KOYU)
        t.boya(t.dortgen(5, 8, 6, 9) | t.dortgen(10, 8, 11, 9), ACIK)
        return
    t.boya((t.halka(8, 6.2, 3.0, 0.85) & t.dortgen(0, 0, 16, 6.2))
           | t.dortgen(5.0, 6.2, 5.85, 8) | t.dortgen(10.15, 6.2, 11.0, 8), ACIK)
    govde = yuvarla_cokgen(t, [(3.4, 6.2), (12.6, 6.2), (13.2, 13.6), (2.8, 13.6)], 0.6)
    t.boya(govde, KIRMIZI)
    t.boya(govde & t.dortgen(0, 0, 16, 7.4), KIRMIZI_KOYU)
    t.boya(t.elips(5.42, 8.3, 0.55) | t.elips(10.58, 8.3, 0.55), ACIK)


def g_zekopuk(t, buyuk):
    if not buyuk:
        t.boya(damla(t, 6, 10, 4, 1.5), ACIK)
        t.boya(t.halka(12, 4.5, 2, 1), ACIK)
        t.boya(t.elips(12.5, 11.5, 2), KIRMIZI)
        return
    t.boya(damla(t, 6.0, 10.0, 4.3, 1.4), ACIK)
    t.oy(t.halka(6.0, 10.0, 3.1, 0.55) & t.cokgen([(2, 10), (6, 10), (6, 15), (2, 15)]))
    t.boya(t.halka(12.0, 4.2, 2.1, 0.7), ACIK)
    t.boya(t.elips(12.4, 11.6, 2.3), KIRMIZI)
    t.boya(t.elips(11.6, 10.8, 0.55), ACIK)
    t.boya(t.elips(10.6, 7.8, 0.75), ACIK)


def g_zeders(t, buyuk):
    if not buyuk:
        t.boya(t.dortgen(4, 7, 12, 10) | t.elips(8, 10, 4, 2), ACIK)
        t.oy(t.cokgen([(8, 2), (16, 6), (8, 10), (0, 6)]))
        t.boya(t.cokgen([(8, 3), (14, 6), (8, 9), (2, 6)]), ACIK)
        t.boya(t.dortgen(13, 6, 14, 11) | t.dortgen(12, 10, 14, 13), KIRMIZI)
        return
    tahta = [(8, 2.2), (15.2, 5.9), (8, 9.6), (0.8, 5.9)]
    t.boya(t.dortgen(4.0, 7.0, 12.0, 11.0) | t.elips(8, 11.0, 4.0, 1.9), ACIK_GOLGE)
    t.oy(t.cizgi(tahta + [tahta[0]], 1.4))
    t.boya(t.cokgen(tahta), ACIK)
    t.boya(t.cizgi([(8, 5.9), (13.3, 7.2), (13.3, 11)], 0.45), KIRMIZI)
    t.boya(t.elips(8, 5.9, 0.75, 0.5), KIRMIZI)
    t.boya(yuvarla_cokgen(t, [(12.7, 10.6), (13.9, 10.6), (14.3, 13.6), (12.3, 13.6)], 0.2), KIRMIZI)


def g_zenira(t, buyuk):
    if not buyuk:
        t.boya(t.dortgen(3, 3, 13, 5) | t.dortgen(3, 11, 13, 13), ACIK)
        t.boya(t.cokgen([(9.5, 5), (13, 5), (6.5, 11), (3, 11)]), KIRMIZI)
        return
    # square corners where the bars meet the diagonal, rounded elsewhere
    t.boya(t.dortgen(3.0, 2.6, 13.0, 5.0, 0.35) | t.dortgen(12.0, 4.0, 13.0, 5.0)
           | t.dortgen(3.0, 11.0, 13.0, 13.4, 0.35) | t.dortgen(3.0, 11.0, 4.0, 12.0), ACIK)
    t.boya(t.cokgen([(9.3, 5.0), (13.0, 5.0), (6.7, 11.0), (3.0, 11.0)]), KIRMIZI)


def g_zeraf(t, buyuk):
    etiket = [(2.6, 2.6), (8.2, 2.6), (13.8, 8.2), (8.2, 13.8), (2.6, 8.2)]
    if not buyuk:
        t.boya(t.cokgen([(2, 2), (8, 2), (14, 8), (8, 14), (2, 8)]), ACIK)
        t.boya(t.elips(5.5, 5.5, 2), KIRMIZI)
        t.oy(t.elips(5.5, 5.5, 1))
        return
    t.boya(yuvarla_cokgen(t, etiket, 0.6), ACIK)
    t.boya(t.elips(5.6, 5.6, 1.6), KIRMIZI)
    t.oy(t.elips(5.6, 5.6, 0.85))
    # a few barcode bars across the tag's long axis
    for k, w in ((7.6, 0.35), (8.3, 0.6), (9.1, 0.35), (9.7, 0.35), (10.4, 0.7), (11.2, 0.35)):
        t.oy(_capraz_cubuk(t, k, w))


def _capraz_cubuk(t, k, w):
    """A bar across the tag's axis, centred on the axis point (k, k)."""
    d = 1.6
    return t.cizgi([(k - d, k + d), (k + d, k - d)], w, "kesik")


def g_zegor(t, buyuk):
    if not buyuk:
        for x0, x1 in ((2, 3), (4, 6), (7, 8), (9, 10), (11, 14)):
            t.boya(t.dortgen(x0, 3, x1, 13), ACIK)
        t.oy(t.dortgen(1, 6, 15, 10))
        t.boya(t.dortgen(1, 7, 15, 9), KIRMIZI)
        return
    for x, y, dx, dy in ((2.2, 2.2, 1, 1), (13.8, 2.2, -1, 1), (2.2, 13.8, 1, -1), (13.8, 13.8, -1, -1)):
        t.boya(t.cizgi([(x + 2.4 * dx, y), (x, y), (x, y + 2.4 * dy)], 0.8), ACIK)
    for x0, w in ((4.2, 0.5), (5.1, 1.0), (6.6, 0.5), (7.6, 0.5), (8.6, 1.2), (10.3, 0.5), (11.2, 0.6)):
        t.boya(t.dortgen(x0, 4.6, x0 + w, 11.4), ACIK)
    t.oy(t.dortgen(1.5, 6.8, 14.5, 9.2))
    t.boya(t.dortgen(2.0, 7.4, 14.0, 8.6, 0.6), KIRMIZI)


SIMGELER = {
    "zedefter": g_zedefter,
    "zetezgah": g_zetezgah,
    "zeteklif": g_zeteklif,
    "zebilanco": g_zebilanco,
    "zekadro": g_zekadro,
    "zearac": g_zearac,
    "zedepo": g_zedepo,
    "zepazar": g_zepazar,
    "zekopuk": g_zekopuk,
    "zeders": g_zeders,
    "zenira": g_zenira,
    "zeraf": g_zeraf,
    "zegor": g_zegor,
}


# --- rendering and files -------------------------------------------------

def ciz(anahtar, boyut):
    buyuk = boyut >= 48
    ss = 8 if boyut <= 64 else 4
    t = Tuval(boyut, ss, izgara=not buyuk)
    karo(t, buyuk)
    if boyut == 16 and anahtar in PIKSEL:
        pikselle(t, anahtar)
    else:
        SIMGELER[anahtar](t, buyuk)
    return t.sonuc()


def png_bayt(img):
    assert img.mode == "RGBA"
    b = io.BytesIO()
    img.save(b, format="PNG", optimize=True)
    return b.getvalue()


def ico_bayt(resimler):
    """ICONDIR + one ICONDIRENTRY per image + the PNG streams, ascending size."""
    bas = struct.pack("<HHH", 0, 1, len(resimler))
    govde = b""
    girisler = b""
    konum = 6 + 16 * len(resimler)
    for boyut, veri in resimler:
        b = 0 if boyut >= 256 else boyut
        girisler += struct.pack("<BBBBHHII", b, b, 0, 0, 1, 32, len(veri), konum)
        govde += veri
        konum += len(veri)
    return bas + girisler + govde


def sayfa(yol, resimler):
    """Contact sheet: every key side by side at 16/24/32/48 px (and 16 px
    magnified), then one row per key with all sizes on dark and light."""
    anahtarlar = list(resimler)
    ust = 2 * (16 * 4 + 24 + 32 + 48 + 16 + 60)
    satir = 300
    genislik = 2160
    s = Image.new("RGBA", (genislik, ust + satir * len(resimler)), (255, 255, 255, 255))
    d = ImageDraw.Draw(s)
    for n, zemin in enumerate(((0x20, 0x20, 0x20), (0xF3, 0xF3, 0xF3))):
        y0 = n * ust // 2
        d.rectangle([0, y0, genislik - 1, y0 + ust // 2 - 1], fill=zemin + (255,))
        y = y0 + 10
        for b, z in ((16, 1), (24, 1), (32, 1), (48, 1), (16, 4)):
            for i, a in enumerate(anahtarlar):
                im = resimler[a][b]
                if z > 1:
                    im = im.resize((b * z, b * z), Image.NEAREST)
                s.alpha_composite(im, (10 + i * (b * z + (12 if z == 1 else 16)), y))
            y += b * z + 10
    for i, (anahtar, boyutlar) in enumerate(resimler.items()):
        y = ust + i * satir
        d.rectangle([0, y, genislik // 2 - 1, y + satir - 1], fill=(0x20, 0x20, 0x20, 255))
        d.rectangle([genislik // 2, y, genislik - 1, y + satir - 1], fill=(0xF3, 0xF3, 0xF3, 255))
        for yarim in (0, genislik // 2):
            x = yarim + 10
            for b in ICO_BOYUTLARI:
                if b == 256 and yarim == genislik // 2:
                    continue
                s.alpha_composite(boyutlar[b], (x, y + 10))
                x += b + 10
            for b, z in ((16, 8), (24, 5), (32, 4)):
                if yarim == genislik // 2 and b != 16:
                    continue
                s.alpha_composite(boyutlar[b].resize((b * z, b * z), Image.NEAREST), (x, y + 10))
                x += b * z + 10
    s.convert("RGB").save(yol)


def main(argv):
    sayfa_yolu = None
    if len(argv) == 2 and argv[0] == "--sayfa":
        sayfa_yolu = argv[1]
    elif argv:
        print("kullanım: simge_uret.py [--sayfa ÇIKTI.png]", file=sys.stderr)
        return 2
    HEDEF.mkdir(parents=True, exist_ok=True)
    hepsi = {}
    toplam = 0
    for anahtar in SIMGELER:
        boyutlar = {b: ciz(anahtar, b) for b in ICO_BOYUTLARI}
        ico = ico_bayt([(b, png_bayt(boyutlar[b])) for b in ICO_BOYUTLARI])
        png = png_bayt(ciz(anahtar, PNG_BOYUTU))
        (HEDEF / (anahtar + ".ico")).write_bytes(ico)
        (HEDEF / (anahtar + ".png")).write_bytes(png)
        toplam += len(ico) + len(png)
        hepsi[anahtar] = boyutlar
    if sayfa_yolu:
        sayfa(sayfa_yolu, hepsi)
    print(f"{len(SIMGELER)} simge, toplam {toplam} bayt")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
