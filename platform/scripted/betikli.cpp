#include "platform/scripted/betikli.h"

#include <cstdio>
#include <cstdlib>

#include "temel/metin.h"

namespace betikli {

namespace {

json metinAlani(const char16_t* s) { return s ? json(metin::u8(s)) : json(nullptr); }

template <typename T>
T alan(const json& j, const char* ad, T varsayilan) {
  if (j.is_object()) {
    auto it = j.find(ad);
    if (it != j.end() && !it->is_null()) return it->get<T>();
  }
  return varsayilan;
}

constexpr uint32_t GERI_CAGRI = 0x0400 + 90;  // a browser event due at dispatch time

json dortgen(const platform::RECT& r) { return json::array({r.left, r.top, r.right, r.bottom}); }

thread_local bool uyanik = false;  // this task was woken by the virtual clock and runs

}  // namespace

Betikli::Betikli(Isleyici isleyici, KomutKaynagi kaynak, std::function<void()> uyandir)
    : isleyici_(std::move(isleyici)), kaynak_(std::move(kaynak)), uyandir_(std::move(uyandir)) {
  monitorleriAyarla(json::array({json::array({0, 0, 1920, 1080, 0, 0, 1920, 1040})}));
}

void Betikli::monitorleriAyarla(const json& liste) {
  std::vector<platform::monitor> yeni;
  for (const auto& e : liste) {
    platform::monitor m;
    m.ML = e.at(0);
    m.MT = e.at(1);
    m.MR = e.at(2);
    m.MB = e.at(3);
    m.WL = e.size() > 4 ? e.at(4).get<int32_t>() : m.ML;
    m.WT = e.size() > 5 ? e.at(5).get<int32_t>() : m.MT;
    m.WR = e.size() > 6 ? e.at(6).get<int32_t>() : m.MR;
    m.WB = e.size() > 7 ? e.at(7).get<int32_t>() : m.MB;
    m.Flags = yeni.empty() ? 1 : 0;  // MONITORINFOF_PRIMARY
    yeni.push_back(m);
  }
  std::lock_guard<std::mutex> k(m_);
  monitorler_ = std::move(yeni);
}

uint32_t Betikli::anaIplikHazirla() {
  return alan<uint32_t>(olay({{"olay", "anaIplikHazirla"}}, Tur::bildirim), "kod", 0);
}

int Betikli::mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) {
  json y =
      olay({{"olay", "mesajKutusu"}, {"baslik", metinAlani(baslik)}, {"metin", metinAlani(metin)}, {"bayrak", bayrak}},
           Tur::soru);
  return alan<int>(y, "sonuc", platform::IDOK);
}

uint32_t Betikli::uygulamaKimligiAyarla(const char16_t* kimlik) {
  return alan<uint32_t>(olay({{"olay", "uygulamaKimligi"}, {"kimlik", metinAlani(kimlik)}}, Tur::bildirim), "kod", 0);
}

platform::CalismaZamaniSurumu Betikli::calismaZamaniSurumu() {
  json y = olay({{"olay", "calismaZamaniSurumu"}}, Tur::soru);
  platform::CalismaZamaniSurumu s;
  s.yukleyiciHatasi = alan<std::string>(y, "yukleyiciHatasi", "");
  s.kod = alan<uint32_t>(y, "kod", 0);
  s.surum = alan<std::string>(y, "surum", "");
  return s;
}

platform::SurecSonucu Betikli::surecBaslat(const platform::SurecIstegi& istek) {
  json o = {{"olay", "surecBaslat"},
            {"program", istek.program},
            {"argumanlar", istek.argumanlar},
            {"gizli", istek.gizli},
            {"bekle", istek.bekle}};
  if (!istek.komutSatiri.empty()) o["komutSatiri"] = istek.komutSatiri;
  json y = olay(o, Tur::soru);
  return {alan<std::string>(y, "hata", ""), alan<int>(y, "cikisKodu", 0)};
}

std::optional<std::string> Betikli::ortam(const std::string& ad) {
  json y = olay({{"olay", "ortam"}, {"ad", ad}}, Tur::sorgu);
  if (y.is_object() && y.contains("deger")) {
    if (y["deger"].is_null()) return std::nullopt;
    return y["deger"].get<std::string>();
  }
  return PosixTaban::ortam(ad);
}

