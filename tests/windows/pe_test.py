"""The cross-built executables' PE structure, read with pefile: what Windows and
the user see of the file before it runs, for the build's own ZENIRA.exe, ZERAF.exe and
ZEGOR.exe and for the release folder's. ZENIRA_WINDOWS_DERLEME names the build."""
import os
import sys
import unittest
import xml.etree.ElementTree as ET

import pefile

DERLEME = os.environ.get("ZENIRA_WINDOWS_DERLEME", os.path.join(os.path.dirname(__file__), "../../build-win"))
# The build's own executables and the release's (which carry the loader and are stripped).
PROGRAMLAR = ["ZENIRA.exe", "ZERAF.exe", "ZEGOR.exe"] + ["yayin/" + ad for ad in ("ZENIRA.exe", "ZERAF.exe",
                                                                                    "ZEGOR.exe")]

# DLLs every Windows 10 has in its system folder; the program may import nothing else
# (the WebView2 loader is loaded by full path at run time, the C++ runtime is linked in).
WINDOWS10 = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "ole32.dll", "oleaut32.dll", "shell32.dll",
    "shlwapi.dll", "comctl32.dll", "msvcrt.dll", "ws2_32.dll", "dwmapi.dll", "version.dll", "bcrypt.dll",
    "ntdll.dll", "uxtheme.dll",
}

SURUM_METINLERI = {
    "FileVersion": "1.1.0",
    "ProductVersion": "1.1.0",
    "FileDescription": "ZENİRA Masaüstü",
    "CompanyName": "ZENİRA",
    "InternalName": "ZENIRA-Dirazidu-1.1.0",
    "OriginalFilename": "ZENIRA-Dirazidu-1.1.0.exe",
    "ProductName": "ZEDEFTER",
}

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


def kaynak(pe, tur, kimlik=None):
    """The data of each resource of a type (and id), whatever its language."""
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if t.id != tur:
            continue
        for k in t.directory.entries:
            if kimlik is not None and k.id != kimlik:
                continue
            for dil in k.directory.entries:
                d = dil.data.struct
                yield k.id, pe.get_data(d.OffsetToData, d.Size)


