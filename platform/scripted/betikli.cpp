/*
 * Plays a Windows-like machine whose outside world is a driver speaking JSON. Platform calls are
 * reported as events through olay, and fields of the answer can replace a result or make the call
 * fail; file calls the driver leaves alone go on to the real work in PosixTaban, while windows,
 * monitors and the clock exist just as data here. When its queue is empty, GetMessage takes a
 * command from the driver, and komutuYap turns it into queued messages, browser callbacks, window
 * changes or clock steps. The windows, monitors, window procedure and pending callbacks are shared
 * under m_, which is let go before olay or the window procedure runs, since these may call back
 * into this class. Sleeping tasks and the virtual time have their own lock, saatKilidi_.
 */
#include "platform/scripted/betikli.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "temel/metin.h"

namespace betikli {

namespace {

// A null pointer becomes JSON null, so the driver can tell a text that was not given from an empty
// one.
json metinAlani(const char16_t* s) { return s ? json(metin::u8(s)) : json(nullptr); }

// A value from outside (a driver's answer or command) as T, when its JSON type and
// range fit; nothing else is converted, so no input can overflow or throw.
template <typename T>
std::optional<T> donustur(const json& e) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (e.is_string()) return e.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (e.is_boolean()) return e.get<bool>();
  } else {
    static_assert(std::is_integral_v<T>);
    // The unsigned test comes first because is_number_integer is true for unsigned values too, and
    // reading one above INT64_MAX as int64_t would change it. For int32_t, 3000000000 exceeds
    // 2147483647 and falls through to nullopt.
    if (e.is_number_unsigned()) {
      uint64_t v = e.get<uint64_t>();
      if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(v);
    } else if (e.is_number_integer()) {
      // Reached by negative numbers and by JSON built in code from plain ints, which is stored as
      // signed even when positive, like the constructor's monitor list.
      int64_t v = e.get<int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) return static_cast<T>(v);
      } else {
        // The sign is tested before the cast: -1 as uint64_t is 18446744073709551615, which would
        // pass as a valid value when T is uint64_t.
        if (v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<T>::max()) return static_cast<T>(v);
      }
    }
  }
  // A fraction, a number out of range and a wrong type all end here, so 1.0 is refused for an
  // integer although its value is whole.
  return std::nullopt;
}

// The three conditions exclude one another, so each instantiation keeps exactly one return. The
// words complete the sentence "... is not" in the messages of alan and komutAlani.
template <typename T>
constexpr const char* tipAdi() {
  if constexpr (std::is_same_v<T, std::string>) return "a text";
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  if constexpr (!std::is_same_v<T, std::string> && !std::is_same_v<T, bool>) return "a whole number in range";
}

// An answer's field; absent or null gives the default, and so does a wrong one,
// with a log line.
template <typename T>
T alan(const json& j, const char* ad, T varsayilan) {
  // An answer that is no object, such as null from a driver with nothing to say, counts as having
  // no fields, so callers can pass on whatever olay returned.
  if (!j.is_object()) return varsayilan;
  auto it = j.find(ad);
  if (it == j.end() || it->is_null()) return varsayilan;
  if (auto v = donustur<T>(*it)) return *v;
  metin::gunluk(std::string("scripted: answer field \"") + ad + "\" is not " + tipAdi<T>() + " (a " + it->type_name() +
                "); the default is taken");
  return varsayilan;
}

// A command that cannot be carried out as written.
struct Reddet {
  // Goes into the log after "refused: ", so it is worded as the end of that sentence.
  std::string neden;
};

// A command's field: absent or null gives the default (or refuses the command when
// there is none); a wrong type or range refuses it.
template <typename T>
T komutAlani(const json& k, const char* ad, std::optional<T> varsayilan = std::nullopt) {
  auto it = k.find(ad);
  if (it == k.end() || it->is_null()) {
    // Tests whether a default was given, not its value: 0, false and an empty text are defaults
    // like any other.
    if (varsayilan) return *varsayilan;
    throw Reddet{std::string("\"") + ad + "\" is missing"};
  }
  if (auto v = donustur<T>(*it)) return *v;
  throw Reddet{std::string("\"") + ad + "\" is not " + tipAdi<T>() + " (a " + it->type_name() + ")"};
}

// Sums and differences of two 32-bit edges, in 64 bits and brought back into range.
int32_t sinirla(int64_t v) {
  // For example 2147483647 + 8 is 2147483655 in 64 bits and comes back as 2147483647; the caller
  // must have added in 64 bits already, or the sum has overflowed before it gets here.
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The longest span a `zaman` command may advance the clock by: a day. Longer ones
// would only keep the program busy waking its timers.
constexpr int64_t EN_UZUN_ZAMAN = 24LL * 60 * 60 * 1000;

// Messages whose lParam the window procedure reads as a pointer (MINMAXINFO, RECT,
// WINDOWPOS, CREATESTRUCT, texts): a driver can give no such thing.
bool isaretciTasir(uint32_t m) {
  // Asked by the "mesaj" command when lParam is not 0. If the window procedure starts to read
  // lParam of another message as a pointer, that message has to be added here, or a driver's
  // number would be used as an address.
  switch (m) {
    case 0x0001:  // WM_CREATE
    case 0x000C:  // WM_SETTEXT
    case 0x000D:  // WM_GETTEXT
    case platform::WM_GETMINMAXINFO:
    case 0x002B:  // WM_DRAWITEM
    case 0x002C:  // WM_MEASUREITEM
    case 0x0046:  // WM_WINDOWPOSCHANGING
    case 0x0047:  // WM_WINDOWPOSCHANGED
    case 0x004A:  // WM_COPYDATA
    case 0x004E:  // WM_NOTIFY
    case 0x007C:  // WM_STYLECHANGING
    case 0x007D:  // WM_STYLECHANGED
    case 0x0081:  // WM_NCCREATE
    case 0x0083:  // WM_NCCALCSIZE
    case 0x0214:  // WM_SIZING
    case platform::WM_MOVING:
    case 0x02E0:  // WM_DPICHANGED
      return true;
    default:
      return false;
  }
}

// Posted with window 0, one message for each function in geriCagrilar_. The "mesaj" command
// refuses this number, so a driver cannot send it to a window.
constexpr uint32_t GERI_CAGRI = 0x0400 + 90;  // a browser event due at dispatch time

// The four values are edges in the order left, top, right, bottom, not a position and a size.
json dortgen(const platform::RECT& r) { return json::array({r.left, r.top, r.right, r.bottom}); }

// Kept for each thread, so that bekle and uyandirildi know whether the calling thread is included
// in uyananlar_. It stays false in a thread that gorevBaslat did not start, whose first sleep then
// takes nothing off the count.
thread_local bool uyanik = false;  // this task was woken by the virtual clock and runs

}  // namespace

