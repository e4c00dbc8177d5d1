"""ZENIRA.exe and ZERAF.exe under Wine, on a virtual screen, in a prefix made for
this run and thrown away after it. Without a loader the program reports the
missing runtime; with our test double of WebView2Loader.dll beside it, it goes
through its whole window path, and the double's log tells every call it made.
ZENIRA_WINDOWS_DERLEME names the cross build; ZENIRA_EKRAN_KLASORU, if set, gets
the screenshot of the runtime-missing message."""
import glob
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

DERLEME = os.path.abspath(os.environ.get("ZENIRA_WINDOWS_DERLEME",
                                         os.path.join(os.path.dirname(__file__), "../../build-win")))
EKRAN = os.environ.get("ZENIRA_EKRAN_KLASORU", DERLEME)


def ayar(ad):
    with open(os.path.join(DERLEME, "CMakeCache.txt"), encoding="utf-8") as f:
        for satir in f:
            if satir.startswith(ad + ":"):
                return satir.split("=", 1)[1].strip()
    raise KeyError(ad)


ALAN_ADI = ayar("alanAdi")
# With Microsoft's SDK given, the release carries Microsoft's loader, which finds no runtime
# under Wine: the release's executables then run with the test double beside them instead.
SDK_ILE = bool(ayar("ZENIRA_WEBVIEW2_SDK"))
INDIRME_ADRESI = ayar("indirmeAdresi")
CALISMA_ZAMANI_YOK = ("Bu program Microsoft Edge WebView2 çalışma zamanını kullanır ve bilgisayarınızda bulunamadı."
                      "\n\nWindows 10/11'de genellikle kuruludur. Kurmak için:\n" + INDIRME_ADRESI)

ortam = {}   # the environment of every Wine process
onek = None  # the prefix
xvfb = None


def windows_yolu(yol):
    """The Windows path of a file inside the prefix's C: drive."""
    goreli = os.path.relpath(yol, os.path.join(onek, "drive_c"))
    return "C:\\" + goreli.replace("/", "\\")


def wine(*argumanlar, ek=None, bekle=True, sure=90, klasor=None):
    """Runs a program under Wine (in `klasor`, a folder of the prefix, as its working folder);
    what it writes to standard error goes to wine.log in the prefix."""
    e = dict(ortam)
    e.update(ek or {})
    with open(os.path.join(onek, "wine.log"), "ab") as gunluk:
        p = subprocess.Popen(["wine", *argumanlar], env=e, stdout=subprocess.DEVNULL, stderr=gunluk, cwd=klasor)
    if not bekle:
        return p
    p.wait(timeout=sure)
    return p