class PeYapisi(unittest.TestCase):
    def setUp(self):
        self.pe = {}
        for ad in PROGRAMLAR:
            yol = os.path.join(DERLEME, ad)
            self.assertTrue(os.path.exists(yol), yol + " is not built")
            pe = pefile.PE(yol, fast_load=True)
            pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
                                                   pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
            self.pe[ad] = pe

    def test_64_bit_gui(self):
        for ad, pe in self.pe.items():
            with self.subTest(ad):
                self.assertEqual(pe.FILE_HEADER.Machine, 0x8664)  # AMD64
                self.assertEqual(pe.OPTIONAL_HEADER.Magic, 0x20B)  # PE32+
                self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, 2)  # Windows GUI: no console

    def test_simge_grubu(self):
        for ad, pe in self.pe.items():
            with self.subTest(ad):
                gruplar = list(kaynak(pe, RT_GROUP_ICON, 1))
                self.assertEqual(len(gruplar), 1, "icon group 1")
                veri = gruplar[0][1]
                ayrilmis, tur, adet = int.from_bytes(veri[0:2], "little"), int.from_bytes(veri[2:4], "little"), \
                    int.from_bytes(veri[4:6], "little")
                self.assertEqual((ayrilmis, tur, adet), (0, 1, 7))
                simgeler = dict(kaynak(pe, RT_ICON))
                boylar = []
                for i in range(adet):
                    g = veri[6 + 14 * i: 20 + 14 * i]
                    genislik, yukseklik = g[0] or 256, g[1] or 256
                    bit = int.from_bytes(g[6:8], "little")
                    kimlik = int.from_bytes(g[12:14], "little")
                    self.assertEqual(genislik, yukseklik)
                    self.assertEqual(bit, 32)
                    self.assertTrue(simgeler[kimlik].startswith(b"\x89PNG\r\n\x1a\n"), "image %d is PNG" % genislik)
                    boylar.append(genislik)
                self.assertEqual(sorted(boylar), [16, 24, 32, 48, 64, 128, 256])

    def test_bildirim(self):
        ns = {
            "a1": "urn:schemas-microsoft-com:asm.v1",
            "a3": "urn:schemas-microsoft-com:asm.v3",
            "c1": "urn:schemas-microsoft-com:compatibility.v1",
            "w05": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
            "w16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
            "w19": "http://schemas.microsoft.com/SMI/2019/WindowsSettings",
        }
        for ad, pe in self.pe.items():
            with self.subTest(ad):
                bildirimler = list(kaynak(pe, RT_MANIFEST, 1))
                self.assertEqual(len(bildirimler), 1)
                kok = ET.fromstring(bildirimler[0][1])
                seviye = kok.find("a3:trustInfo/a3:security/a3:requestedPrivileges/a3:requestedExecutionLevel", ns)
                self.assertEqual(seviye.get("level"), "asInvoker")
                bagimli = kok.find("a1:dependency/a1:dependentAssembly/a1:assemblyIdentity", ns)
                self.assertEqual((bagimli.get("name"), bagimli.get("version")),
                                 ("Microsoft.Windows.Common-Controls", "6.0.0.0"))
                self.assertEqual(bagimli.get("publicKeyToken"), "6595b64144ccf1df")
                sistemler = [s.get("Id") for s in kok.findall("c1:compatibility/c1:application/c1:supportedOS", ns)]
                self.assertIn("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", sistemler)  # Windows 10
                ayarlar = kok.find("a3:application/a3:windowsSettings", ns)
                self.assertEqual(ayarlar.find("w05:dpiAware", ns).text, "true/pm")
                self.assertEqual(ayarlar.find("w16:dpiAwareness", ns).text, "PerMonitorV2")
                self.assertEqual(ayarlar.find("w19:activeCodePage", ns).text, "UTF-8")

    def test_surum_bilgisi(self):
        for ad, pe in self.pe.items():
            with self.subTest(ad):
                sabit = pe.VS_FIXEDFILEINFO[0]
                self.assertEqual((sabit.FileVersionMS, sabit.FileVersionLS), (0x00010001, 0))
                self.assertEqual((sabit.ProductVersionMS, sabit.ProductVersionLS), (0x00010001, 0))
                self.assertEqual(sabit.FileType, 1)  # VFT_APP
                tablolar = {}
                ceviriler = []
                for bilgi in pe.FileInfo[0]:
                    if bilgi.Key == b"StringFileInfo":
                        for t in bilgi.StringTable:
                            tablolar[t.LangID.decode()] = {k.decode(): v.decode() for k, v in t.entries.items()}
                    elif bilgi.Key == b"VarFileInfo":
                        for v in bilgi.Var:
                            ceviriler.append(v.entry.get(b"Translation"))
                self.assertEqual(list(tablolar), ["041f04b0"])
                self.assertEqual(tablolar["041f04b0"], SURUM_METINLERI)
                self.assertEqual(ceviriler, ["0x041f 0x04b0"])

    def test_yalniz_windows10_dllleri(self):
        for ad, pe in self.pe.items():
            with self.subTest(ad):
                dller = sorted({e.dll.decode().lower() for e in pe.DIRECTORY_ENTRY_IMPORT})
                print("%s imports: %s" % (ad, ", ".join(dller)), file=sys.stderr)
                self.assertTrue(set(dller) <= WINDOWS10, set(dller) - WINDOWS10)
                for e in pe.DIRECTORY_ENTRY_IMPORT:
                    for i in e.imports:
                        self.assertNotIn(b"CoreWebView2", i.name or b"")


if __name__ == "__main__":
    unittest.main()