void Betikli::ortamAyarla(const std::string& ad, const std::string& deger) {
  olay({{"olay", "ortamAyarla"}, {"ad", ad}, {"deger", deger}}, Tur::bildirim);
  PosixTaban::ortamAyarla(ad, deger);
}

// The scripted machine plays Windows: the profile folder is USERPROFILE.
std::string Betikli::evKlasoru() {
  json y = olay({{"olay", "evKlasoru"}}, Tur::sorgu);
  if (y.is_object() && y.contains("yol")) return y["yol"].get<std::string>();
  const char* v = std::getenv("USERPROFILE");
  return v ? v : "";
}

std::string Betikli::calisanDosya() {
  json y = olay({{"olay", "calisanDosya"}}, Tur::sorgu);
  if (y.is_object() && y.contains("yol")) return y["yol"].get<std::string>();
  return PosixTaban::calisanDosya();
}

platform::DosyaTuru Betikli::dosyaTuru(const std::string& yol) {
  json y = olay({{"olay", "dosyaTuru"}, {"yol", yol}}, Tur::sorgu);
  if (y.is_object() && y.contains("tur")) {
    auto t = y["tur"].get<std::string>();
    return t == "klasor"  ? platform::DosyaTuru::klasor
           : t == "dosya" ? platform::DosyaTuru::dosya
                          : platform::DosyaTuru::yok;
  }
  return PosixTaban::dosyaTuru(yol);
}

}  // namespace betikli

