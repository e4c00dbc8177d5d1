#include "host/yerlesim.h"

#include <array>
#include <chrono>
#include <nlohmann/json.hpp>

#include "app/klasor.h"
#include "app/urun.h"
#include "temel/gomulu.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {

platform::Platform& P() { return platform::simdiki(); }

// Process-wide: one window per process. Only the UI thread writes them.
std::atomic<bool> tamEkranBayragi{false};
// Both saved values mean something only while tamEkranBayragi is true: tamEkranDegistir fills them
// on the way in and reads them on the way out.
intptr_t kayitliStil = 0;
platform::yerlesim kayitliYerlesim;

}  // namespace

std::string yerlesimDosyasi(const std::string& anahtar) {
  return yol::birlestir({klasor::veriKlasoru(), "pencere-" + anahtar + ".json"});
}

std::optional<std::array<int32_t, 5>> yerlesimCoz(const std::string& metin) {
  // With exceptions turned off, damaged text gives a discarded value, which the next line turns
  // into nullopt.
  auto j = nlohmann::json::parse(metin, nullptr, false);
  if (j.is_discarded() || !j.is_array() || j.size() != 5) return std::nullopt;
  std::array<int32_t, 5> d{};
  for (size_t i = 0; i < 5; ++i) {
    const auto& e = j[i];
    // Asked first because the library also counts unsigned numbers as integers. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (e.is_number_unsigned()) {
      if (e.get<uint64_t>() > INT32_MAX) return std::nullopt;
    } else if (e.is_number_integer()) {
      auto v = e.get<int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    } else {
      return std::nullopt;  // fractions, texts and the rest
    }
    d[i] = static_cast<int32_t>(e.get<int64_t>());
  }
  return d;
}

std::function<bool(HWND)> yerlesimYukle(const std::string& anahtar) {
  return [anahtar](HWND h) {
    auto metin = P().dosyaOku(yerlesimDosyasi(anahtar));
    if (!metin) return false;
    auto d = yerlesimCoz(*metin);
    if (!d) return false;
    auto [durum, l, t, r, b] = *d;
    // Widths in 64 bits: two extreme 32-bit edges must not wrap into a plausible size.
    if (int64_t{r} - l < 500 || int64_t{b} - t < 350) return false;
    // A rectangle that touches no monitor, for instance after a second screen was unplugged, is
    // refused, or the window would open out of sight.
    if (P().MonitorFromRect({l, t, r, b}, platform::MONITOR_DEFAULTTONULL) == 0) return false;
    platform::yerlesim y;
    // A first value other than 3 means a normal window, so no number in the file can bring it up
    // minimized or hidden.
    y.ShowCmd = durum == 3 ? platform::SW_SHOWMAXIMIZED : platform::SW_SHOWNORMAL;
    y.L = l;
    y.T = t;
    y.R = r;
    y.B = b;
    return P().SetWindowPlacement(h, y);
  };
}

void yerlesimIzle(const std::string& anahtar, HWND h, std::stop_token dur) {
  // Empty at the start, so the first round that gets this far writes the file even when it already
  // holds the same text.
  std::string son;
  while (P().bekle(dur, std::chrono::seconds(3))) {
    // A window that is gone only skips the round; the loop ends when bekle returns false.
    if (!P().IsWindow(h) || tamEkranBayragi.load()) continue;
    platform::yerlesim y;
    // Minimized is not remembered: the file keeps the last normal or maximized state.
    if (!P().GetWindowPlacement(h, y) || y.ShowCmd == platform::SW_SHOWMINIMIZED) continue;
    // A maximized window whose normal rectangle is 100, 80, 1200, 900 gives [3,100,80,1200,900],
    // the form yerlesimCoz accepts.
    std::string metin = "[" + std::to_string(y.ShowCmd == platform::SW_SHOWMAXIMIZED ? 3 : 1) + "," +
                        std::to_string(y.L) + "," + std::to_string(y.T) + "," + std::to_string(y.R) + "," +
                        std::to_string(y.B) + "]";
    if (metin == son) continue;
    P().klasorOlustur(klasor::veriKlasoru());
    // Replaced whole, so a failed or cut-short write keeps the older file.
    P().dosyaDegistir(yerlesimDosyasi(anahtar), metin);
    son = metin;
  }
}

bool tamEkranDegistir(HWND h) {
  using namespace platform;
  if (!tamEkranBayragi.load()) {
    yerlesim y;
    P().GetWindowPlacement(h, y);
    monitor m;
    HMONITOR hm = P().MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST);
    if (!P().GetMonitorInfo(hm, m)) return false;
    // A maximised window would take its maximised size back from the system as soon
    // as its frame changes: restored first, it stays over the whole monitor. The saved
    // placement still says maximised, so leaving full screen maximises it again.
    if (y.ShowCmd == SW_SHOWMAXIMIZED) P().ShowWindow(h, SW_RESTORE);
    intptr_t stil = P().GetWindowStyle(h);
    kayitliStil = stil;
    kayitliYerlesim = y;
    // On before the window is sized: its windowed minimum no longer holds then.
    tamEkranBayragi.store(true);
    P().SetWindowStyle(h, stil & ~static_cast<intptr_t>(WS_OVERLAPPEDWINDOW));
    P().SetWindowPos(h, HWND_TOP, m.ML, m.MT, m.MR - m.ML, m.MB - m.MT,
                     SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    return true;
  }
  P().SetWindowStyle(h, kayitliStil);
  P().SetWindowPlacement(h, kayitliYerlesim);
  P().SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  tamEkranBayragi.store(false);
  return false;
}

bool tamEkranda() { return tamEkranBayragi.load(); }

void koyuBaslik(HWND h) {
  if (!P().DwmVar()) return;
  P().DwmSetWindowAttribute(h, 20, 1);           // DWMWA_USE_IMMERSIVE_DARK_MODE
  P().DwmSetWindowAttribute(h, 19, 1);           // the same, before Windows 10 20H1
  P().DwmSetWindowAttribute(h, 35, urun::markaRengiColorref);  // caption
  // A COLORREF holds its bytes as blue, green, red, hence the reversed order against the web
  // notation.
  P().DwmSetWindowAttribute(h, 36, 0x00F5EBE6);  // caption text #E6EBF5
}

void simgeAta(HWND h, const std::string& anahtar) {
  std::string dosya = yol::birlestir({klasor::kurulumKlasoru(), "simge", anahtar + ".ico"});
  if (!klasor::fileVar(dosya)) {
    auto gomulu = gomulu::dosya("simge/" + anahtar + ".ico");
    if (!gomulu) return;  // the class icon stays
    // LoadIconFile takes a path, so the embedded icon is first written to the temporary folder.
    dosya = yol::birlestir({P().geciciKlasor(), "zenira-" + anahtar + ".ico"});
    P().dosyaYaz(dosya, std::string(*gomulu), false);
  }
  auto u = metin::u16(dosya);
  if (platform::HICON b = P().LoadIconFile(metin::isaretci(u), 256)) P().SetIcon(h, platform::ICON_BIG, b);
  if (platform::HICON k = P().LoadIconFile(metin::isaretci(u), 32)) P().SetIcon(h, platform::ICON_SMALL, k);
}
