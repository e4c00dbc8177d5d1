"""The release folder: ZENIRA.exe, ZERAF.exe and ZEGOR.exe, each stripped and carrying the
WebView2 loader, a Turkish read-me and SHA256SUMS; made by the build's own script
(cmake/yayin.cmake) and signed with Authenticode by osslsigncode when a certificate is
given. Here it is signed with a throw-away self-signed certificate made for the run, and
the signatures and the checksums are verified as a release engineer and a shop would.
ZENIRA_WINDOWS_DERLEME names the cross build (its yayin-ham holds the linked executables)."""
import os
import shutil
import subprocess
import tempfile
import unittest
import zlib

import pefile

DERLEME = os.path.abspath(os.environ.get("ZENIRA_WINDOWS_DERLEME",
                                         os.path.join(os.path.dirname(__file__), "../../build-win")))
KOK = os.path.abspath(os.path.join(os.path.dirname(__file__), "../.."))
PROGRAMLAR = ["ZENIRA.exe", "ZERAF.exe", "ZEGOR.exe"]
RT_RCDATA = 10


def ayar(ad):
    with open(os.path.join(DERLEME, "CMakeCache.txt"), encoding="utf-8") as f:
        for satir in f:
            if satir.startswith(ad + ":"):
                return satir.split("=", 1)[1].strip()
    raise KeyError(ad)


def calistir(*komut, **ek):
    return subprocess.run(komut, capture_output=True, text=True, **ek)


def tasinan_yukleyici(yol, ham=False):
    """The loader the executable carries (RCDATA 2, "ZNS1", its size, raw DEFLATE) opened, or
    as it is carried with `ham`; None when it carries none."""
    pe = pefile.PE(yol, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    for t in getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None).entries:
        if t.id != RT_RCDATA:
            continue
        for k in t.directory.entries:
            if k.id == 2:
                d = k.directory.entries[0].data.struct
                veri = pe.get_data(d.OffsetToData, d.Size)
                if ham:
                    return veri
                assert veri[:4] == b"ZNS1", veri[:4]
                acik = zlib.decompress(veri[12:], -15)
                assert len(acik) == int.from_bytes(veri[4:12], "little")
                return acik
    return None


SDK = ayar("ZENIRA_WEBVIEW2_SDK")