namespace betikli {

// ---- Files: real, and reported ----

std::optional<std::string> Betikli::dosyaOku(const std::string& yol) {
  bool var = dosyaTuru(yol) == platform::DosyaTuru::dosya;
  json y = olay({{"olay", "dosyaOku"}, {"yol", yol}, {"var", var}}, Tur::bildirim);
  if (!var || (y.is_object() && y.contains("hata"))) return std::nullopt;
  return PosixTaban::dosyaOku(yol);
}

std::string Betikli::dosyaYaz(const std::string& yol, const std::string& veri, bool kalici) {
  json y = olay({{"olay", "dosyaYaz"}, {"yol", yol}, {"boyut", veri.size()}, {"kalici", kalici}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::dosyaYaz(yol, veri, kalici);
}

std::string Betikli::yenidenAdlandir(const std::string& eski, const std::string& yeni) {
  json y = olay({{"olay", "yenidenAdlandir"}, {"eski", eski}, {"yeni", yeni}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::yenidenAdlandir(eski, yeni);
}

std::string Betikli::dosyaSil(const std::string& yol) {
  json y = olay({{"olay", "dosyaSil"}, {"yol", yol}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::dosyaSil(yol);
}

std::string Betikli::klasorOlustur(const std::string& yol) {
  json y = olay({{"olay", "klasorOlustur"}, {"yol", yol}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::klasorOlustur(yol);
}

std::string Betikli::geciciKlasor() {
  json y = olay({{"olay", "geciciKlasor"}}, Tur::sorgu);
  if (y.is_object() && y.contains("yol")) return y["yol"].get<std::string>();
  for (const char* ad : {"TEMP", "TMP", "TMPDIR"})
    if (const char* v = std::getenv(ad); v && *v) return v;
  return "/tmp";
}

std::optional<std::vector<std::string>> Betikli::klasorListele(const std::string& yol) {
  json y = olay({{"olay", "klasorListele"}, {"yol", yol}}, Tur::bildirim);
  if (y.is_object() && y.contains("hata")) return std::nullopt;
  return PosixTaban::klasorListele(yol);
}

std::string Betikli::klasorSilTumu(const std::string& yol) {
  json y = olay({{"olay", "klasorSilTumu"}, {"yol", yol}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::klasorSilTumu(yol);
}

std::string Betikli::dosyaDegistirYedekli(const std::string& hedef, const std::string& yeni, const std::string& yedek) {
  json y = olay({{"olay", "dosyaDegistir"}, {"hedef", hedef}, {"yeni", yeni}, {"yedek", yedek}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::dosyaDegistirYedekli(hedef, yeni, yedek);
}

// ---- The virtual clock ----

std::jthread Betikli::gorevBaslat(std::function<void(std::stop_token)> is) {
  // A new task counts as running until it first sleeps, so time never passes it by.
  {
    std::lock_guard<std::mutex> k(saatKilidi_);
    ++uyananlar_;
  }
  return std::jthread([this, is = std::move(is)](std::stop_token dur) {
    uyanik = true;
    is(dur);
    uyandirildi();
  });
}

void Betikli::uyandirildi() {
  std::lock_guard<std::mutex> k(saatKilidi_);
  if (uyanik) {
    uyanik = false;
    --uyananlar_;
    saatCv_.notify_all();
  }
}

bool Betikli::bekle(std::stop_token dur, std::chrono::milliseconds sure) {
  std::unique_lock<std::mutex> k(saatKilidi_);
  Uyuyan u{simdi_ + sure.count()};
  uyuyanlar_.insert(&u);
  // Going back to sleep and being counted asleep happen at once, so the clock
  // never sees this task neither running nor sleeping.
  if (uyanik) {
    uyanik = false;
    --uyananlar_;
    saatCv_.notify_all();
  }
  saatCv_.wait(k, dur, [&] { return u.sayildi; });
  uyuyanlar_.erase(&u);
  if (u.sayildi) uyanik = true;  // counted: the clock waits until this task sleeps again or ends
  return u.sayildi && !dur.stop_requested();
}

void Betikli::zamanIlerlet(std::chrono::milliseconds sure) {
  olay({{"olay", "zaman"}, {"ms", sure.count()}}, Tur::bildirim);
  std::unique_lock<std::mutex> k(saatKilidi_);
  saatCv_.wait(k, [&] { return uyananlar_ == 0; });
  int64_t hedef = simdi_ + sure.count();
  for (;;) {
    int64_t enYakin = INT64_MAX;
    for (auto* u : uyuyanlar_)
      if (!u->sayildi) enYakin = std::min(enYakin, u->hedef);
    if (enYakin > hedef) break;
    simdi_ = std::max(simdi_, enYakin);
    for (auto* u : uyuyanlar_)
      if (!u->sayildi && u->hedef <= simdi_) {
        u->sayildi = true;
        ++uyananlar_;
      }
    saatCv_.notify_all();
    saatCv_.wait(k, [&] { return uyananlar_ == 0; });
  }
  simdi_ = hedef;
}

// ---- Windows and the message loop ----

json Betikli::pencereOlayi(const char* ad, platform::HWND h) { return {{"olay", ad}, {"hwnd", h}}; }

void Betikli::RegisterClass(const char16_t* sinif, platform::WNDPROC yordam, int simgeKaynagi) {
  {
    std::lock_guard<std::mutex> k(m_);
    yordam_ = yordam;
  }
  olay({{"olay", "sinifKaydet"}, {"sinif", metinAlani(sinif)}, {"simgeKaynagi", simgeKaynagi}}, Tur::bildirim);
}

platform::HWND Betikli::CreateWindow(const char16_t* sinif, const char16_t* baslik, uint32_t stil, int x, int y,
                                     int genislik, int yukseklik) {
  platform::HWND h;
  {
    std::lock_guard<std::mutex> k(m_);
    h = ++sonHwnd_;
    Pencere p;
    p.baslik = baslik ? metin::u8(baslik) : "";
    p.stil = stil;
    if (x == INT32_MIN) x = 40, y = 40;  // CW_USEDEFAULT
    p.normal = p.gercek = {x, y, x + genislik, y + yukseklik};
    pencereler_[h] = p;
  }
  olay({{"olay", "pencereOlustur"},
        {"hwnd", h},
        {"sinif", metinAlani(sinif)},
        {"baslik", metinAlani(baslik)},
        {"stil", stil},
        {"x", x},
        {"y", y},
        {"genislik", genislik},
        {"yukseklik", yukseklik}},
       Tur::bildirim);
  return h;
}

int Betikli::GetSystemMetrics(int indeks) {
  std::lock_guard<std::mutex> k(m_);
  const auto& m = monitorler_.at(0);
  return indeks == platform::SM_CXSCREEN ? m.MR - m.ML : indeks == platform::SM_CYSCREEN ? m.MB - m.MT : 0;
}

platform::RECT Betikli::calismaAlani(platform::HWND h) {
  // Called with m_ held.
  const auto& p = pencereler_.at(h);
  auto r = p.normal;
  int64_t enIyi = -1;
  platform::RECT sonuc{monitorler_[0].WL, monitorler_[0].WT, monitorler_[0].WR, monitorler_[0].WB};
  for (const auto& m : monitorler_) {
    int64_t g = std::min(r.right, m.MR) - std::max(r.left, m.ML);
    int64_t y = std::min(r.bottom, m.MB) - std::max(r.top, m.MT);
    int64_t alan = g > 0 && y > 0 ? g * y : 0;
    if (alan > enIyi) {
      enIyi = alan;
      sonuc = {m.WL, m.WT, m.WR, m.WB};
    }
  }
  return sonuc;
}

void Betikli::durumDegistir(platform::HWND h, int durum) {
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    if (it == pencereler_.end()) return;
    auto& p = it->second;
    p.durum = durum;
    p.gorunur = true;
    if (durum == platform::SW_SHOWMAXIMIZED)
      p.gercek = calismaAlani(h);
    else if (durum == platform::SW_SHOWNORMAL)
      p.gercek = p.normal;
  }
  pencereyeGonder(h, platform::WM_SIZE);
  pencereyeGonder(h, platform::WM_MOVE);
}

bool Betikli::ShowWindow(platform::HWND h, int komut) {
  olay({{"olay", "pencereGoster"}, {"hwnd", h}, {"komut", komut}}, Tur::bildirim);
  int durum;
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    if (it == pencereler_.end()) return false;
    durum = it->second.durum;
  }
  switch (komut) {
    case platform::SW_MAXIMIZE:
      durumDegistir(h, platform::SW_SHOWMAXIMIZED);
      break;
    case platform::SW_MINIMIZE:
    case platform::SW_SHOWMINIMIZED:
      durumDegistir(h, platform::SW_SHOWMINIMIZED);
      break;
    case platform::SW_SHOWNORMAL:
    case platform::SW_RESTORE:
      durumDegistir(h, platform::SW_SHOWNORMAL);
      break;
    case platform::SW_HIDE: {
      std::lock_guard<std::mutex> k(m_);
      pencereler_[h].gorunur = false;
      break;
    }
    default:
      durumDegistir(h, durum);
  }
  return true;
}

void Betikli::UpdateWindow(platform::HWND h) { olay(pencereOlayi("pencereGuncelle", h), Tur::bildirim); }
void Betikli::SetFocus(platform::HWND h) { olay(pencereOlayi("odakla", h), Tur::bildirim); }

void Betikli::kuyrugaEkle(const platform::MSG& m) {
  {
    std::lock_guard<std::mutex> k(m_);
    kuyruk_.push_back(m);
  }
  if (uyandir_) uyandir_();
}

bool Betikli::PostMessage(platform::HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
  olay({{"olay", "mesajGonder"}, {"hwnd", h}, {"mesaj", mesaj}}, Tur::bildirim);
  if (!IsWindow(h)) return false;
  kuyrugaEkle({h, mesaj, w, l});
  return true;
}

void Betikli::DestroyWindow(platform::HWND h) {
  olay(pencereOlayi("pencereYokEt", h), Tur::bildirim);
  if (!IsWindow(h)) return;
  pencereyeGonder(h, platform::WM_DESTROY);
  std::lock_guard<std::mutex> k(m_);
  pencereler_.erase(h);
}

void Betikli::PostQuitMessage(int kod) {
  olay({{"olay", "cikisMesaji"}, {"kod", kod}}, Tur::bildirim);
  {
    std::lock_guard<std::mutex> k(m_);
    cikis_ = kod;
  }
  if (uyandir_) uyandir_();
}

uint32_t Betikli::GetCurrentThreadId() {
  return static_cast<uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

bool Betikli::PostThreadMessage(uint32_t, uint32_t mesaj, uintptr_t w, intptr_t l) {
  kuyrugaEkle({0, mesaj, w, l});
  return true;
}

void Betikli::geriCagri(std::function<void()> is) {
  {
    std::lock_guard<std::mutex> k(m_);
    geriCagrilar_.push_back(std::move(is));
  }
  kuyrugaEkle({0, GERI_CAGRI, 0, 0});
}

int Betikli::GetMessage(platform::MSG& m) {
  for (;;) {
    {
      std::lock_guard<std::mutex> k(m_);
      if (!kuyruk_.empty()) {
        m = kuyruk_.front();
        kuyruk_.pop_front();
        return 1;
      }
      // As on Windows, the quit message comes once the posted messages are gone.
      if (cikis_) {
        m = {0, platform::WM_QUIT, static_cast<uintptr_t>(*cikis_), 0};
        cikis_.reset();
        return 0;
      }
      if (bitti_) {
        m = {0, platform::WM_QUIT, 0, 0};
        return 0;
      }
    }
    std::optional<json> k;
    bool bitti = false;
    if (kaynak_) {
      olay({{"olay", "mesajBekle"}}, Tur::bildirim);
      k = kaynak_(bitti);
    } else {
      json y = olay({{"olay", "mesajBekle"}}, Tur::soru);
      if (y.is_object() && y.contains("komut"))
        k = y;
      else
        bitti = true;
    }
    if (k) {
      komut(*k);
    } else if (bitti) {
      // Nothing more will come from outside: the user closes every window.
      std::lock_guard<std::mutex> kilit(m_);
      bitti_ = true;
      for (auto& [h, p] : pencereler_) kuyruk_.push_back({h, platform::WM_CLOSE, 0, 0});
    }
  }
}

intptr_t Betikli::DispatchMessage(const platform::MSG& m) {
  if (m.message == GERI_CAGRI) {
    std::function<void()> is;
    {
      std::lock_guard<std::mutex> k(m_);
      if (geriCagrilar_.empty()) return 0;
      is = std::move(geriCagrilar_.front());
      geriCagrilar_.pop_front();
    }
    is();
    return 0;
  }
  if (m.hwnd == 0) return 0;
  platform::WNDPROC y;
  {
    std::lock_guard<std::mutex> k(m_);
    y = yordam_;
  }
  return y ? y(m.hwnd, m.message, m.wParam, m.lParam) : 0;
}

void Betikli::pencereyeGonder(platform::HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
  platform::WNDPROC y;
  {
    std::lock_guard<std::mutex> k(m_);
    y = yordam_;
  }
  if (y) y(h, mesaj, w, l);
}

void Betikli::komut(const json& k) {
  std::string ad = k.value("komut", "");
  platform::HWND h = k.value("hwnd", platform::HWND{0});
  if (!h) {
    std::lock_guard<std::mutex> kilit(m_);
    if (!pencereler_.empty()) h = pencereler_.begin()->first;
  }
  if (ad == "kapat") {
    if (h) kuyrugaEkle({h, platform::WM_CLOSE, 0, 0});
  } else if (ad == "webMesaji") {
    std::string metin = k.value("metin", "");
    geriCagri([this, metin] {
      if (tarayici_) tarayici_->MessageReceived(metin);
    });
  } else if (ad == "izin") {
    int tur = k.value("tur", 0);
    geriCagri([this, tur] {
      int durum = tarayici_ ? tarayici_->PermissionRequested(tur) : 0;
      olay({{"olay", "izinYaniti"}, {"tur", tur}, {"durum", durum}}, Tur::bildirim);
    });
  } else if (ad == "tasi") {
    platform::RECT r{k.at("L"), k.at("T"), k.at("R"), k.at("B")};
    // The window procedure's minimum tracking size holds, as when a user drags a border.
    platform::MINMAXINFO mmi;
    pencereyeGonder(h, platform::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mmi));
    if (mmi.ptMinTrackSize.x > 0 && r.right - r.left < mmi.ptMinTrackSize.x) r.right = r.left + mmi.ptMinTrackSize.x;
    if (mmi.ptMinTrackSize.y > 0 && r.bottom - r.top < mmi.ptMinTrackSize.y) r.bottom = r.top + mmi.ptMinTrackSize.y;
    {
      std::lock_guard<std::mutex> kilit(m_);
      auto it = pencereler_.find(h);
      if (it == pencereler_.end()) return;
      it->second.normal = r;
    }
    durumDegistir(h, platform::SW_SHOWNORMAL);
  } else if (ad == "buyut") {
    durumDegistir(h, platform::SW_SHOWMAXIMIZED);
  } else if (ad == "kucult") {
    durumDegistir(h, platform::SW_SHOWMINIMIZED);
  } else if (ad == "geriYukle") {
    durumDegistir(h, platform::SW_SHOWNORMAL);
  } else if (ad == "etkinlestir") {
    kuyrugaEkle({h, platform::WM_ACTIVATE, k.value("wParam", uintptr_t{1}), 0});
  } else if (ad == "mesaj") {
    kuyrugaEkle({h, k.value("mesaj", uint32_t{0}), k.value("wParam", uintptr_t{0}), k.value("lParam", intptr_t{0})});
  } else if (ad == "zaman") {
    zamanIlerlet(std::chrono::milliseconds(k.value("ms", int64_t{0})));
  } else if (ad == "monitorler") {
    monitorleriAyarla(k.at("liste"));
  } else if (ad == "yok") {
    // nothing: lets the loop wait once more
  } else {
    metin::gunluk("scripted: unknown command ignored: " + k.dump());
  }
}

bool Betikli::SetWindowText(platform::HWND h, const char16_t* metin) {
  olay({{"olay", "pencereBasligi"}, {"hwnd", h}, {"baslik", metinAlani(metin)}}, Tur::bildirim);
  std::lock_guard<std::mutex> k(m_);
  auto it = pencereler_.find(h);
  if (it == pencereler_.end()) return false;
  it->second.baslik = metin ? metin::u8(metin) : "";
  return true;
}

intptr_t Betikli::GetWindowStyle(platform::HWND h) {
  std::lock_guard<std::mutex> k(m_);
  auto it = pencereler_.find(h);
  return it == pencereler_.end() ? 0 : it->second.stil;
}

void Betikli::SetWindowStyle(platform::HWND h, intptr_t stil) {
  olay({{"olay", "pencereStili"}, {"hwnd", h}, {"stil", stil}}, Tur::bildirim);
  std::lock_guard<std::mutex> k(m_);
  auto it = pencereler_.find(h);
  if (it != pencereler_.end()) it->second.stil = stil;
}

bool Betikli::SetWindowPos(platform::HWND h, platform::HWND, int x, int y, int genislik, int yukseklik,
                           uint32_t bayrak) {
  olay({{"olay", "pencereKonumu"},
        {"hwnd", h},
        {"x", x},
        {"y", y},
        {"genislik", genislik},
        {"yukseklik", yukseklik},
        {"bayrak", bayrak}},
       Tur::bildirim);
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    if (it == pencereler_.end()) return false;
    auto& r = it->second.gercek;
    if (!(bayrak & platform::SWP_NOMOVE)) {
      int g = r.right - r.left, yk = r.bottom - r.top;
      r = {x, y, x + g, y + yk};
    }
    if (!(bayrak & platform::SWP_NOSIZE)) r = {r.left, r.top, r.left + genislik, r.top + yukseklik};
    if (it->second.durum == platform::SW_SHOWNORMAL) it->second.normal = r;
  }
  if (!(bayrak & platform::SWP_NOSIZE)) pencereyeGonder(h, platform::WM_SIZE);
  if (!(bayrak & platform::SWP_NOMOVE)) pencereyeGonder(h, platform::WM_MOVE);
  return true;
}

// A standard frame: 8-pixel borders and a 23-pixel caption above.
platform::RECT Betikli::AdjustWindowRect(platform::RECT r, uint32_t stil) {
  if (stil & platform::WS_CAPTION) r = {r.left - 8, r.top - 31, r.right + 8, r.bottom + 8};
  return r;
}

bool Betikli::GetWindowPlacement(platform::HWND h, platform::yerlesim& y) {
  bool var;
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    var = it != pencereler_.end();
    if (var) {
      y.Length = 44;
      y.ShowCmd = static_cast<uint32_t>(it->second.durum);
      y.L = it->second.normal.left;
      y.T = it->second.normal.top;
      y.R = it->second.normal.right;
      y.B = it->second.normal.bottom;
    }
  }
  json o = pencereOlayi("yerlesimAl", h);
  if (var) o["yerlesim"] = {y.ShowCmd, y.L, y.T, y.R, y.B};
  olay(o, Tur::bildirim);
  return var;
}

bool Betikli::SetWindowPlacement(platform::HWND h, const platform::yerlesim& y) {
  olay({{"olay", "yerlesimAyarla"}, {"hwnd", h}, {"yerlesim", {y.ShowCmd, y.L, y.T, y.R, y.B}}}, Tur::bildirim);
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    if (it == pencereler_.end()) return false;
    it->second.normal = {y.L, y.T, y.R, y.B};
  }
  int durum = y.ShowCmd == platform::SW_SHOWMAXIMIZED   ? platform::SW_SHOWMAXIMIZED
              : y.ShowCmd == platform::SW_SHOWMINIMIZED ? platform::SW_SHOWMINIMIZED
                                                        : platform::SW_SHOWNORMAL;
  durumDegistir(h, durum);
  return true;
}

platform::HMONITOR Betikli::MonitorFromRect(const platform::RECT& r, uint32_t bayrak) {
  std::lock_guard<std::mutex> k(m_);
  int64_t enIyi = 0, enYakin = INT64_MAX;
  platform::HMONITOR sonuc = 0, yakin = 0;
  for (size_t i = 0; i < monitorler_.size(); ++i) {
    const auto& m = monitorler_[i];
    int64_t g = std::min<int64_t>(r.right, m.MR) - std::max<int64_t>(r.left, m.ML);
    int64_t y = std::min<int64_t>(r.bottom, m.MB) - std::max<int64_t>(r.top, m.MT);
    if (g > 0 && y > 0 && g * y > enIyi) {
      enIyi = g * y;
      sonuc = i + 1;
    }
    int64_t dx = std::max<int64_t>(0, -g), dy = std::max<int64_t>(0, -y);
    if (dx * dx + dy * dy < enYakin) {
      enYakin = dx * dx + dy * dy;
      yakin = i + 1;
    }
  }
  if (!sonuc && bayrak == platform::MONITOR_DEFAULTTONEAREST) sonuc = yakin;
  return sonuc;
}

platform::HMONITOR Betikli::MonitorFromWindow(platform::HWND h, uint32_t bayrak) {
  platform::RECT r;
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    if (it == pencereler_.end()) return 0;
    r = it->second.gercek;
  }
  return MonitorFromRect(r, bayrak);
}

bool Betikli::GetMonitorInfo(platform::HMONITOR hm, platform::monitor& bilgi) {
  json y = olay({{"olay", "monitorBilgisi"}, {"monitor", hm}}, Tur::bildirim);
  if (y.is_object() && y.value("basarisiz", false)) return false;
  std::lock_guard<std::mutex> k(m_);
  if (hm == 0 || hm > monitorler_.size()) return false;
  bilgi = monitorler_[hm - 1];
  return true;
}

bool Betikli::IsWindow(platform::HWND h) {
  std::lock_guard<std::mutex> k(m_);
  return pencereler_.count(h) > 0;
}

platform::RECT Betikli::GetClientRect(platform::HWND h) {
  std::lock_guard<std::mutex> k(m_);
  auto it = pencereler_.find(h);
  if (it == pencereler_.end()) return {};
  const auto& r = it->second.gercek;
  int g = r.right - r.left, y = r.bottom - r.top;
  if (it->second.stil & platform::WS_CAPTION) g -= 16, y -= 39;
  return {0, 0, std::max(g, 0), std::max(y, 0)};
}

bool Betikli::DwmVar() { return alan<bool>(olay({{"olay", "dwmVar"}}, Tur::sorgu), "var", true); }

void Betikli::DwmSetWindowAttribute(platform::HWND h, uint32_t ozellik, uint32_t deger) {
  olay({{"olay", "dwmOzelligi"}, {"hwnd", h}, {"ozellik", ozellik}, {"deger", deger}}, Tur::bildirim);
}

platform::HICON Betikli::LoadIconFile(const char16_t* yol, int boy) {
  std::string y = yol ? metin::u8(yol) : "";
  bool var = dosyaTuru(y) == platform::DosyaTuru::dosya;
  olay({{"olay", "simgeYukle"}, {"yol", y}, {"boy", boy}, {"var", var}}, Tur::bildirim);
  if (!var) return 0;
  std::lock_guard<std::mutex> k(m_);
  return ++sonSimge_;
}

void Betikli::SetIcon(platform::HWND h, uintptr_t tur, platform::HICON simge) {
  olay({{"olay", "simgeAyarla"}, {"hwnd", h}, {"tur", tur == platform::ICON_BIG ? "buyuk" : "kucuk"}, {"simge", simge}},
       Tur::bildirim);
}

// ---- The browser ----

platform::OrtamSonucu Betikli::CreateCoreWebView2Environment(const char16_t* veriKlasoru,
                                                             platform::TarayiciOlaylari* olaylar) {
  json y = olay({{"olay", "tarayiciOrtami"}, {"veriKlasoru", metinAlani(veriKlasoru)}}, Tur::bildirim);
  {
    std::lock_guard<std::mutex> k(m_);
    tarayici_ = olaylar;
  }
  platform::OrtamSonucu s{alan<std::string>(y, "yukleyiciHatasi", ""), alan<uint32_t>(y, "kod", 0)};
  if (s.yukleyiciHatasi.empty() && s.kod == 0) {
    uint32_t tamam = alan<uint32_t>(y, "tamamKodu", 0);
    geriCagri([olaylar, tamam] { olaylar->EnvironmentCompleted(tamam); });
  }
  return s;
}

void Betikli::CreateCoreWebView2Controller(platform::HWND h) {
  json y = olay(pencereOlayi("tarayiciDenetleyici", h), Tur::bildirim);
  uint32_t tamam = alan<uint32_t>(y, "tamamKodu", 0);
  geriCagri([this, tamam] {
    if (tarayici_) tarayici_->CreateCoreWebView2ControllerCompleted(tamam);
  });
}

void Betikli::SubscribeEvents() { olay({{"olay", "tarayiciOlaylari"}}, Tur::bildirim); }

uint32_t Betikli::GetSettings() {
  return alan<uint32_t>(olay({{"olay", "tarayiciAyarlari"}}, Tur::bildirim), "kod", 0);
}

uint32_t Betikli::PutSetting(platform::TarayiciAyari ayar, bool deger) {
  static const char* adlar[] = {
      "AreDefaultContextMenusEnabled",    "AreDevToolsEnabled",      "IsStatusBarEnabled", "IsZoomControlEnabled",
      "AreBrowserAcceleratorKeysEnabled", "IsSwipeNavigationEnabled"};
  json y = olay({{"olay", "tarayiciAyari"}, {"ayar", adlar[static_cast<int>(ayar)]}, {"deger", deger}}, Tur::bildirim);
  return alan<uint32_t>(y, "kod", 0);
}

void Betikli::Navigate(const char16_t* adres) {
  olay({{"olay", "gezin"}, {"adres", metinAlani(adres)}}, Tur::bildirim);
}

void Betikli::NavigateToString(const char16_t* html) {
  olay({{"olay", "htmlGoster"}, {"html", metinAlani(html)}}, Tur::bildirim);
}

void Betikli::AddScriptToExecuteOnDocumentCreated(const char16_t* betik) {
  olay({{"olay", "belgeBetigi"}, {"betik", metinAlani(betik)}}, Tur::bildirim);
}

void Betikli::ExecuteScript(const char16_t* betik) {
  olay({{"olay", "betikCalistir"}, {"betik", metinAlani(betik)}}, Tur::bildirim);
}

void Betikli::PutBounds(const platform::RECT& r) {
  olay({{"olay", "tarayiciSinirlari"}, {"dortgen", dortgen(r)}}, Tur::bildirim);
}

void Betikli::MoveFocus() { olay({{"olay", "tarayiciOdagi"}}, Tur::bildirim); }

void Betikli::NotifyParentWindowPositionChanged() { olay({{"olay", "tarayiciKonumu"}}, Tur::bildirim); }

}  // namespace betikli