// Both kaynak and uyandir may be empty: without a source GetMessage asks the handler for commands,
// and without a wake function queued messages just wait for the loop.
Betikli::Betikli(Isleyici isleyici, KomutKaynagi kaynak, std::function<void()> uyandir)
    : isleyici_(std::move(isleyici)), kaynak_(std::move(kaynak)), uyandir_(std::move(uyandir)) {
  // Starts with one 1920x1080 monitor whose work area ends 40 pixels above the bottom.
  // GetSystemMetrics and calismaAlani read the first monitor without a check, so there must be one
  // from the start.
  monitorleriAyarla(json::array({json::array({0, 0, 1920, 1080, 0, 0, 1920, 1040})}));
}

// Replaces the monitor list as a whole. The entries are gathered in yeni and swapped in after the
// last one has passed, so a refused list leaves the old one in force. Returns an empty string, or
// the reason for refusing.
std::string Betikli::monitorleriAyarla(const json& liste) {
  if (!liste.is_array() || liste.empty()) return "the monitor list is not a non-empty array";
  std::vector<platform::monitor> yeni;
  for (const auto& e : liste) {
    if (!e.is_array() || (e.size() != 4 && e.size() != 8)) return "a monitor is not an array of 4 or 8 numbers";
    int32_t d[8];
    for (size_t i = 0; i < 8; ++i) {
      // With four numbers, the indexes 4 to 7 read 0 to 3 again: [0, 0, 800, 600] fills d with 0,
      // 0, 800, 600, 0, 0, 800, 600.
      auto v = donustur<int32_t>(e[i < e.size() ? i : i - 4]);  // no work area: the whole monitor
      if (!v) return "a monitor edge is not a 32-bit whole number";
      d[i] = *v;
    }
    // Every rectangle has a size that a 32-bit number holds, as on Windows.
    for (size_t i = 0; i < 8; i += 4)
      if (d[i + 2] < d[i] || d[i + 3] < d[i + 1] || int64_t{d[i + 2]} - d[i] > INT32_MAX ||
          int64_t{d[i + 3]} - d[i + 1] > INT32_MAX)
        return "a monitor rectangle is inverted or too large";
    platform::monitor m;
    m.ML = d[0], m.MT = d[1], m.MR = d[2], m.MB = d[3];
    m.WL = d[4], m.WT = d[5], m.WR = d[6], m.WB = d[7];
    // The first entry is the primary monitor, and it is also the one GetSystemMetrics measures, so
    // the order of the driver's list matters.
    m.Flags = yeni.empty() ? 1 : 0;  // MONITORINFOF_PRIMARY
    yeni.push_back(m);
  }
  std::lock_guard<std::mutex> k(m_);
  monitorler_ = std::move(yeni);
  return "";
}

uint32_t Betikli::anaIplikHazirla() {
  return alan<uint32_t>(olay({{"olay", "anaIplikHazirla"}}, Tur::bildirim), "kod", 0);
}

// No box is shown; the answer's "sonuc" is the button pressed. Without one the box counts as
// closed with OK, so a driver that does not care about it cannot hold up the program.
int Betikli::mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) {
  json y =
      olay({{"olay", "mesajKutusu"}, {"baslik", metinAlani(baslik)}, {"metin", metinAlani(metin)}, {"bayrak", bayrak}},
           Tur::soru);
  return alan<int>(y, "sonuc", platform::IDOK);
}

uint32_t Betikli::uygulamaKimligiAyarla(const char16_t* kimlik) {
  return alan<uint32_t>(olay({{"olay", "uygulamaKimligi"}, {"kimlik", metinAlani(kimlik)}}, Tur::bildirim), "kod", 0);
}

uint32_t Betikli::SetThreadExecutionState(uint32_t bayrak) {
  return alan<uint32_t>(olay({{"olay", "yurutmeDurumu"}, {"bayrak", bayrak}}, Tur::bildirim), "onceki", 0);
}

// An answer without these fields gives two empty texts and code 0.
platform::CalismaZamaniSurumu Betikli::calismaZamaniSurumu() {
  json y = olay({{"olay", "calismaZamaniSurumu"}}, Tur::soru);
  platform::CalismaZamaniSurumu s;
  s.yukleyiciHatasi = alan<std::string>(y, "yukleyiciHatasi", "");
  s.kod = alan<uint32_t>(y, "kod", 0);
  s.surum = alan<std::string>(y, "surum", "");
  return s;
}

// Starts no process: the driver's answer stands for its outcome, and an answer without fields
// means that it started and ended with exit code 0.
platform::SurecSonucu Betikli::surecBaslat(const platform::SurecIstegi& istek) {
  json o = {{"olay", "surecBaslat"},
            {"program", istek.program},
            {"argumanlar", istek.argumanlar},
            {"gizli", istek.gizli},
            {"bekle", istek.bekle}};
  // The optional fields are left out when empty, so their presence in the event tells the driver
  // that the caller set them.
  if (!istek.komutSatiri.empty()) o["komutSatiri"] = istek.komutSatiri;
  if (!istek.calismaKlasoru.empty()) o["calismaKlasoru"] = istek.calismaKlasoru;
  json y = olay(o, Tur::soru);
  return {alan<std::string>(y, "hata", ""), alan<int>(y, "cikisKodu", 0)};
}

std::optional<std::string> Betikli::ortam(const std::string& ad) {
  json y = olay({{"olay", "ortam"}, {"ad", ad}}, Tur::sorgu);
  // Three answers are kept apart: no "deger" asks the real environment, null means the variable is
  // not set, and a text is its value. The null test must come before alan, which would turn null
  // into an empty text.
  if (y.is_object() && y.contains("deger")) {
    if (y["deger"].is_null()) return std::nullopt;
    return alan<std::string>(y, "deger", "");
  }
  return PosixTaban::ortam(ad);
}

void Betikli::ortamAyarla(const std::string& ad, const std::string& deger) {
  olay({{"olay", "ortamAyarla"}, {"ad", ad}, {"deger", deger}}, Tur::bildirim);
  // The real environment is changed as well, so that later direct getenv reads, such as those in
  // evKlasoru and geciciKlasor, see the new value.
  PosixTaban::ortamAyarla(ad, deger);
}

// The scripted machine plays Windows: the profile folder is USERPROFILE.
std::string Betikli::evKlasoru() {
  json y = olay({{"olay", "evKlasoru"}}, Tur::sorgu);
  // A "yol" that is present settles the matter even when it is null or no text: alan then gives an
  // empty path, and USERPROFILE is not consulted.
  if (y.is_object() && y.contains("yol")) return alan<std::string>(y, "yol", "");
  const char* v = std::getenv("USERPROFILE");
  return v ? v : "";
}

