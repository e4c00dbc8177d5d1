#!/usr/bin/python3
"""Checks the icon set in pages/simge: every key has a well-formed .ico of
seven 32-bit PNG images (16..256 px, ascending) and a 96 px RGBA .png.

Standard library only. Exits 1 and lists every fault when something is off.
Usage: /usr/bin/python3 tools/simge_denetle.py [FOLDER]
"""
import struct
import sys
import zlib
from pathlib import Path

ANAHTARLAR = (
    "zedefter", "zetezgah", "zeteklif", "zebilanco", "zekadro", "zearac", "zedepo",
    "zepazar", "zekopuk", "zeders", "zenira", "zeraf", "zegor",
)
ICO_BOYUTLARI = (16, 24, 32, 48, 64, 128, 256)
PNG_BOYUTU = 96
PNG_IMZA = b"\x89PNG\r\n\x1a\n"
# chunks that would make the bytes depend on when or where they were made
YASAK_PARCALAR = {b"tEXt", b"zTXt", b"iTXt", b"tIME"}


def png_denetle(veri, boyut, ad):
    """Faults of one PNG stream that must be boyut x boyut, RGBA, 8 bits."""
    hatalar = []
    if not veri.startswith(PNG_IMZA):
        return [f"{ad}: PNG imzası yok"]
    i = len(PNG_IMZA)
    parcalar = []
    while i < len(veri):
        if i + 8 > len(veri):
            return [f"{ad}: yarım parça başlığı"]
        uzunluk, tur = struct.unpack(">I4s", veri[i:i + 8])
        if i + 12 + uzunluk > len(veri):
            return [f"{ad}: {tur!r} parçası dosyadan taşıyor"]
        icerik = veri[i + 8:i + 8 + uzunluk]
        (crc,) = struct.unpack(">I", veri[i + 8 + uzunluk:i + 12 + uzunluk])
        if zlib.crc32(tur + icerik) != crc:
            hatalar.append(f"{ad}: {tur!r} parçasının CRC'si yanlış")
        parcalar.append((tur, icerik))
        i += 12 + uzunluk
        if tur == b"IEND":
            break
    if i != len(veri):
        hatalar.append(f"{ad}: IEND'den sonra {len(veri) - i} bayt fazlalık")
    if not parcalar or parcalar[0][0] != b"IHDR" or len(parcalar[0][1]) != 13:
        return hatalar + [f"{ad}: ilk parça IHDR değil"]
    if parcalar[-1][0] != b"IEND":
        hatalar.append(f"{ad}: IEND yok")
    g, y, derinlik, renk, sikistirma, suzgec, gecmeli = struct.unpack(">IIBBBBB", parcalar[0][1])
    if (g, y) != (boyut, boyut):
        hatalar.append(f"{ad}: {g}x{y}, beklenen {boyut}x{boyut}")
    if derinlik != 8 or renk != 6:
        hatalar.append(f"{ad}: bit derinliği {derinlik}, renk türü {renk}; beklenen 8 ve 6 (RGBA)")
    if sikistirma != 0 or suzgec != 0 or gecmeli != 0:
        hatalar.append(f"{ad}: beklenmeyen sıkıştırma/süzgeç/geçmeli değerleri")
    for tur, _ in parcalar:
        if tur in YASAK_PARCALAR:
            hatalar.append(f"{ad}: {tur.decode()} parçası var (çıktı belirlenimli olmalı)")
    idat = b"".join(icerik for tur, icerik in parcalar if tur == b"IDAT")
    try:
        ham = zlib.decompress(idat)
    except zlib.error as e:
        return hatalar + [f"{ad}: IDAT açılamadı: {e}"]
    if derinlik == 8 and renk == 6 and gecmeli == 0:
        if len(ham) != y * (1 + g * 4):
            hatalar.append(f"{ad}: görüntü verisi {len(ham)} bayt, beklenen {y * (1 + g * 4)}")
        elif any(ham[j * (1 + g * 4)] > 4 for j in range(y)):
            hatalar.append(f"{ad}: geçersiz satır süzgeci")
    return hatalar


def ico_denetle(veri, ad):
    if len(veri) < 6:
        return [f"{ad}: ICONDIR için çok kısa"]
    ayrilmis, tur, sayi = struct.unpack("<HHH", veri[:6])
    hatalar = []
    if ayrilmis != 0 or tur != 1:
        hatalar.append(f"{ad}: ICONDIR ayrılmış={ayrilmis} tür={tur}, beklenen 0 ve 1")
    if sayi != len(ICO_BOYUTLARI):
        return hatalar + [f"{ad}: {sayi} görüntü, beklenen {len(ICO_BOYUTLARI)}"]
    if len(veri) < 6 + 16 * sayi:
        return hatalar + [f"{ad}: ICONDIRENTRY listesi eksik"]
    son = 6 + 16 * sayi
    for n, beklenen in enumerate(ICO_BOYUTLARI):
        g, y, renkler, ayr, duzlem, bit, uzunluk, konum = struct.unpack(
            "<BBBBHHII", veri[6 + 16 * n:6 + 16 * (n + 1)])
        gad = f"{ad}[{n}]"
        gg, yy = g or 256, y or 256
        if (gg, yy) != (beklenen, beklenen):
            hatalar.append(f"{gad}: {gg}x{yy}, beklenen {beklenen}x{beklenen} (artan sırada)")
        if renkler != 0 or ayr != 0:
            hatalar.append(f"{gad}: renk sayısı {renkler}, ayrılmış {ayr}; beklenen 0 ve 0")
        if duzlem != 1 or bit != 32:
            hatalar.append(f"{gad}: düzlem {duzlem}, bit sayısı {bit}; beklenen 1 ve 32")
        if konum < son or konum + uzunluk > len(veri):
            hatalar.append(f"{gad}: veri {konum}+{uzunluk} başka veriyle çakışıyor ya da dosyadan taşıyor")
            continue
        son = konum + uzunluk
        hatalar += png_denetle(veri[konum:konum + uzunluk], beklenen, gad)
    if son != len(veri):
        hatalar.append(f"{ad}: son görüntüden sonra {len(veri) - son} bayt fazlalık")
    return hatalar


def klasor_denetle(klasor):
    hatalar = []
    beklenen = set()
    for anahtar in ANAHTARLAR:
        for uzanti, denetle in ((".ico", ico_denetle),
                                (".png", lambda v, a: png_denetle(v, PNG_BOYUTU, a))):
            ad = anahtar + uzanti
            beklenen.add(ad)
            yol = klasor / ad
            if not yol.is_file():
                hatalar.append(f"{ad}: yok")
                continue
            hatalar += denetle(yol.read_bytes(), ad)
    if klasor.is_dir():
        for yol in sorted(klasor.iterdir()):
            if yol.name not in beklenen:
                hatalar.append(f"{yol.name}: sette olmayan dosya")
    return hatalar


def main(argv):
    klasor = Path(argv[0]) if argv else Path(__file__).resolve().parent.parent / "pages" / "simge"
    hatalar = klasor_denetle(klasor)
    for h in hatalar:
        print(h, file=sys.stderr)
    if hatalar:
        print(f"simge denetimi: {len(hatalar)} hata", file=sys.stderr)
        return 1
    print(f"simge denetimi: {len(ANAHTARLAR)} anahtar, {2 * len(ANAHTARLAR)} dosya sağlam")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