def setUpModule():
    global onek, xvfb
    onek = tempfile.mkdtemp(prefix="zenira-wine-")
    # A display nobody holds, away from the low numbers other programs pick.
    ekran = next(str(n) for n in range(140, 400) if not os.path.exists("/tmp/.X%d-lock" % n)
                 and not os.path.exists("/tmp/.X11-unix/X%d" % n))
    with open(os.path.join(onek, "xvfb.log"), "wb") as xg:
        xvfb = subprocess.Popen(["Xvfb", ":" + ekran, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                stdout=xg, stderr=xg)
    son = time.monotonic() + 30
    while not os.path.exists("/tmp/.X11-unix/X" + ekran):
        if xvfb.poll() is not None or time.monotonic() > son:
            raise RuntimeError("Xvfb did not start; see " + os.path.join(onek, "xvfb.log"))
        time.sleep(0.1)
    ortam.update(os.environ)
    # A home of the prefix's own: Wine links the profile's Desktop and the like to
    # folders under HOME, and installations in the tests write shortcuts there.
    ev = os.path.join(onek, "ev")
    os.makedirs(ev)
    ortam.update({
        "HOME": ev,
        "WINEPREFIX": onek,
        "WINEARCH": "win64",
        "WINEDEBUG": "-all",
        "DISPLAY": ":" + ekran,
        # No Mono or Gecko to offer.
        "WINEDLLOVERRIDES": "mscoree=;mshtml=",
        "LANG": "C.UTF-8",
    })
    subprocess.run(["wineboot", "-i"], env=ortam, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=300, check=True)
    # A virtual desktop: Wine draws the title bars, as Windows would, for the screenshot.
    subprocess.run(["wine", "explorer", "/desktop=Default,1280x800"], env=ortam, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120, check=True)
    # Our recorder stands in for rundll32, and plays PowerShell (Wine's own would be
    # taken first otherwise).
    for ad in ("rundll32.exe", "powershell.exe"):
        shutil.copy(os.path.join(DERLEME, "windows_yardimci.exe"),
                    os.path.join(onek, "drive_c", "windows", "system32", ad))
    ps_klasoru = os.path.join(onek, "drive_c", "windows", "system32", "WindowsPowerShell", "v1.0")
    if os.path.isdir(ps_klasoru):
        shutil.copy(os.path.join(DERLEME, "windows_yardimci.exe"), os.path.join(ps_klasoru, "powershell.exe"))
    ortam["WINEDLLOVERRIDES"] += ";rundll32.exe=n;powershell.exe=n"


def tearDownModule():
    if onek and os.path.exists(os.path.join(onek, "wine.log")):
        with open(os.path.join(onek, "wine.log"), encoding="utf-8", errors="replace") as f:
            print("---- standard error of the programs under Wine ----\n" + f.read()[-4000:])
    if onek:
        subprocess.run(["wineserver", "-k"], env=ortam, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(onek, ignore_errors=True)
    if xvfb:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait(timeout=10)


class WineTesti(unittest.TestCase):
    def setUp(self):
        self.klasor = tempfile.mkdtemp(dir=os.path.join(onek, "drive_c"), prefix="zn-")
        self.gunluk = os.path.join(self.klasor, "gunluk.txt")
        self.kayit = os.path.join(self.klasor, "kayit.txt")
        for veri in glob.glob(os.path.join(onek, "drive_c", "users", "*", "AppData", "Local", "ZENIRA")):
            shutil.rmtree(veri)
        self.yardimci = os.path.join(self.klasor, "yardimci.exe")
        shutil.copy(os.path.join(DERLEME, "windows_yardimci.exe"), self.yardimci)

    def program(self, ad, yukleyici=True, yayin=False):
        """A copy in the test's folder: of the build's own executable, or of the release's
        (which carries its loader), as a shop downloads it."""
        hedef = os.path.join(self.klasor, ad)
        shutil.copy(os.path.join(DERLEME, "yayin" if yayin else "", ad), hedef)
        if yukleyici:
            shutil.copy(os.path.join(DERLEME, "sahte", "WebView2Loader.dll"), self.klasor)
        return hedef

    def sahte(self, mesajlar=(), kapat_ms=None, surum=None, izinler=None, **degiskenler):
        e = {"ZENIRA_SAHTE_GUNLUK": windows_yolu(self.gunluk), "ZENIRA_KAYIT": windows_yolu(self.kayit)}
        if mesajlar:
            dosya = os.path.join(self.klasor, "mesajlar.txt")
            with open(dosya, "w", encoding="utf-8") as f:
                # A text is a step of the scene (the double's sahneAdimi), a record a page message.
                f.write("\n".join(m if isinstance(m, str) else json.dumps(m, ensure_ascii=False)
                                  for m in mesajlar) + "\n")
            e["ZENIRA_SAHTE_MESAJLAR"] = windows_yolu(dosya)
        if kapat_ms is not None:
            e["ZENIRA_SAHTE_KAPAT_MS"] = str(kapat_ms)
        if surum:
            e["ZENIRA_SAHTE_SURUM"] = surum
        if izinler:
            e["ZENIRA_SAHTE_IZINLER"] = izinler
        e.update({"ZENIRA_SAHTE_" + ad.upper(): deger for ad, deger in degiskenler.items()})
        return e

    def satirlar(self):
        if not os.path.exists(self.gunluk):
            return []
        with open(self.gunluk, encoding="utf-8") as f:
            return f.read().splitlines()

    def kutu(self, sure=60):
        """The message box another process shows: title, text, buttons."""
        cikti = os.path.join(self.klasor, "kutu.json")
        p = wine(self.yardimci, "mesajkutusu", windows_yolu(cikti), str(sure), sure=sure + 30)
        self.assertEqual(p.returncode, 0, "no message box appeared")
        with open(cikti, encoding="utf-8") as f:
            return json.load(f)

    def dugme(self, kimlik):
        self.assertEqual(wine(self.yardimci, "dugme", str(kimlik)).returncode, 0)

    def veri_klasoru(self):
        bulunan = glob.glob(os.path.join(onek, "drive_c", "users", "*", "AppData", "Local", "ZENIRA", "Veri"))
        return bulunan[0] if bulunan else None

    def sirali_icinde(self, satirlar, beklenenler):
        """Each expected line (a regular expression) found after the one before."""
        i = 0
        for b in beklenenler:
            while i < len(satirlar) and not re.search(b, satirlar[i]):
                i += 1
            self.assertLess(i, len(satirlar), "not found in order: %s\n%s" % (b, "\n".join(satirlar)))
            i += 1

    def kayitlar(self):
        if not os.path.exists(self.kayit):
            return []
        with open(self.kayit, encoding="utf-8") as f:
            return [json.loads(s) for s in f]

    def kurulum_klasoru(self):
        bulunan = glob.glob(os.path.join(onek, "drive_c", "users", "*", "AppData", "Local", "Programs", "ZENIRA"))
        return bulunan[0] if bulunan else None

    def test_calisma_zamani_yoksa_mesaj_ve_indirme_sayfasi(self):
        exe = self.program("ZENIRA.exe")
        p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(surum="yok"), bekle=False)
        kutu = self.kutu()
        self.assertEqual(kutu["baslik"], "ZENİRA Masaüstü")
        self.assertEqual(kutu["metin"], CALISMA_ZAMANI_YOK)
        self.assertTrue(kutu["simge"], "the information icon")
        self.assertEqual([d["kimlik"] for d in kutu["dugmeler"]], [1])  # OK only
        resim = os.path.join(EKRAN, "calisma-zamani-yok.png")
        subprocess.run(["import", "-window", "root", resim], env=ortam, check=True, timeout=60)
        print("screenshot:", resim)
        self.assertFalse(os.path.exists(self.kayit), "the download page waits for the user")
        self.dugme(1)
        self.assertEqual(p.wait(timeout=60), 0)
        son = time.monotonic() + 20  # rundll32 is started, not waited for
        while not os.path.exists(self.kayit) and time.monotonic() < son:
            time.sleep(0.1)
        time.sleep(0.5)
        with open(self.kayit, encoding="utf-8") as f:
            kayitlar = [json.loads(s) for s in f]
        self.assertEqual([k["argv"][1:] for k in kayitlar], [["url.dll,FileProtocolHandler", INDIRME_ADRESI]])
        self.assertRegex(kayitlar[0]["argv"][0].lower(), r"^c:\\windows\\system32\\rundll32\.exe$")

    def test_yukleyici_acilamazsa_calisma_zamani_degil_yukleyici_soylenir(self):
        # Every Windows 10 and 11 has the runtime: a missing loader is this copy's
        # fault and no download page helps.
        exe = self.program("ZENIRA.exe", yukleyici=False)
        p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(), bekle=False)
        kutu = self.kutu()
        self.assertEqual(kutu["baslik"], "ZENİRA Masaüstü")
        self.assertRegex(kutu["metin"], r"^Programın WebView2 yükleyicisi \(WebView2Loader\.dll\) açılamadı:\n"
                                        r"load C:\\zn-.*\\WebView2Loader\.dll: ")
        self.assertIn("çalışma zamanının eksik olduğu anlamına gelmez", kutu["metin"])
        self.assertNotIn(INDIRME_ADRESI, kutu["metin"])
        self.dugme(1)
        self.assertEqual(p.wait(timeout=60), 0)
        time.sleep(1)
        self.assertEqual(self.kayitlar(), [], "no download page")

    def test_denetci_hemen_reddedilirse_pencere_hatasi_gorunur(self):
        # CreateCoreWebView2Controller refused at once: no completion will come, so
        # waiting for one would hang the start for ever.
        exe = self.program("ZENIRA.exe")
        e = self.sahte()
        e["ZENIRA_SAHTE_DENETCI_KODU"] = "80004005"
        p = wine(exe, "--uygulama", "zedefter", ek=e, bekle=False)
        kutu = self.kutu(sure=40)
        self.assertEqual(kutu["baslik"], "ZENİRA")
        self.assertTrue(kutu["metin"].startswith("Program penceresi açılamadı."), kutu["metin"])
        self.dugme(1)
        self.assertEqual(p.wait(timeout=60), 0)

    def test_tasinan_pencerede_isler_ve_olcek_degisimi(self):
        # While the user drags the window, the system's move loop runs; an answer
        # to the page queued meanwhile must still be delivered. Then the window
        # reaches a monitor at 200 %.
        exe = self.program("ZENIRA.exe")
        adimlar = ["tasi", {"id": 1, "method": "znDurum", "params": []}, "birak", "dpi"]
        p = wine(exe, ek=self.sahte(adimlar, kapat_ms=1500))
        self.assertEqual(p.returncode, 0)
        s = self.satirlar()
        self.assertFalse([x for x in s if ".yer" in x or "HATA" in x], s)
        self.sirali_icinde(s, [
            r"^kullanici pencereyi tasimaya baslar$",
            r"^sayfa mesaj gonderir ",
            r"^WebView.ExecuteScript window._rpc\[1\].resolve\(\{",
            r"^kullanici tasimayi birakir$",
            r"^tasima bitti$",
            r"^pencere 200 % olcekli ekrana tasinir$",
            r"^Controller.put_Bounds \[0,0,\d+,\d+\]$",
            r"^pencere gorunur=1 .* dikdortgen=\[100,100,1300,900\] ",
        ])

    def test_tarayici_surecleri_biterse(self):
        # A hanging renderer is left to the runtime; one that ended is loaded again;
        # the browser process gone is told to the user and the window closes.
        exe = self.program("ZENIRA.exe")
        adimlar = [{"id": 1, "method": "zedefterSurum", "params": []}, "surec 2", "surec 1", "surec 0"]
        p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(adimlar), bekle=False)
        kutu = self.kutu()
        self.assertEqual(kutu["baslik"], "ZENİRA")
        self.assertEqual(kutu["metin"], "Tarayıcı bileşeni (Microsoft Edge WebView2) beklenmedik biçimde kapandı. "
                                        "Pencere kapanacak; programı yeniden açabilirsiniz.")
        self.dugme(1)
        self.assertEqual(p.wait(timeout=60), 0)
        s = self.satirlar()
        self.assertFalse([x for x in s if ".yer" in x or "HATA" in x], s)
        self.sirali_icinde(s, [
            r"^WebView.add_ProcessFailed$",
            r"^WebView.ExecuteScript window._rpc\[1\].resolve",
            r"^tarayici sureci biter 2$",
            r"^tarayici sureci biter 1$",
            r"^WebView.Reload$",
            r"^tarayici sureci biter 0$",
        ])
        self.assertEqual(len([x for x in s if x == "WebView.Reload"]), 1, s)
        sonra = s[s.index("tarayici sureci biter 0"):]
        self.assertFalse([x for x in sonra if x.startswith("WebView.") or x.startswith("Controller.")],
                         "nothing more reaches the dead browser")

    def test_kisayol_kaydedilemezse_kurulum_basarisiz(self):
        exe = self.program("ZENIRA.exe")
        kur = [{"id": 1, "method": "znKur", "params": [["zedefter"]]}]
        # A shortcut that cannot be saved, not the last one: PowerShell's last
        # statement succeeds, yet the installation must not say it is done.
        e = self.sahte(kur, kapat_ms=500)
        e["ZENIRA_PS_BOZUK"] = "\\ZEKADRO.lnk"
        self.assertEqual(wine(exe, ek=e).returncode, 0)
        cevap = [x for x in self.satirlar() if x.startswith("WebView.ExecuteScript window._rpc[1]")]
        self.assertEqual(len(cevap), 1, self.satirlar())
        self.assertIn('"ok":false', cevap[0])
        self.assertIn("kısayollar oluşturulamadı: exit status 1", cevap[0])
        betik = [k["argv"][-1] for k in self.kayitlar() if k["argv"][0].lower().endswith("powershell.exe")]
        self.assertTrue(betik[0].startswith("$ErrorActionPreference='Stop';"), betik[0][:80])

    def test_kurulu_kopyadan_kaldirma_klasoru_siler(self):
        exe = self.program("ZENIRA.exe")
        kur = [{"id": 1, "method": "znKur", "params": [["zedefter"]]}]
        self.assertEqual(wine(exe, ek=self.sahte(kur, kapat_ms=500)).returncode, 0)
        cevap = [x for x in self.satirlar() if x.startswith("WebView.ExecuteScript window._rpc[1]")]
        self.assertIn('"ok":true', cevap[0])
        kurulu = self.kurulum_klasoru()
        self.assertEqual(sorted(os.listdir(kurulu)), ["WebView2Loader.dll", "ZENIRA.exe", "simge"])

        # Apps & features starts the installed copy, here with the folder as its working
        # folder; the user reads the message for a while before closing it. Then the
        # executable is still held for a while, as Windows holds a running one (Wine
        # would let it go at once): the removal tries again until it can, and nothing
        # it started keeps the folder as its working folder.
        p = wine(os.path.join(kurulu, "ZENIRA.exe"), "--kaldir", ek=self.sahte(), bekle=False, klasor=kurulu)
        kutu = self.kutu()
        self.assertTrue(kutu["metin"].startswith("ZENİRA Masaüstü kaldırıldı."), kutu["metin"])
        tutan = wine(self.yardimci, "tut", windows_yolu(os.path.join(kurulu, "ZENIRA.exe")), "10000", bekle=False)
        time.sleep(2)
        self.dugme(1)
        self.assertEqual(p.wait(timeout=60), 0)
        time.sleep(3)  # longer than the removal's first try
        self.assertIsNone(tutan.poll(), "the holder let go too early")
        self.assertTrue(os.path.exists(os.path.join(kurulu, "ZENIRA.exe")), "held: still there")
        self.assertEqual(tutan.wait(timeout=60), 0)
        son = time.monotonic() + 30
        while os.path.exists(kurulu) and time.monotonic() < son:
            time.sleep(0.2)
        self.assertFalse(os.path.exists(kurulu), os.listdir(kurulu) if os.path.exists(kurulu) else "")
        # The entry and the shortcuts went before it; the data stays.
        self.assertTrue(os.path.isdir(self.veri_klasoru()))

    def test_uygulama_penceresi_butun_yolu(self):
        exe = self.program("ZENIRA.exe")
        mesajlar = [{"id": 1, "method": "zedefterSurum", "params": []},
                    {"id": 2, "method": "znBaslik", "params": ["  Faturalar  "]}]
        p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(mesajlar, kapat_ms=4500, izinler="6,2"), bekle=False)
        # The placement file comes within about three seconds of the window.
        yerlesim = None
        baslangic = None
        son = time.monotonic() + 90
        while p.poll() is None and time.monotonic() < son:
            if baslangic is None and any(s.startswith("pencere ") for s in self.satirlar()):
                baslangic = time.monotonic()
            veri = self.veri_klasoru()
            if baslangic and veri and os.path.exists(os.path.join(veri, "pencere-zedefter.json")):
                yerlesim = time.monotonic() - baslangic
                break
            time.sleep(0.05)
        self.assertEqual(p.wait(timeout=90), 0)
        self.assertIsNotNone(yerlesim, "no placement file")
        self.assertLess(yerlesim, 4.0)
        print("placement file %.1f s after the window" % yerlesim)
        s = self.satirlar()
        self.assertFalse([x for x in s if ".yer" in x or "HATA" in x], "a call missed its slot")
        veri = re.escape("\\AppData\\Local\\ZENIRA\\Veri\\wv2")
        self.sirali_icinde(s, [
            r"^GetAvailableCoreWebView2BrowserVersionString klasor=yok -> 120\.",
            r"^CreateCoreWebView2EnvironmentWithOptions klasor=yok veri=C:\\users\\.*" + veri + " secenekler=yok$",
            r"^ortam WEBVIEW2_DEFAULT_BACKGROUND_COLOR=FF0B1120$",
            r"^ortam WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=--disable-features=msSmartScreenProtection "
            r"--autoplay-policy=no-user-gesture-required$",
            r"^Environment.CreateCoreWebView2Controller$",
            # Shown, maximised, with the brand icon, before the browser exists.
            r"^pencere gorunur=1 sinif=webview baslik=ZEDEFTER simge=1 showCmd=3 ",
            r"^WebView.add_WebMessageReceived$",
            r"^WebView.add_PermissionRequested$",
            r"^WebView.add_ProcessFailed$",
            r"^WebView.AddScriptToExecuteOnDocumentCreated window.external=\{invoke:s=>window.chrome.webview"
            r".postMessage\(s\)\}$",
            r"^Controller.put_Bounds \[0,0,\d+,\d+\]$",
            r"^WebView.get_Settings$",
            r"^Settings.put_AreDefaultContextMenusEnabled 1$",
            r"^Settings.put_AreDevToolsEnabled 0$",
            r"^Settings.put_IsStatusBarEnabled 0$",
            r"^Settings.put_IsZoomControlEnabled 0$",
            r"^Settings.QueryInterface Settings3$",
            r"^Settings.put_AreBrowserAcceleratorKeysEnabled 0$",
            r"^Settings.QueryInterface Settings6$",
            r"^Settings.put_IsSwipeNavigationEnabled 0$",
        ] + [r'^WebView.AddScriptToExecuteOnDocumentCreated \(function\(\)\{var name="%s"' % ad for ad in
             ["znDisAc", "znBaslik", "znTamEkran", "zedefterTamEkran", "zedefterTamEkranMi", "znKucult",
              "zedefterKucult", "zedefterTema", "zedefterSurum"]] + [
            r"^WebView.AddScriptToExecuteOnDocumentCreated // ",  # the page behaviour script
            r"^WebView.Navigate https://zedefter\." + re.escape(ALAN_ADI) + "/$",
            r"^WebMessageReceivedEventArgs.TryGetWebMessageAsString$",
            r'^WebView.ExecuteScript window._rpc\[1\].resolve\("ZENİRA Masaüstü 1\.1\.0"\); '
            r"window._rpc\[1\] = undefined$",
            r"^WebMessageReceivedEventArgs.TryGetWebMessageAsString$",
            r"^WebView.ExecuteScript window._rpc\[2\].resolve\(null\)",
            r"^PermissionRequestedEventArgs.put_State 1 \(tur 6\)$",  # clipboard read
            r"^PermissionRequestedEventArgs.put_State 0 \(tur 2\)$",  # anything else: the runtime's default
            r"^pencere gorunur=1 sinif=webview baslik=Faturalar — ZEDEFTER ",
            r"^kullanici pencereyi kapatir",
        ])

        # A second start comes back where the first was; an older runtime gets no
        # accelerator-key or swipe setting.
        with open(os.path.join(self.veri_klasoru(), "pencere-zedefter.json"), "w") as f:
            f.write("[1,100,60,1100,760]")
        os.remove(self.gunluk)
        p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(kapat_ms=500, surum="99.0.1150.38"))
        self.assertEqual(p.returncode, 0)
        s = self.satirlar()
        self.sirali_icinde(s, [r"^pencere gorunur=1 sinif=webview baslik=ZEDEFTER simge=1 showCmd=1 "
                               r"normal=\[100,60,1100,760\]",
                               r"^Settings.put_IsStatusBarEnabled 0$", r"^Settings.put_IsZoomControlEnabled 0$",
                               r"^WebView.Navigate "])
        self.assertFalse([x for x in s if "AcceleratorKeys" in x or "Swipe" in x or "QueryInterface" in x], s)

    def test_zeraf_belgeyi_yedegiyle_yazar(self):
        exe = self.program("ZERAF.exe")
        mesajlar = [{"id": 1, "method": "znVeriYaz", "params": ["urunler", "[\"ilk\"]"]},
                    {"id": 2, "method": "znVeriYaz", "params": ["urunler", "[\"ikinci\",\"çğış\"]"]},
                    {"id": 3, "method": "znVeri", "params": ["urunler"]}]
        p = wine(exe, ek=self.sahte(mesajlar, kapat_ms=500), bekle=False)
        # Not installed: it offers to install itself; No opens it once from here.
        kutu = self.kutu()
        self.assertEqual(kutu["baslik"], "ZERAF Kurulum")
        self.assertEqual(sorted(d["kimlik"] for d in kutu["dugmeler"]), [6, 7])
        self.dugme(7)
        self.assertEqual(p.wait(timeout=90), 0)
        s = self.satirlar()
        self.assertFalse([x for x in s if ".yer" in x or "HATA" in x])
        self.sirali_icinde(s, [
            r"^pencere gorunur=1 sinif=webview baslik=ZERAF ",
            # Page text is served at an origin of its own, through the resource filter.
            r"^WebView.AddWebResourceRequestedFilter https://yerel\.zenira\.invalid/\* baglam=0$",
            r"^WebView.Navigate https://yerel\.zenira\.invalid/$",
            r"^Environment.CreateWebResourceResponse durum=200 .*Content-Type: text/html; charset=utf-8.* "
            r"govde=(?i:<!doctype html>)",
            r"^WebView.ExecuteScript window._rpc\[1\].resolve\(true\)",
            r"^WebView.ExecuteScript window._rpc\[2\].resolve\(true\)",
            r'^WebView.ExecuteScript window._rpc\[3\].resolve\("\[\\"ikinci\\",\\"çğış\\"\]"\)',
            r"^kullanici pencereyi kapatir",
        ])
        veri = self.veri_klasoru()
        with open(os.path.join(veri, "urunler.json"), encoding="utf-8") as f:
            self.assertEqual(f.read(), '["ikinci","çğış"]')
        with open(os.path.join(veri, "urunler.json.bak"), encoding="utf-8") as f:
            self.assertEqual(f.read(), '["ilk"]')
        # Nothing of the writes' own temporary files stays behind.
        self.assertEqual(sorted(a for a in os.listdir(veri) if a.startswith("urunler")), ["urunler.json", "urunler.json.bak"])

    def test_zeraf_kosullu_yazma_kilidi_bekler(self):
        # Another process holds the document's lock (LockFileEx) and stores its own text
        # while ZERAF.exe's writes wait for the lock without holding the window: a
        # conditional one through the bridge, based on the text before, must then find
        # the newer text and answer a conflict; a plain one as a body is answered later,
        # through the runtime's deferral, and stored after the other's text.
        ilk, oteki, govde = '["ilk"]', '["oteki"]', '["govde"]'
        taban = "%d-%s" % (len(ilk.encode()), hashlib.sha256(ilk.encode()).hexdigest())
        isaret = os.path.join(self.klasor, "kilit.json")
        tutan = wine(self.yardimci, "kilitli", windows_yolu(isaret), windows_yolu(self.gunluk), ilk, oteki,
                     bekle=False)
        son = time.monotonic() + 90
        while not os.path.exists(isaret) and tutan.poll() is None and time.monotonic() < son:
            time.sleep(0.1)
        self.assertTrue(os.path.exists(isaret), "the helper never held the lock")
        exe = self.program("ZERAF.exe")
        mesajlar = [{"id": 1, "method": "znGovde", "params": []},
                    {"id": 2, "method": "znVeriYazSurumlu", "params": ["urunler", '["zeraf"]', taban]},
                    "govde POST veri?ad=urunler https://yerel.zenira.invalid " + govde,
                    {"id": 3, "method": "znSurum", "params": []}]
        p = wine(exe, ek=self.sahte(mesajlar, kapat_ms=500), bekle=False)
        self.assertEqual(self.kutu()["baslik"], "ZERAF Kurulum")  # not installed: No opens it once
        self.dugme(7)
        self.assertEqual(tutan.wait(timeout=120), 0)
        self.assertEqual(p.wait(timeout=90), 0)
        surum = "%d-%s" % (len(oteki.encode()), hashlib.sha256(oteki.encode()).hexdigest())
        s = self.satirlar()
        self.sirali_icinde(s, [
            r"^WebMessageReceivedEventArgs.TryGetWebMessageAsString$",
            r"^sayfa govde ister POST ",
            r"^WebResourceRequestedEventArgs.GetDeferral$",
            # The window answers the page meanwhile.
            r'^WebView.ExecuteScript window._rpc\[3\].resolve\("1\.1\.0"\)',
            r'^WebView.ExecuteScript window._rpc\[2\].resolve\(\{"durum":"cakisma","surum":"%s"\}\)' % surum,
        ])
        self.sirali_icinde(s, [
            r"^WebResourceRequestedEventArgs.GetDeferral$",
            r"^Environment.CreateWebResourceResponse durum=200 .*yazildi",
            r"^WebResourceRequestedEventArgs.put_Response$",
            r"^Deferral.Complete$",
        ])
        with open(os.path.join(self.veri_klasoru(), "urunler.json"), encoding="utf-8") as f:
            self.assertEqual(f.read(), govde)
        with open(os.path.join(self.veri_klasoru(), "urunler.json.bak"), encoding="utf-8") as f:
            self.assertEqual(f.read(), oteki)

    def test_zeraf_belgeleri_govde_olarak_tasir(self):
        # A runtime without shared buffers: the page gets the body address from znGovde and
        # writes and reads the list as bodies through WebView2's resource-request filter,
        # from page text's own origin.
        # Then the table of hostile requests as the double can play them (WebView2 hands
        # every kind of body over as the same stream): an opaque origin (a sandboxed
        # frame), a foreign one (a foreign frame), none (a request without CORS), the
        # page's own without the key; a stream that fails half-way, a body past 40 MiB,
        # a broken query. None gets anything of the store: the list and its backup stay.
        exe = self.program("ZERAF.exe")
        kendi = "https://yerel.zenira.invalid"
        ilk, liste = '[{"ad":"Ayran","fiyat":10}]', '[{"ad":"Ayran","fiyat":12.5}]'
        surum = "%d-%s" % (len(liste.encode()), hashlib.sha256(liste.encode()).hexdigest())
        anahtarsiz = "https://govde.zenira.invalid/zn/veri?ad=urunler"
        dusman = [("GET", "veri?ad=urunler", "null", ""), ("POST", "veri?ad=urunler", "null", "[]"),
                  ("GET", "veri?ad=urunler", "https://yabanci.test", ""),
                  ("POST", "veri?ad=urunler", "https://yabanci.test", "[]"),
                  ("GET", "veri?ad=urunler", "-", ""), ("POST", "veri?ad=urunler", "-", "[]"),
                  ("GET", anahtarsiz, kendi, ""), ("POST", anahtarsiz, kendi, "[]")]
        mesajlar = [{"id": 1, "method": "znGovde", "params": []},
                    "govde POST veri?ad=urunler %s %s" % (kendi, ilk),
                    "govde POST veri?ad=urunler %s %s" % (kendi, liste),
                    "govde GET veri?ad=urunler %s" % kendi] + [
                    ("govde %s %s %s %s" % d).rstrip() for d in dusman] + [
                    "govde POST veri?ad=urunler %s @kesik20 %s" % (kendi, '[{"ad":"Ayran","fiyat":99},{"ad":"Süt"}]'),
                    "govde POST veri?ad=urunler %s @buyuk" % kendi,
                    "govde GET veri?ad=urun%%ZZler %s" % kendi,
                    # A document of exactly 40 MiB, stored and answered: what the host holds meanwhile.
                    "govde POST veri?ad=buyuk %s @tam" % kendi,
                    "govde GET veri?ad=buyuk %s" % kendi]
        p = wine(exe, ek=self.sahte(mesajlar, kapat_ms=500, paylasimsiz="1"), bekle=False)
        self.assertEqual(self.kutu()["baslik"], "ZERAF Kurulum")  # not installed: No opens it once
        self.dugme(7)
        self.assertEqual(p.wait(timeout=120), 0)
        s = self.satirlar()
        self.assertFalse([x for x in s if ".yer" in x or "HATA" in x or "suzgece uymaz" in x])
        # Asked for, not there: the page gets no buffer road, the bodies go as requests.
        self.assertTrue([x for x in s if x == "Environment.QueryInterface Environment12"])
        self.assertFalse([x for x in s if "CreateSharedBuffer" in x or "PostSharedBufferToScript" in x
                          or "govde_paylasimli" in x or "zn-govde" in x])
        yanit = r"^Environment.CreateWebResourceResponse durum="
        self.sirali_icinde(s, [
            r"^WebView.add_WebResourceRequested$",
            r"^WebView.AddWebResourceRequestedFilter https://govde\.zenira\.invalid/zn/\* baglam=0$",
            r'^WebView.ExecuteScript window._rpc\[1\].resolve\("https://govde\.zenira\.invalid/zn/[0-9a-f]{32}/"\)',
            yanit + r"200 .*Access-Control-Allow-Origin: %s.*yazildi" % re.escape(kendi),
            r"^WebResourceRequestedEventArgs.put_Response$",
            yanit + r"200 .*yazildi",
            yanit + r"200 .*Zn-Surum: %s.* uzunluk=%d " % (surum, len(liste)),
        ] + [yanit + r"403 .*forbidden"] * len(dusman) + [
            r"^KesikAkis.Read basarisiz$",
            yanit + r"400 .*the body did not arrive whole",
            yanit + r"413 .*body too large",
            yanit + r"400 .*bad request",
            yanit + r"200 .*yazildi",
            yanit + r"200 .* uzunluk=41943040 ",
            r"^kullanici pencereyi kapatir",
        ])
        # Answered at once, none of them needed the runtime to wait.
        self.assertFalse([x for x in s if "GetDeferral" in x])
        veri = self.veri_klasoru()
        with open(os.path.join(veri, "urunler.json"), encoding="utf-8") as f:
            self.assertEqual(f.read(), liste)
        with open(os.path.join(veri, "urunler.json.bak"), encoding="utf-8") as f:
            self.assertEqual(f.read(), ilk)
        self.assertEqual(sorted(a for a in os.listdir(veri) if a.startswith("urunler")),
                         ["urunler.json", "urunler.json.bak"])
        # One copy of the 40 MiB document in the host while it is answered: the process's
        # private memory before the request and as the runtime gets the response.
        once = [float(m.group(1)) for x in s for m in [re.search(r"^sayfa govde ister GET .*ad=buyuk bellek=([\d.]+)", x)] if m]
        sonra = [float(m.group(1)) for x in s
                 for m in [re.search(r"^Environment.CreateWebResourceResponse durum=200 .* uzunluk=41943040 bellek=([\d.]+)", x)] if m]
        print("the host answering a 40 MiB document: %.1f MB private before, %.1f MB as it is answered (+%.1f MB)"
              % (once[0], sonra[0], sonra[0] - once[0]))
        self.assertLess(sonra[0] - once[0], 60)

    def test_zeraf_belgeleri_paylasimli_bellekle_tasir(self):
        # A runtime with shared buffers: the page text gets the buffer road, and the double
        # plays the page's part of it. The list is written into a writable buffer the host
        # made for it and read back from a read-only one, byte for byte; a small answer
        # settles through a script. The host decides each request as one to the body
        # address: a foreign document, the page without the key, a body past 40 MiB get
        # nothing of the store, and no buffer for a body.
        exe = self.program("ZERAF.exe")
        liste = json.dumps([{"id": "k%d" % i, "ad": "Ürün %d şeker" % i, "fiyat": 12.5 + i} for i in range(2000)],
                           ensure_ascii=False, separators=(",", ":"))
        bayt = liste.encode()
        surum = "%d-%s" % (len(bayt), hashlib.sha256(bayt).hexdigest())
        anahtarsiz = "https://govde.zenira.invalid/zn/veri?ad=urunler"
        mesajlar = [{"id": 1, "method": "znGovde", "params": []},
                    "paylasimli POST veri?ad=urunler - %s" % liste,
                    "paylasimli GET veri?ad=urunler -",
                    "paylasimli GET veri?ad=urunler https://yabanci.test/",
                    "paylasimli POST veri?ad=urunler https://yabanci.test/ []",
                    "paylasimli GET %s -" % anahtarsiz,
                    "paylasimli POST veri?ad=urunler - @buyuk",
                    "paylasimli POST veri?ad=deneme - [1]",
                    "paylasimli GET veri?ad=deneme -",
                    # Messages no page helper sends: each field of another type, none at all,
                    # no JSON, a body said to be in place for a write never asked for.
                    'ileti {"no":20,"belge":5,"tur":"iste","adres":7,"yontem":["POST"],"boyut":-1}',
                    'ileti {"no":"21","tur":"iste"}',
                    'ileti {"no":22,"belge":"sahne","tur":"iste","yontem":"POST","boyut":"x"}',
                    'ileti {"no":23,"belge":"sahne","tur":"dolu","yazilan":5,"tam":true}',
                    'ileti [1,2]', 'ileti not json',
                    "paylasimli GET veri?ad=deneme -",
                    # Room asked for twice and never filled: the road is busy for this
                    # document, and given back when another document of the window asks.
                    "paylasimli POST veri?ad=deneme - @doldurma",
                    "paylasimli POST veri?ad=deneme - @doldurma",
                    "paylasimli POST veri?ad=deneme - [2]",
                    'ileti {"no":99,"belge":"sonraki","tur":"iste","adres":"$TABANveri?ad=deneme","yontem":"POST","boyut":9}']
        p = wine(exe, ek=self.sahte(mesajlar, kapat_ms=500), bekle=False)
        self.assertEqual(self.kutu()["baslik"], "ZERAF Kurulum")
        self.dugme(7)
        self.assertEqual(p.wait(timeout=120), 0)
        s = self.satirlar()
        self.assertFalse([x for x in s if ".yer" in x or "HATA" in x], s)
        yanit = r"^WebView.ExecuteScript window.znGovdeYaniti&&window.znGovdeYaniti\(\"sahne\",%d,"
        self.sirali_icinde(s, [
            r"^Environment.QueryInterface Environment12$",
            r"^WebView.QueryInterface WebView2_17$",
            r"^WebView.AddScriptToExecuteOnDocumentCreated .*The body road over WebView2's shared buffers",
            # The write: room asked for and given writable, filled, then the body decided and stored.
            r"^sayfa paylasimli ister POST .* no=1$",
            r"^Environment.CreateSharedBuffer boy=%d " % (len(bayt) * 3),
            r'^WebView.PostSharedBufferToScript erisim=1 ek=\{"belge":"sahne","no":1,"tur":"yer"\}$',
            r"^sayfa paylasimli tampona yazar no=1 yazilan=%d yazilir$" % len(bayt),
            r'^sayfa paylasimli iletir zn-govde\\n\{"no":1,.*"tur":"dolu","yazilan":%d,"tam":true\}' % len(bayt),
            (yanit % 1) + r'200,"",".*yazildi',
            r"^SharedBuffer.Close boy=%d$" % (len(bayt) * 3),
            # The read: the stored text in a read-only buffer, whole.
            r"^sayfa paylasimli ister GET .* no=2$",
            r"^Environment.CreateSharedBuffer boy=%d " % len(bayt),
            r'^WebView.PostSharedBufferToScript erisim=0 ek=.*"surum":"%s"' % surum,
            r"^sayfa paylasimli yanit okur no=2 durum=200 boy=%d ozet=%s salt-okunur " % (len(bayt), self.fnv(bayt)),
            r"^SharedBuffer.Close boy=%d$" % len(bayt),
            # Refused, and given nothing: neither the document nor room for a body.
            (yanit % 3) + r"403,",
            (yanit % 4) + r"403,",
            (yanit % 5) + r"403,",
            r"^Environment.CreateSharedBuffer boy=41943044 ",
            (yanit % 6) + r"413,",
            (yanit % 7) + r'200,"",".*yazildi',
            (yanit % 8) + r'200,"3-[0-9a-f]{64}","\[1\]"',
            # Each answered as a request of its kind, or left without an answer; the
            # program goes on and answers the next one.
            r'^WebView.ExecuteScript window.znGovdeYaniti&&window.znGovdeYaniti\("",20,403,',
            r'^WebView.ExecuteScript window.znGovdeYaniti&&window.znGovdeYaniti\("sahne",22,403,',
            (yanit % 9) + r'200,"3-[0-9a-f]{64}","\[1\]"',
            r"^sayfa paylasimli tamponu doldurmaz no=10$",
            r"^sayfa paylasimli tamponu doldurmaz no=11$",
            (yanit % 12) + r"0,'',null,\"busy: a write is under way\"",
            r"^SharedBuffer.Close boy=27$",
            r"^SharedBuffer.Close boy=27$",
            r"^Environment.CreateSharedBuffer boy=9 ",
            r'^WebView.PostSharedBufferToScript erisim=1 ek=\{"belge":"sonraki","no":99,"tur":"yer"\}$',
            r"^kullanici pencereyi kapatir",
        ])
        self.assertEqual(len([x for x in s if x.startswith("Environment.CreateSharedBuffer")]), 7)
        self.assertFalse([x for x in s if re.match(r"^WebView.ExecuteScript .*znGovdeYaniti\(\S*,2[13],", x)])
        veri = self.veri_klasoru()
        with open(os.path.join(veri, "urunler.json"), "rb") as f:
            self.assertEqual(f.read(), bayt)
        with open(os.path.join(veri, "deneme.json"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "[1]")

    @staticmethod
    def fnv(b):
        h = 1469598103934665603
        for c in b:
            h = ((h ^ c) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
        return "%016x" % h

    def test_uygulama_penceresinin_govde_yolu_yok(self):
        # An application window has no body road at all: the runtime is never asked to
        # hand a request to the body address to the program.
        exe = self.program("ZENIRA.exe")
        mesajlar = ["govde POST https://govde.zenira.invalid/zn/%s/veri?ad=urunler https://zedefter.%s []"
                    % ("0" * 32, ALAN_ADI)]
        p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(mesajlar, kapat_ms=500), bekle=False)
        self.assertEqual(p.wait(timeout=90), 0)
        s = self.satirlar()
        self.assertFalse([x for x in s if "AddWebResourceRequestedFilter" in x], s)
        self.sirali_icinde(s, [r"^sayfa govde ister POST .* \(suzgece uymaz\)"])

    def test_gec_gelen_tarayici_hatalari_soylenir(self):
        # The environment completing with "access denied" (a data folder that cannot be
        # written), the controller with ERROR_INVALID_STATE (the data folder in use by a
        # browser of other options): the user is told, as for a refusal at once.
        exe = self.program("ZENIRA.exe")
        for degisken, kod, satir in (("ortam_sonucu", "80070005", "EnvironmentCompletedHandler.Invoke 80070005"),
                                     ("denetci_sonucu", "8007139F", "ControllerCompletedHandler.Invoke 8007139f")):
            with self.subTest(degisken):
                if os.path.exists(self.gunluk):
                    os.remove(self.gunluk)
                p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(**{degisken: kod}), bekle=False)
                kutu = self.kutu(sure=40)
                self.assertEqual(kutu["baslik"], "ZENİRA")
                self.assertEqual(kutu["metin"], "Program penceresi açılamadı. Microsoft Edge WebView2 çalışma zamanı "
                                                "gerekli:\n" + INDIRME_ADRESI)
                self.dugme(1)
                self.assertEqual(p.wait(timeout=60), 0)
                s = self.satirlar()
                self.assertIn(satir, s)
                self.assertFalse([x for x in s if x.startswith("WebView.")], "no browser to go on with")

    def test_yeni_pencere_istekleri_acilir_pencere_acmaz(self):
        # window.open() (about:blank), a Ctrl-click or middle click on one of the vendor's
        # links, a burst of foreign ones, a script address: each is handled, the engine
        # opens no window of its own; the own address loads in the window, the foreign
        # ones go to the default browser within the window's limit (three at once).
        exe = self.program("ZENIRA.exe")
        kendi = "https://zedefter.%s/belge/7" % ALAN_ADI
        adimlar = ["yenipencere about:blank", "yenipencere " + kendi, "yenipencere https://yabanci.example/ 5",
                   "yenipencere javascript:void(0)"]
        p = wine(exe, "--uygulama", "zedefter", ek=self.sahte(adimlar, kapat_ms=500))
        self.assertEqual(p.returncode, 0)
        s = self.satirlar()
        self.assertFalse([x for x in s if ".yer" in x or "HATA" in x or "motor kendi" in x], s)
        self.assertEqual(len([x for x in s if x == "NewWindowRequestedEventArgs.put_Handled 1"]), 8, s)
        self.sirali_icinde(s, [r"^WebView.add_NewWindowRequested$",
                               r"^sayfa yeni pencere ister about:blank$",
                               r"^WebView.Navigate " + re.escape(kendi) + "$"])
        self.assertEqual(len([x for x in s if x.startswith("WebView.Navigate ")]), 2, "the start and the own link")
        son = time.monotonic() + 20
        while len(self.kayitlar()) < 3 and time.monotonic() < son:
            time.sleep(0.1)
        time.sleep(1)
        self.assertEqual([k["argv"][1:] for k in self.kayitlar()],
                         [["url.dll,FileProtocolHandler", "https://yabanci.example/"]] * 3)

    def test_zegor_tam_ekran_ve_uyanik(self):
        # The release's ZEGOR.exe, downloaded alone: it writes the loader it carries beside
        # itself. On a first start its window is maximised: it goes over the whole screen
        # (restored first, it does not snap back), keeps the display and the machine awake
        # while it runs, and lets go when it ends. Leaving full screen gives the maximised
        # window back. From a restored placement likewise, back to that placement.
        exe = self.program("ZEGOR.exe", yukleyici=SDK_ILE, yayin=True)
        adimlar = ["bekle 2500", "pencere", {"id": 1, "method": "znTamEkran", "params": []}, "pencere"]
        for yerlesim, once, sonra in ((None, r"showCmd=3 ", r"showCmd=3 .* cerceve=1"),
                                      ("[1,100,60,1100,760]", r"showCmd=1 normal=\[100,60,1100,760\]",
                                       r"showCmd=1 normal=\[100,60,1100,760\] dikdortgen=\[100,60,1100,760\] "
                                       r"cerceve=1")):
            with self.subTest(yerlesim=yerlesim):
                if os.path.exists(self.gunluk):
                    os.remove(self.gunluk)
                if yerlesim:
                    with open(os.path.join(self.veri_klasoru(), "pencere-zegor.json"), "w") as f:
                        f.write(yerlesim)
                p = wine(exe, ek=self.sahte(adimlar, kapat_ms=300), bekle=False)
                self.assertEqual(self.kutu()["baslik"], "ZEGÖR Kiosk Kurulum")  # not installed: No opens it once
                self.dugme(7)
                self.assertEqual(p.wait(timeout=90), 0)
                self.assertTrue(os.path.exists(os.path.join(self.klasor, "WebView2Loader.dll")))
                s = self.satirlar()
                self.assertFalse([x for x in s if ".yer" in x or "HATA" in x], s)
                self.sirali_icinde(s, [
                    r"^pencere gorunur=1 sinif=webview baslik=ZEGÖR Kiosk simge=1 " + once,
                    r"^WebView.Navigate https://yerel\.zenira\.invalid/$",
                    r"^Environment.CreateWebResourceResponse durum=200 .* govde=(?i:<!doctype html>)",
                    r"^bekle 2500$",
                    r"^pencere .*showCmd=1 .* dikdortgen=\[0,0,1280,800\] cerceve=0 uyanik=80000003$",
                    r'^WebView.ExecuteScript window._rpc\[1\].resolve\(false\)',
                    r"^pencere .*" + sonra + r" uyanik=80000003$",
                    r"^surec biter uyanik=80000000$",
                ])

    def test_komut_satiri_windowsun_okudugu_gibi(self):
        tablo = [
            ["a\"b", "\"", "\"\""],
            ["a\\\"b", "a\\\\\"b", "\\\"", "\\\\\""],
            ["son\\", "son boşluk\\", "son\\\\", "C:\\Program Files\\ZENİRA\\"],
            ["", "x", ""],
            ["iki kelime", " baştaki", "sondaki ", "  "],
            ["sekme\tiçinde", "\t"],
            ["İĞÜŞÖÇ ığüşöç", "ZENİRA Masaüstü", "€ ✓"],
            ["$w.CreateShortcut('C:\\x y.lnk');$k.Save();", "%PATH%", "a&b|c>d"],
        ]
        girdi = os.path.join(self.klasor, "tablo.json")
        cikti = os.path.join(self.klasor, "okunan.json")
        with open(girdi, "w", encoding="utf-8") as f:
            json.dump(tablo, f, ensure_ascii=False)
        self.assertEqual(wine(self.yardimci, "tablo", windows_yolu(girdi), windows_yolu(cikti)).returncode, 0)
        with open(cikti, encoding="utf-8") as f:
            sonuc = json.load(f)
        self.assertEqual(len(sonuc), len(tablo))
        for s in sonuc:
            self.assertEqual(s["hata"], "")
            self.assertEqual(s["okunan"], s["beklenen"])

    def test_cmd_metni_degismeden_ulasir(self):
        # The delayed removal's text, quotes and & included, reaches cmd as it stands:
        # only then does rmdir get the whole folder name.
        klasor = os.path.join(self.klasor, "Silinecek Klasör & İş")
        os.makedirs(os.path.join(klasor, "simge"))
        with open(os.path.join(klasor, "ZENIRA.exe"), "w") as f:
            f.write("x")
        self.assertEqual(wine(self.yardimci, "sil", windows_yolu(klasor)).returncode, 0)
        son = time.monotonic() + 30
        while os.path.exists(klasor) and time.monotonic() < son:
            time.sleep(0.2)
        self.assertFalse(os.path.exists(klasor))
        self.assertTrue(os.path.exists(self.klasor), "nothing beside it removed")


if __name__ == "__main__":
    unittest.main(verbosity=2)