// Windows' rules unless the driver's process says otherwise (ZENIRA_MASAUSTU=freedesktop),
// so that a driver can play a Linux desktop too.
platform::MasaustuKurallari Betikli::masaustuKurallari() {
  json y = olay({{"olay", "masaustuKurallari"}}, Tur::sorgu);
  std::string k = alan<std::string>(y, "kurallar", "");
  // The variable is read when the driver's answer names no rules. A name other than "freedesktop",
  // from either source, means the Windows rules.
  if (k.empty()) {
    const char* v = std::getenv("ZENIRA_MASAUSTU");
    k = v ? v : "";
  }
  return k == "freedesktop" ? platform::MasaustuKurallari::freedesktop : platform::MasaustuKurallari::windows;
}

std::string Betikli::calisanDosya() {
  json y = olay({{"olay", "calisanDosya"}}, Tur::sorgu);
  if (y.is_object() && y.contains("yol")) return alan<std::string>(y, "yol", "");
  return PosixTaban::calisanDosya();
}

platform::DosyaTuru Betikli::dosyaTuru(const std::string& yol) {
  json y = olay({{"olay", "dosyaTuru"}, {"yol", yol}}, Tur::sorgu);
  // The driver can make a path exist or vanish without touching the disk. A "tur" that is neither
  // "klasor" nor "dosya" means that nothing is there.
  if (y.is_object() && y.contains("tur")) {
    auto t = alan<std::string>(y, "tur", "");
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
  // Goes through this class's own dosyaTuru, so a file the driver hides is also unreadable. That
  // call sends its own event, which therefore comes before "dosyaOku".
  bool var = dosyaTuru(yol) == platform::DosyaTuru::dosya;
  json y = olay({{"olay", "dosyaOku"}, {"yol", yol}, {"var", var}}, Tur::bildirim);
  // The mere presence of "hata" fails the read, whatever its value, since the caller gets no error
  // text anyway.
  if (!var || (y.is_object() && y.contains("hata"))) return std::nullopt;
  return PosixTaban::dosyaOku(yol);
}

// The event goes out before the disk is touched, and a non-empty "hata" in the answer is returned
// as the error in place of the real work, so the file stays as it was. The event carries the size,
// not the content. The other methods below that change files work the same way.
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

std::string Betikli::dosyaKipiniKopyala(const std::string& kaynak, const std::string& hedef) {
  json y = olay({{"olay", "dosyaKipi"}, {"kaynak", kaynak}, {"hedef", hedef}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::dosyaKipiniKopyala(kaynak, hedef);
}

std::string Betikli::klasorOlustur(const std::string& yol) {
  json y = olay({{"olay", "klasorOlustur"}, {"yol", yol}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::klasorOlustur(yol);
}

std::string Betikli::geciciKlasor() {
  json y = olay({{"olay", "geciciKlasor"}}, Tur::sorgu);
  if (y.is_object() && y.contains("yol")) return alan<std::string>(y, "yol", "");
  // A variable that is set but empty is passed over, so TEMP="" with TMP=/x gives /x.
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
  // The exchange is one event for the driver, not the links and renames beneath it. A "hata" stops
  // it before the first of these, so the target, the new file and the backup all stay as they are.
  json y = olay({{"olay", "dosyaDegistir"}, {"hedef", hedef}, {"yeni", yeni}, {"yedek", yedek}}, Tur::bildirim);
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::dosyaDegistirYedekli(hedef, yeni, yedek);
}

std::string Betikli::dosyaKilitle(const std::string& yol, intptr_t& kilit) {
  json y = olay({{"olay", "dosyaKilitle"}, {"yol", yol}}, Tur::bildirim);
  // When the driver refuses, kilit is left unset and there is nothing to hand to kilidiAc.
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  return PosixTaban::dosyaKilitle(yol, kilit);
}

// The handler may answer "dolu" (another holder has it) without any real holder.
std::string Betikli::dosyaKilitleDene(const std::string& yol, intptr_t& kilit, bool& alindi) {
  // Sends the same event name as the waiting form; "dene" tells the two apart.
  json y = olay({{"olay", "dosyaKilitle"}, {"yol", yol}, {"dene", true}}, Tur::bildirim);
  alindi = false;
  if (auto h = alan<std::string>(y, "hata", ""); !h.empty()) return h;
  // A lock held elsewhere is not an error: the text is empty and alindi stays false, just as
  // PosixTaban reports a real holder.
  if (alan<bool>(y, "dolu", false)) return "";
  return PosixTaban::dosyaKilitleDene(yol, kilit, alindi);
}

void Betikli::kilidiAc(intptr_t kilit) {
  olay({{"olay", "kilidiAc"}}, Tur::bildirim);
  PosixTaban::kilidiAc(kilit);
}

bool Betikli::surecYasiyor(uint32_t numara) {
  json y = olay({{"olay", "surecYasiyor"}, {"numara", numara}}, Tur::sorgu);
  // If "yasiyor" is present but not a boolean, the process counts as alive.
  if (y.is_object() && y.contains("yasiyor")) return alan<bool>(y, "yasiyor", true);
  return PosixTaban::surecYasiyor(numara);
}

// ---- The virtual clock ----

std::jthread Betikli::gorevBaslat(std::function<void(std::stop_token)> is) {
  // A new task counts as running until it first sleeps, so time never passes it by.
  {
    // Counted here and not in the new thread: otherwise a zamanIlerlet called right after this
    // returns could find the count at 0 and move time on before the task has begun.
    std::lock_guard<std::mutex> k(saatKilidi_);
    ++uyananlar_;
  }
  return std::jthread([this, is = std::move(is)](std::stop_token dur) {
    uyanik = true;
    is(dur);
    // Gives back the count of a task that ends while awake; without it zamanIlerlet would wait for
    // that task for ever.
    uyandirildi();
  });
}

// Takes the calling thread out of the count of running tasks. The flag makes a second call
// harmless: a thread that is not counted changes nothing.
void Betikli::uyandirildi() {
  std::lock_guard<std::mutex> k(saatKilidi_);
  if (uyanik) {
    uyanik = false;
    --uyananlar_;
    saatCv_.notify_all();
  }
}

// Sleeps in virtual time: returns true once zamanIlerlet has brought the clock to the due time,
// and false when a stop is requested. The entry u lives on this stack and the clock reaches it by
// pointer, so it must be removed under the lock before returning.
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
  // A stop request ends this wait even though the clock has not marked the entry, so sayildi has
  // to be looked at again below.
  saatCv_.wait(k, dur, [&] { return u.sayildi; });
  uyuyanlar_.erase(&u);
  // zamanIlerlet raised the count when it set sayildi, and the flag now takes that over. A task
  // woken by a stop alone was not counted and must not claim to be, or its end would lower the
  // count once too often.
  if (u.sayildi) uyanik = true;  // counted: the clock waits until this task sleeps again or ends
  return u.sayildi && !dur.stop_requested();
}

// Moves the clock step by step through the due times, not in one jump. From 0 by 300 with a
// sleeper due at 100 that then sleeps another 150, it stops at 100, waits until that task sleeps
// again, stops at 250 and ends at 300. A task that counts as running must not call it, since it
// would wait for itself.
void Betikli::zamanIlerlet(std::chrono::milliseconds sure) {
  olay({{"olay", "zaman"}, {"ms", sure.count()}}, Tur::bildirim);
  std::unique_lock<std::mutex> k(saatKilidi_);
  saatCv_.wait(k, [&] { return uyananlar_ == 0; });
  int64_t hedef = simdi_ + sure.count();
  for (;;) {
    // With no sleeper left this stays at the maximum, which lies past the target and ends the
    // loop.
    int64_t enYakin = INT64_MAX;
    for (auto* u : uyuyanlar_)
      if (!u->sayildi) enYakin = std::min(enYakin, u->hedef);
    if (enYakin > hedef) break;
    // A sleep of zero or less is due at or before the present; max keeps the clock from running
    // backwards.
    simdi_ = std::max(simdi_, enYakin);
    for (auto* u : uyuyanlar_)
      if (!u->sayildi && u->hedef <= simdi_) {
        // Marked and counted in one go under the lock. If the sleeper raised the count itself, the
        // wait below could pass before its thread got to run. The mark also keeps an entry not yet
        // removed from being woken twice.
        u->sayildi = true;
        ++uyananlar_;
      }
    saatCv_.notify_all();
    saatCv_.wait(k, [&] { return uyananlar_ == 0; });
  }
  // Covers the rest of the span after the last due time, or the whole of it when nobody was due.
  simdi_ = hedef;
}

// ---- Windows and the message loop ----

json Betikli::pencereOlayi(const char* ad, platform::HWND h) { return {{"olay", ad}, {"hwnd", h}}; }

void Betikli::RegisterClass(const char16_t* sinif, platform::WNDPROC yordam, int simgeKaynagi) {
  {
    std::lock_guard<std::mutex> k(m_);
    // One procedure serves all windows, so a later registration replaces it for the existing ones
    // too; the class name is just reported.
    yordam_ = yordam;
  }
  olay({{"olay", "sinifKaydet"}, {"sinif", metinAlani(sinif)}, {"simgeKaynagi", simgeKaynagi}}, Tur::bildirim);
}

platform::HWND Betikli::CreateWindow(const char16_t* sinif, const char16_t* baslik, uint32_t stil, int x, int y,
                                     int genislik, int yukseklik) {
  platform::HWND h;
  {
    std::lock_guard<std::mutex> k(m_);
    // Numbers go up by one and are not used again, so the handle of a destroyed window does not
    // come to mean a new one.
    h = ++sonHwnd_;
    Pencere p;
    p.baslik = baslik ? metin::u8(baslik) : "";
    p.stil = stil;
    // Both assignments hang on this condition: a default x sets y as well, whatever the caller
    // gave. The event below reports the replaced position.
    if (x == INT32_MIN) x = 40, y = 40;  // CW_USEDEFAULT
    // normal is the rectangle to restore to, gercek the one the window has now; they differ once
    // it is maximized, for example.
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
  const auto& m = monitorler_.front();  // never empty
  // Indexes other than the two screen sizes give 0.
  return indeks == platform::SM_CXSCREEN ? m.MR - m.ML : indeks == platform::SM_CYSCREEN ? m.MB - m.MT : 0;
}

platform::RECT Betikli::calismaAlani(platform::HWND h) {
  // Called with m_ held.
  const auto& p = pencereler_.at(h);
  // Picks by the restore rectangle, and the largest overlap wins. A window from x 1800 to 2200 and
  // 500 high, on monitors meeting at 1920, covers 120 * 500 = 60000 and 280 * 500 = 140000, so the
  // second monitor's work area is taken.
  auto r = p.normal;
  // Below zero, so that the first monitor wins even when the window overlaps none; on a tie the
  // earlier one stays.
  int64_t enIyi = -1;
  platform::RECT sonuc{monitorler_[0].WL, monitorler_[0].WT, monitorler_[0].WR, monitorler_[0].WB};
  for (const auto& m : monitorler_) {
    int64_t g = int64_t{std::min(r.right, m.MR)} - std::max(r.left, m.ML);
    int64_t y = int64_t{std::min(r.bottom, m.MB)} - std::max(r.top, m.MT);
    int64_t alan = g > 0 && y > 0 ? g * y : 0;
    if (alan > enIyi) {
      enIyi = alan;
      sonuc = {m.WL, m.WT, m.WR, m.WB};
    }
  }
  return sonuc;
}

// The common path for maximizing, minimizing and restoring. It updates the record under the lock
// and then tells the window procedure. An unknown window is ignored without a message, so callers
// need not check for one.
void Betikli::durumDegistir(platform::HWND h, int durum) {
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    if (it == pencereler_.end()) return;
    auto& p = it->second;
    p.durum = durum;
    p.gorunur = true;
    // Minimizing matches neither branch and leaves gercek alone, so the window keeps its last size
    // while minimized.
    if (durum == platform::SW_SHOWMAXIMIZED)
      p.gercek = calismaAlani(h);
    else if (durum == platform::SW_SHOWNORMAL)
      p.gercek = p.normal;
  }
  // Sent after the lock is released, because the procedure may ask for sizes or placement, which
  // takes m_ again. Both messages go out even if the rectangle is unchanged.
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
      // Hiding keeps the state and the rectangles and sends no message, so a later show brings the
      // window back as it was.
      pencereler_[h].gorunur = false;
      break;
    }
    default:
      // Other commands show the window in the state it already has: a maximized one stays
      // maximized.
      durumDegistir(h, durum);
  }
  return true;
}

void Betikli::UpdateWindow(platform::HWND h) { olay(pencereOlayi("pencereGuncelle", h), Tur::bildirim); }
void Betikli::SetFocus(platform::HWND h) { olay(pencereOlayi("odakla", h), Tur::bildirim); }

void Betikli::kuyrugaEkle(const platform::MSG& m) {
  // The message is stored before the wake call, so a loop that wakes at once finds it.
  kuyruk_.koy(m);
  if (uyandir_) uyandir_();
}

bool Betikli::PostMessage(platform::HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
  // Reported before the window is checked, so the driver also sees messages posted to a window
  // that is already gone.
  olay({{"olay", "mesajGonder"}, {"hwnd", h}, {"mesaj", mesaj}}, Tur::bildirim);
  if (!IsWindow(h)) return false;
  kuyrugaEkle({h, mesaj, w, l});
  return true;
}

void Betikli::DestroyWindow(platform::HWND h) {
  olay(pencereOlayi("pencereYokEt", h), Tur::bildirim);
  if (!IsWindow(h)) return;
  // The window is still in the map while WM_DESTROY is handled, so the procedure can query it one
  // last time. The lock is taken after that, as those queries need it.
  pencereyeGonder(h, platform::WM_DESTROY);
  std::lock_guard<std::mutex> k(m_);
  pencereler_.erase(h);
}

void Betikli::PostQuitMessage(int kod) {
  olay({{"olay", "cikisMesaji"}, {"kod", kod}}, Tur::bildirim);
  // The request goes to the queue by its own call, not as an ordinary message.
  kuyruk_.cikisIste(kod);
  if (uyandir_) uyandir_();
}

uint32_t Betikli::GetCurrentThreadId() {
  // A hash of the thread's id cut to 32 bits: the same for a thread each time, though two threads
  // are not certain to differ.
  return static_cast<uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

// The thread number is ignored, since one queue serves the whole backend. A message with window 0
// reaches no procedure: DispatchMessage drops it unless it is GERI_CAGRI.
bool Betikli::PostThreadMessage(uint32_t, uint32_t mesaj, uintptr_t w, intptr_t l) {
  kuyrugaEkle({0, mesaj, w, l});
  return true;
}

void Betikli::geriCagri(std::function<void()> is) {
  {
    std::lock_guard<std::mutex> k(m_);
    // The function is stored before its message is queued, so it is there when the message is
    // dispatched. The message does not name it; the two are matched by order, first in, first out.
    geriCagrilar_.push_back(std::move(is));
  }
  kuyrugaEkle({0, GERI_CAGRI, 0, 0});
}

// Serves queued messages first and asks outside for a command once there are none. Returns 1 for a
// message and 0 for the end. A command may queue nothing, as "zaman" can, so the loop goes round
// until there is something to return.
int Betikli::GetMessage(platform::MSG& m) {
  for (;;) {
    if (auto r = kuyruk_.al(m)) return *r ? 1 : 0;
    {
      std::lock_guard<std::mutex> k(m_);
      // Input has ended and the queue has run dry: if handling WM_CLOSE led to no quit request,
      // the program is ended here all the same.
      if (bitti_) {
        m = {0, platform::WM_QUIT, 0, 0};
        return 0;
      }
    }
    std::optional<json> k;
    bool bitti = false;
    if (kaynak_) {
      olay({{"olay", "mesajBekle"}}, Tur::bildirim);
      // The source sets bitti when it has nothing more. If it gives neither a command nor the end,
      // the loop simply asks again.
      k = kaynak_(bitti);
    } else {
      json y = olay({{"olay", "mesajBekle"}}, Tur::soru);
      // Without a source, the handler's answer itself is the command; an answer with no "komut"
      // means that no input will follow.
      if (y.is_object() && y.contains("komut"))
        k = y;
      else
        bitti = true;
    }
    if (k) {
      komut(std::move(*k));
    } else if (bitti) {
      // Nothing more will come from outside: the user closes every window.
      std::lock_guard<std::mutex> kilit(m_);
      bitti_ = true;
      for (auto& [h, p] : pencereler_) kuyruk_.koy({h, platform::WM_CLOSE, 0, 0});
    }
  }
}

intptr_t Betikli::DispatchMessage(const platform::MSG& m) {
  if (m.message == GERI_CAGRI && m.hwnd == 0) {
    std::function<void()> is;
    {
      // The function is taken out under the lock but run without it, because it may queue further
      // callbacks or use windows, and both take m_.
      std::lock_guard<std::mutex> k(m_);
      // Covers a GERI_CAGRI that came through PostThreadMessage and has no function behind it.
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

// Calls the procedure directly on this thread, past the queue, so its effects are complete on
// return. The pointer is copied under the lock and called after it; callers must not hold m_
// either.
void Betikli::pencereyeGonder(platform::HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
  platform::WNDPROC y;
  {
    std::lock_guard<std::mutex> k(m_);
    y = yordam_;
  }
  if (y) y(h, mesaj, w, l);
}

// Runs one command and turns a refusal into a log line, so a malformed command does not stop the
// message loop. Other exceptions pass through.
void Betikli::komut(json k) {
  try {
    komutuYap(k);
  } catch (const Reddet& r) {
    // The command's name when it has a readable one; never the line itself, which may be anything.
    std::string ad = k.is_object() && k.contains("komut") && k["komut"].is_string()
                         ? metin::kisalt(k["komut"].get_ref<const std::string&>(), 40)
                         : std::string("?");
    metin::gunluk("scripted: command " + ad + " refused: " + r.neden);
  }
}

// Reads and checks a command's fields before acting on them, so a refused command has queued
// nothing. The JSON is not const because the body of "govdeIstegi" is moved out of it.
void Betikli::komutuYap(json& k) {
  if (!k.is_object()) throw Reddet{"not an object"};
  std::string ad = komutAlani<std::string>(k, "komut");
  platform::HWND h = komutAlani<platform::HWND>(k, "hwnd", platform::HWND{0});
  // A missing, null or 0 "hwnd" means the first window in the map. h stays 0 when there is none,
  // which the branches below have to bear.
  if (!h) {
    std::lock_guard<std::mutex> kilit(m_);
    if (!pencereler_.empty()) h = pencereler_.begin()->first;
  }
  if (ad == "kapat") {
    if (h) kuyrugaEkle({h, platform::WM_CLOSE, 0, 0});
  } else if (ad == "webMesaji" || ad == "izin") {
    std::string kaynak;
    {
      std::lock_guard<std::mutex> kilit(m_);
      // The page shown last is the default sender; a "kaynak" field lets the driver speak as
      // another origin, such as an embedded frame.
      kaynak = belge_;
    }
    kaynak = komutAlani<std::string>(k, "kaynak", kaynak);
    if (ad == "webMesaji") {
      std::string metin = komutAlani<std::string>(k, "metin", std::string());
      // The browser event waits for DispatchMessage and does not run inside GetMessage. tarayici_
      // is looked at when it runs, not when it is queued.
      geriCagri([this, metin = std::move(metin), kaynak] {
        if (tarayici_) tarayici_->MessageReceived(metin, kaynak);
      });
    } else {
      int tur = komutAlani<int>(k, "tur", 0);
      geriCagri([this, tur, kaynak] {
        int durum = tarayici_ ? tarayici_->PermissionRequested(tur, kaynak) : 0;
        // Sent without a browser too, with state 0, so the driver gets a reply to each "izin"
        // command it had accepted.
        olay({{"olay", "izinYaniti"}, {"tur", tur}, {"durum", durum}}, Tur::bildirim);
      });
    }
  } else if (ad == "gezinmeHatasi") {
    // The top document's load failed; the host's page for it is the hataSayfasi event.
    std::string adres = komutAlani<std::string>(k, "adres");
    int durum = komutAlani<int>(k, "durum", 0);
    std::string neden = komutAlani<std::string>(k, "neden", std::string());
    geriCagri([this, adres, durum, neden] {
      std::string html = tarayici_ ? tarayici_->NavigationFailed(adres, durum, neden) : "";
      olay({{"olay", "hataSayfasi"}, {"adres", adres}, {"html", html}}, Tur::bildirim);
    });
  } else if (ad == "betikDiyalogu") {
    // A page opens alert, confirm, prompt or the question before it is left; how the
    // host would show it is the diyalogGorunumu event (null: the engine's own).
    platform::BetikDiyalogu d;
    d.tur = komutAlani<int>(k, "tur", 0);
    d.metin = komutAlani<std::string>(k, "metin", std::string());
    d.varsayilan = komutAlani<std::string>(k, "varsayilan", std::string());
    geriCagri([this, d] {
      auto g = tarayici_ ? tarayici_->ScriptDialogOpening(d) : std::nullopt;
      // "gorunum" starts as null and stays so when the host returns no view of its own.
      json o = {{"olay", "diyalogGorunumu"}, {"tur", d.tur}, {"gorunum", nullptr}};
      if (g)
        o["gorunum"] = {{"baslik", g->baslik},
                        {"metin", g->metin},
                        {"tamam", g->tamam},
                        {"iptal", g->iptal},
                        {"tamamVarsayilan", g->tamamVarsayilan}};
      olay(o, Tur::bildirim);
    });
  } else if (ad == "govdeIstegi") {
    // A request of the page to the body address, as the engine hands it to the host;
    // the answer is the govdeYaniti event with the same number, when the host gives it.
    auto i = std::make_shared<platform::GovdeIstegi>();
    // Required, as it is the driver's means of matching an answer to its request when several are
    // open.
    uint64_t no = komutAlani<uint64_t>(k, "no");
    i->yontem = komutAlani<std::string>(k, "yontem", std::string("GET"));
    i->adres = komutAlani<std::string>(k, "adres");
    i->koken = komutAlani<std::string>(k, "koken", std::string());
    i->belge = komutAlani<std::string>(k, "belge", std::string());
    // The body's stream fails after this many bytes (the engine's read breaks off).
    std::optional<uint64_t> kesik;
    // The default is left out on purpose of the rule: an absent "kesik" means no break, but one
    // given as null is refused as missing.
    if (k.contains("kesik")) kesik = komutAlani<uint64_t>(k, "kesik");
    auto govde = std::make_shared<std::string>();
    bool govdeVar = false;
    if (auto g = k.find("govde"); g != k.end() && !g->is_null()) {
      if (!g->is_string()) throw Reddet{"\"govde\" is not a text (a " + std::string(g->type_name()) + ")"};
      // Moved, not copied: a body may be a document of many megabytes.
      *govde = std::move(g->get_ref<std::string&>());
      // Keeps an empty body apart from none: "" still sets a reader, while an absent or null
      // "govde" leaves govdeOku unset.
      govdeVar = true;
    }
    if (govdeVar)
      i->govdeOku = [govde, kesik](std::string& hedef) {
        // The break is tested before the size limit. With "kesik" 3 the body "hello" yields "hel"
        // and kesildi; with 5 or more it is read whole.
        if (kesik && *kesik < govde->size()) {
          hedef.assign(*govde, 0, *kesik);
          return platform::GovdeOkuma::kesildi;
        }
        // The engine stops reading past the limit.
        if (govde->size() > platform::EN_BUYUK_GOVDE) return platform::GovdeOkuma::fazla;
        // The text is moved out, so the body can be read once. The shared pointer lets the reader
        // be copied without copying the text.
        hedef = std::move(*govde);
        return platform::GovdeOkuma::tamam;
      };
    // The driver may take the answer's body as bytes after the event's line.
    bool ham = komutAlani<bool>(k, "ham", false);
    geriCagri([this, no, ham, i]() mutable {
      // Captures by value and does not hold the request, so the host may keep it and answer after
      // the event has ended.
      auto yanitla = [this, no, ham](platform::GovdeYaniti y) {
        json basliklar = json::object();
        for (auto& [ad, deger] : y.basliklar) basliklar[ad] = std::move(deger);
        json e = {{"olay", "govdeYaniti"},
                  {"no", no},
                  {"durum", y.durum},
                  {"tur", std::move(y.tur)},
                  {"basliklar", std::move(basliklar)},
                  {"govde", std::move(y.govde)}};
        if (ham) e["ham"] = true;
        olay(std::move(e), Tur::bildirim);
      };
      // With no browser a default answer is sent, so the driver is not left waiting for this
      // number.
      if (tarayici_)
        tarayici_->GovdeIstendi(*i, yanitla);
      else
        yanitla({});
      i->govdeOku = nullptr;  // the engine's stream lives no longer than the event
    });
  } else if (ad == "yeniPencere") {
    // The page asks for a new window at the address (window.open, a link with a modifier).
    std::string adres = komutAlani<std::string>(k, "adres", std::string());
    geriCagri([this, adres] {
      if (tarayici_) tarayici_->NewWindowRequested(adres);
    });
  } else if (ad == "surecBitti") {
    // A process of the browser ends (ProcessFailed with the kind "tur").
    int tur = komutAlani<int>(k, "tur", 0);
    geriCagri([this, tur] {
      if (tarayici_) tarayici_->ProcessFailed(tur);
    });
  } else if (ad == "tasi") {
    platform::RECT r{komutAlani<int32_t>(k, "L"), komutAlani<int32_t>(k, "T"), komutAlani<int32_t>(k, "R"),
                     komutAlani<int32_t>(k, "B")};
    // Measured in 64 bits: from -2000000000 to 2000000000 is 4000000000, which a 32-bit width
    // cannot hold.
    if (r.right < r.left || r.bottom < r.top || int64_t{r.right} - r.left > INT32_MAX ||
        int64_t{r.bottom} - r.top > INT32_MAX)
      throw Reddet{"the rectangle is inverted or too large"};
    // The window procedure's minimum tracking size holds, as when a user drags a border.
    platform::MINMAXINFO mmi;
    // The call returns before mmi goes out of scope, so passing its address is sound. Queuing this
    // message would leave the pointer dangling.
    pencereyeGonder(h, platform::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mmi));
    // The left and top edges stay put and the others give way: L 100 and R 300 with a minimum of
    // 500 make R 600. A minimum of 0 sets no limit.
    if (mmi.ptMinTrackSize.x > 0 && int64_t{r.right} - r.left < mmi.ptMinTrackSize.x)
      r.right = sinirla(int64_t{r.left} + mmi.ptMinTrackSize.x);
    if (mmi.ptMinTrackSize.y > 0 && int64_t{r.bottom} - r.top < mmi.ptMinTrackSize.y)
      r.bottom = sinirla(int64_t{r.top} + mmi.ptMinTrackSize.y);
    {
      std::lock_guard<std::mutex> kilit(m_);
      auto it = pencereler_.find(h);
      // Looked up after the procedure has run, which may have destroyed the window; this also
      // catches h being 0.
      if (it == pencereler_.end()) return;
      // Just the restore rectangle is set here. durumDegistir copies it to gercek and sends the
      // messages, so moving a maximized window also restores it.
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
    if (!h) throw Reddet{"there is no window"};
    kuyrugaEkle({h, platform::WM_ACTIVATE, komutAlani<uintptr_t>(k, "wParam", uintptr_t{1}), 0});
  } else if (ad == "mesaj") {
    uint32_t mesaj = komutAlani<uint32_t>(k, "mesaj");
    uintptr_t w = komutAlani<uintptr_t>(k, "wParam", uintptr_t{0});
    intptr_t l = komutAlani<intptr_t>(k, "lParam", intptr_t{0});
    if (!h) throw Reddet{"there is no window"};
    // An lParam of 0 is let through even for these messages, as a null pointer.
    if (l != 0 && isaretciTasir(mesaj)) throw Reddet{"the window procedure would read lParam as a pointer"};
    if (mesaj == GERI_CAGRI) throw Reddet{"the message is the backend's own"};
    kuyrugaEkle({h, mesaj, w, l});
  } else if (ad == "zaman") {
    int64_t ms = komutAlani<int64_t>(k, "ms", int64_t{0});
    if (ms < 0 || ms > EN_UZUN_ZAMAN) throw Reddet{"\"ms\" is not between 0 and " + std::to_string(EN_UZUN_ZAMAN)};
    // Blocks the message loop until the woken tasks sleep again; what they posted meanwhile is
    // then waiting in the queue.
    zamanIlerlet(std::chrono::milliseconds(ms));
  } else if (ad == "monitorler") {
    auto it = k.find("liste");
    if (it == k.end()) throw Reddet{"\"liste\" is missing"};
    // A null or empty list needs no test here, as monitorleriAyarla refuses both and gives the
    // reason.
    if (auto neden = monitorleriAyarla(*it); !neden.empty()) throw Reddet{neden};
  } else if (ad == "yok") {
    // nothing: lets the loop wait once more
  } else {
    throw Reddet{"unknown command"};
  }
}

bool Betikli::SetWindowText(platform::HWND h, const char16_t* metin) {
  olay({{"olay", "pencereBasligi"}, {"hwnd", h}, {"baslik", metinAlani(metin)}}, Tur::bildirim);
  std::lock_guard<std::mutex> k(m_);
  auto it = pencereler_.find(h);
  if (it == pencereler_.end()) return false;
  // The parameter hides the namespace of the same name, but a name before :: is looked up among
  // namespaces and types, so metin::u8 still finds the function.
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
  // Changes the record alone. The outer rectangle stays and no WM_SIZE is sent, though
  // GetClientRect gives another size once the caption bit changes.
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
      // The size is taken before the edges are overwritten. Moving {10, 10, 110, 60} to 50, 20
      // keeps 100 by 50 and gives {50, 20, 150, 70}.
      int64_t g = int64_t{r.right} - r.left, yk = int64_t{r.bottom} - r.top;
      r = {x, y, sinirla(x + g), sinirla(y + yk)};
    }
    // Comes after the move and so grows from the new corner: 200 by 100 then makes {50, 20, 250,
    // 120}.
    if (!(bayrak & platform::SWP_NOSIZE))
      r = {r.left, r.top, sinirla(int64_t{r.left} + genislik), sinirla(int64_t{r.top} + yukseklik)};
    // In the maximized or minimized state the restore rectangle is left alone, so a later restore
    // returns to the old place.
    if (it->second.durum == platform::SW_SHOWNORMAL) it->second.normal = r;
  }
  if (!(bayrak & platform::SWP_NOSIZE)) pencereyeGonder(h, platform::WM_SIZE);
  if (!(bayrak & platform::SWP_NOMOVE)) pencereyeGonder(h, platform::WM_MOVE);
  return true;
}

// A standard frame: 8-pixel borders and a 23-pixel caption above.
platform::RECT Betikli::AdjustWindowRect(platform::RECT r, uint32_t stil) {
  // The 31 above is the caption plus a border, 23 + 8. A client area of {0, 0, 800, 600} becomes
  // {-8, -31, 808, 608}, which is 816 by 639; GetClientRect takes the same amounts off again.
  if (stil & platform::WS_CAPTION)
    r = {sinirla(int64_t{r.left} - 8), sinirla(int64_t{r.top} - 31), sinirla(int64_t{r.right} + 8),
         sinirla(int64_t{r.bottom} + 8)};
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
      // Gives the restore rectangle, not the current one, so that a placement saved while
      // maximized still knows the normal size.
      y.L = it->second.normal.left;
      y.T = it->second.normal.top;
      y.R = it->second.normal.right;
      y.B = it->second.normal.bottom;
    }
  }
  json o = pencereOlayi("yerlesimAl", h);
  // For an unknown window the event goes out without "yerlesim", and the caller's structure is
  // left untouched.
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
    // Stored before durumDegistir runs, which uses it to choose the monitor when maximizing and as
    // the new position when restoring.
    it->second.normal = {y.L, y.T, y.R, y.B};
  }
  // Other show commands, hiding included, fall back to the normal state, and durumDegistir then
  // marks the window visible.
  int durum = y.ShowCmd == platform::SW_SHOWMAXIMIZED   ? platform::SW_SHOWMAXIMIZED
              : y.ShowCmd == platform::SW_SHOWMINIMIZED ? platform::SW_SHOWMINIMIZED
                                                        : platform::SW_SHOWNORMAL;
  durumDegistir(h, durum);
  return true;
}

platform::HMONITOR Betikli::MonitorFromRect(const platform::RECT& r, uint32_t bayrak) {
  std::lock_guard<std::mutex> k(m_);
  // Spans of 32-bit edges reach 2^32, so areas and squared distances reach 2^65:
  // they are measured as doubles, exact for every size a real monitor has.
  double enIyi = 0, enYakin = INFINITY;
  platform::HMONITOR sonuc = 0, yakin = 0;
  for (size_t i = 0; i < monitorler_.size(); ++i) {
    const auto& m = monitorler_[i];
    // Positive means overlap, negative the gap. A rectangle starting at 2000 beside a monitor
    // ending at 1920 gives -80, so dx below is 80 and, at the same height, the squared distance is
    // 6400.
    double g = double(std::min<int64_t>(r.right, m.MR) - std::max<int64_t>(r.left, m.ML));
    double y = double(std::min<int64_t>(r.bottom, m.MB) - std::max<int64_t>(r.top, m.MT));
    if (g > 0 && y > 0 && g * y > enIyi) {
      enIyi = g * y;
      // Handles are the index plus one, which keeps 0 free for "no monitor". GetMonitorInfo undoes
      // this.
      sonuc = i + 1;
    }
    double dx = std::max(0.0, -g), dy = std::max(0.0, -y);
    if (dx * dx + dy * dy < enYakin) {
      enYakin = dx * dx + dy * dy;
      yakin = i + 1;
    }
  }
  // The nearest monitor stands in just when nothing overlaps and the caller asked for it; with
  // another flag the result is then 0.
  if (!sonuc && bayrak == platform::MONITOR_DEFAULTTONEAREST) sonuc = yakin;
  return sonuc;
}

platform::HMONITOR Betikli::MonitorFromWindow(platform::HWND h, uint32_t bayrak) {
  platform::RECT r;
  {
    std::lock_guard<std::mutex> k(m_);
    auto it = pencereler_.find(h);
    if (it == pencereler_.end()) return 0;
    // Copied out so that the lock is free again before MonitorFromRect takes it. Uses the current
    // rectangle, unlike calismaAlani, which goes by the restore one.
    r = it->second.gercek;
  }
  return MonitorFromRect(r, bayrak);
}

bool Betikli::GetMonitorInfo(platform::HMONITOR hm, platform::monitor& bilgi) {
  json y = olay({{"olay", "monitorBilgisi"}, {"monitor", hm}}, Tur::bildirim);
  if (alan<bool>(y, "basarisiz", false)) return false;
  std::lock_guard<std::mutex> k(m_);
  // A handle is a position in the present list, so after a "monitorler" command an old one may
  // fall outside it or mean another monitor.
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
  int64_t g = int64_t{r.right} - r.left, y = int64_t{r.bottom} - r.top;
  // Takes off 8 + 8 across and 31 + 8 down, so 816 by 639 gives back 800 by 600. A frame larger
  // than the window is brought up to 0 below.
  if (it->second.stil & platform::WS_CAPTION) g -= 16, y -= 39;
  return {0, 0, sinirla(std::max<int64_t>(g, 0)), sinirla(std::max<int64_t>(y, 0))};
}

// Composition counts as present unless the driver says otherwise.
bool Betikli::DwmVar() { return alan<bool>(olay({{"olay", "dwmVar"}}, Tur::sorgu), "var", true); }

void Betikli::DwmSetWindowAttribute(platform::HWND h, uint32_t ozellik, uint32_t deger) {
  olay({{"olay", "dwmOzelligi"}, {"hwnd", h}, {"ozellik", ozellik}, {"deger", deger}}, Tur::bildirim);
}

platform::HICON Betikli::LoadIconFile(const char16_t* yol, int boy) {
  std::string y = yol ? metin::u8(yol) : "";
  // Asks this class's dosyaTuru, so the driver can pretend that an icon file exists. The file is
  // not opened; a fresh number stands for the icon.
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
    // Set before the completion is queued, and also when the driver refuses, so later callbacks
    // find the receiver. The object must outlive the callbacks queued for it.
    tarayici_ = olaylar;
  }
  platform::OrtamSonucu s{alan<std::string>(y, "yukleyiciHatasi", ""), alan<uint32_t>(y, "kod", 0)};
  // Two failures are kept apart: a loader error or "kod" comes back at once and no completion
  // follows, while "tamamKodu" is delivered later through EnvironmentCompleted.
  if (s.yukleyiciHatasi.empty() && s.kod == 0) {
    uint32_t tamam = alan<uint32_t>(y, "tamamKodu", 0);
    geriCagri([olaylar, tamam] { olaylar->EnvironmentCompleted(tamam); });
  }
  return s;
}