class Yayin(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.gecici = tempfile.mkdtemp(prefix="zenira-yayin-")
        g = cls.gecici
        # A throw-away code-signing certificate; its password is only ever in a file.
        cls.sertifika = os.path.join(g, "sertifika.pem")
        anahtar = os.path.join(g, "anahtar.pem")
        cls.parola = os.path.join(g, "parola.txt")
        cls.pfx = os.path.join(g, "imza.pfx")
        with open(cls.parola, "w") as f:
            f.write("deneme-" + os.urandom(6).hex())
        r = calistir("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout", anahtar,
                     "-out", cls.sertifika, "-subj", "/CN=ZENIRA Deneme/O=ZENIRA",
                     "-addext", "keyUsage=critical,digitalSignature", "-addext", "extendedKeyUsage=codeSigning")
        assert r.returncode == 0, r.stderr
        r = calistir("openssl", "pkcs12", "-export", "-out", cls.pfx, "-inkey", anahtar, "-in", cls.sertifika,
                     "-passout", "file:" + cls.parola)
        assert r.returncode == 0, r.stderr
        cls.imzali = os.path.join(g, "imzali")
        r = calistir("cmake", "-DHAM=" + os.path.join(DERLEME, "yayin-ham"), "-DCIKTI=" + cls.imzali,
                     "-DSTRIP=" + ayar("CMAKE_STRIP"), "-DOSSLSIGNCODE=" + shutil.which("osslsigncode"),
                     "-DIMZA_PFX=" + cls.pfx, "-DIMZA_PAROLA_DOSYASI=" + cls.parola, "-DSAHTE=" + ("0" if SDK else "1"),
                     "-DSURUM=1.1.0", "-DWEBVIEW2_SURUMU=1.0.2849.39", "-DALAN_ADI=" + ayar("alanAdi"),
                     "-DBENIOKU=" + os.path.join(KOK, "platform/win32/BENIOKU.txt.in"),
                     "-P", os.path.join(KOK, "cmake/yayin.cmake"))
        cls.cikti = r.stdout + r.stderr
        assert r.returncode == 0, cls.cikti

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.gecici, ignore_errors=True)

    def test_imzalar_dogrulanir(self):
        for ad in PROGRAMLAR:
            with self.subTest(ad):
                r = calistir("osslsigncode", "verify", "-in", os.path.join(self.imzali, ad), "-CAfile", self.sertifika)
                print("%s: %s" % (ad, " / ".join(s.strip() for s in r.stdout.splitlines()
                                                  if "verification:" in s or "Subject:" in s)))
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                self.assertIn("Signature verification: ok", r.stdout)
                self.assertIn("CN=ZENIRA Deneme", r.stdout)
        # One byte changed after signing: the signature no longer holds.
        bozuk = os.path.join(self.gecici, "bozuk.exe")
        with open(os.path.join(self.imzali, "ZEGOR.exe"), "rb") as f:
            veri = bytearray(f.read())
        veri[0x400] ^= 0xFF
        with open(bozuk, "wb") as f:
            f.write(veri)
        r = calistir("osslsigncode", "verify", "-in", bozuk, "-CAfile", self.sertifika)
        self.assertNotEqual(r.returncode, 0, r.stdout)
        # The password never reaches the build's output.
        with open(self.parola) as f:
            self.assertNotIn(f.read(), self.cikti)

    def test_toplamlar_denetlenir(self):
        for klasor in (self.imzali, os.path.join(DERLEME, "yayin")):
            with self.subTest(klasor):
                sahte = [] if SDK else ["SAHTE-YUKLEYICI.txt"]
                self.assertEqual(sorted(os.listdir(klasor)), sorted(PROGRAMLAR + ["BENIOKU.txt", "SHA256SUMS"] + sahte))
                r = calistir("sha256sum", "--strict", "-c", "SHA256SUMS", cwd=klasor)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                with open(os.path.join(klasor, "SHA256SUMS")) as f:
                    satirlar = f.read().splitlines()
                self.assertEqual([s.split("  ", 1)[1] for s in satirlar],
                                 sorted(a for a in os.listdir(klasor) if a != "SHA256SUMS"))
                for s in satirlar:
                    self.assertRegex(s, r"^[0-9a-f]{64}  \S+$")

    def test_her_program_yukleyiciyi_tasir_ve_soyulmustur(self):
        with open(os.path.join(DERLEME, "sahte", "WebView2Loader.dll"), "rb") as f:
            sahte = f.read()
        if SDK:
            with open(os.path.join(SDK, "build", "native", "x64", "WebView2Loader.dll"), "rb") as f:
                microsoft = f.read()
        for klasor in (self.imzali, os.path.join(DERLEME, "yayin")):
            for ad in PROGRAMLAR:
                with self.subTest(klasor=klasor, ad=ad):
                    yol = os.path.join(klasor, ad)
                    # Microsoft's where the build was given the SDK.
                    self.assertEqual(tasinan_yukleyici(yol), microsoft if SDK else sahte)
                    pe = pefile.PE(yol, fast_load=True)
                    self.assertEqual((pe.FILE_HEADER.PointerToSymbolTable, pe.FILE_HEADER.NumberOfSymbols), (0, 0))
                    self.assertFalse([b for b in pe.sections if b.Name.rstrip(b"\0").startswith(b".debug")])
            print("%s: %s carries the loader in %d bytes for %d" % (
                klasor, ad, len(tasinan_yukleyici(os.path.join(klasor, ad), ham=True)),
                len(tasinan_yukleyici(os.path.join(klasor, ad)))))
        # The build's own executables, which the tests run with and without a loader, carry none.
        for ad in PROGRAMLAR:
            self.assertIsNone(tasinan_yukleyici(os.path.join(DERLEME, ad)), ad)

    def test_benioku_ve_uyari(self):
        with open(os.path.join(self.imzali, "BENIOKU.txt"), "rb") as f:
            ham = f.read()
        self.assertTrue(ham.startswith(b"\xef\xbb\xbf"), "UTF-8 with its mark, for Notepad")
        metin = ham[3:].decode("utf-8")
        self.assertIn("\r\n", metin)
        self.assertNotIn("@", metin)
        for s in ("ZENİRA Masaüstü 1.1.0", "ZENIRA.exe", "ZERAF.exe", "ZEGOR.exe", "SHA256SUMS",
                  "Get-FileHash", "1.0.2849.39", "yönetici izni istemez"):
            self.assertIn(s, metin)
        if not SDK:
            with open(os.path.join(self.imzali, "SAHTE-YUKLEYICI.txt"), encoding="utf-8") as f:
                self.assertIn("dağıtılamaz", f.read())
            self.assertIn("never to be shipped", " ".join(self.cikti.split()))


if __name__ == "__main__":
    unittest.main(verbosity=2)