uint32_t Betikli::CreateCoreWebView2Controller(platform::HWND h) {
  json y = olay(pencereOlayi("tarayiciDenetleyici", h), Tur::bildirim);
  // "kod": the request refused at once; then no completion follows.
  if (uint32_t kod = alan<uint32_t>(y, "kod", 0); kod != 0) return kod;
  uint32_t tamam = alan<uint32_t>(y, "tamamKodu", 0);
  // Queued rather than called here, so the caller has its return value before the completion
  // arrives.
  geriCagri([this, tamam] {
    if (tarayici_) tarayici_->CreateCoreWebView2ControllerCompleted(tamam);
  });
  return 0;
}

void Betikli::SubscribeEvents() { olay({{"olay", "tarayiciOlaylari"}}, Tur::bildirim); }

uint32_t Betikli::GetSettings() {
  return alan<uint32_t>(olay({{"olay", "tarayiciAyarlari"}}, Tur::bildirim), "kod", 0);
}

uint32_t Betikli::PutSetting(platform::TarayiciAyari ayar, bool deger) {
  // Indexed by the value of TarayiciAyari, so the names must stand in the order of that
  // enumeration, and a new setting needs its name here.
  static const char* adlar[] = {
      "AreDefaultContextMenusEnabled",    "AreDevToolsEnabled",      "IsStatusBarEnabled", "IsZoomControlEnabled",
      "AreBrowserAcceleratorKeysEnabled", "IsSwipeNavigationEnabled"};
  json y = olay({{"olay", "tarayiciAyari"}, {"ayar", adlar[static_cast<int>(ayar)]}, {"deger", deger}}, Tur::bildirim);
  return alan<uint32_t>(y, "kod", 0);
}

void Betikli::Navigate(const char16_t* adres) {
  {
    std::lock_guard<std::mutex> k(m_);
    // Remembered before the event goes out, so that page messages and permission requests that
    // follow carry this address as their default source.
    belge_ = adres ? metin::u8(adres) : "";
  }
  olay({{"olay", "gezin"}, {"adres", metinAlani(adres)}}, Tur::bildirim);
}

void Betikli::NavigateToString(const char16_t* html) {
  {
    std::lock_guard<std::mutex> k(m_);
    // A page given as text has no address of its own; this fixed one is its source, and the event
    // tells the driver about it.
    belge_ = SAYFA_METNI_ADRESI;
  }
  olay({{"olay", "htmlGoster"}, {"html", metinAlani(html)}, {"adres", SAYFA_METNI_ADRESI}}, Tur::bildirim);
}

std::string Betikli::sayfaMetniAdresi() { return SAYFA_METNI_ADRESI; }
std::string Betikli::govdeAdresi() { return GOVDE_ADRESI; }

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

// belge_ stays as it is, so the reloaded page keeps the same default source.
void Betikli::Reload() { olay({{"olay", "yenidenYukle"}}, Tur::bildirim); }

}  // namespace betikli
