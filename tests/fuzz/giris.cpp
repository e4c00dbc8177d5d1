// The start-up decision over any command line, single-app key and runtime state,
// and the folders the chosen path computes from any environment (unset, empty, or
// any bytes in LOCALAPPDATA, APPDATA and USERPROFILE; any running executable).
// The first deciding token wins; every folder is a clean path that ends in its
// fixed names; the installed copy counts as installed.
#include "giris/giris.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/klasor.h"
#include "platform/scripted/betikli.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {

using betikli::json;

// What the scripted platform answers from. A variable absent from the map is unset; one holding an
// empty text is set but empty.
struct Ortam {
  std::map<std::string, std::string> degiskenler;
  std::string ev, exe;
  bool masaustuVar = false;
};
// Made once and never freed, so the callback installed at start-up reads the same object in every
// run.
Ortam& ortam() {
  static Ortam* o = new Ortam;
  return *o;
}

std::string komutSatiri;  // for the report

[[noreturn]] void bulundu(const std::string& ne) {
  std::fprintf(stderr, "%s\ncommand line: %.400s\n", ne.c_str(), komutSatiri.c_str());
  std::abort();
}

// Some ASCII letters in capitals, as a user may type them.
std::string harfleriKaristir(FuzzedDataProvider& f, std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z' && f.ConsumeBool()) c = static_cast<char>(c - 32);
  return s;
}

// Numbers both catalogue lists as one range, uygulamalar first: with 3 and 2 entries, index 4 is
// programlar[1]. At least one entry must exist, or n - 1 wraps around.
std::string anahtarSec(FuzzedDataProvider& f) {
  size_t n = katalog::uygulamalar.size() + katalog::programlar.size();
  size_t i = f.ConsumeIntegralInRange<size_t>(0, n - 1);
  return std::string(i < katalog::uygulamalar.size() ? katalog::uygulamalar[i].Anahtar
                                                     : katalog::programlar[i - katalog::uygulamalar.size()].Anahtar);
}

// Values 3 and 4 both reach the default, so two choices in five give free text. The fixed words
// get mixed capitals because the decision compares them in lower case.
std::string tokenUret(FuzzedDataProvider& f) {
  switch (f.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return harfleriKaristir(f, "--uygulama");
    case 1:
      return harfleriKaristir(f, "--kaldir");
    case 2:
      return harfleriKaristir(f, anahtarSec(f));
    default:
      return f.ConsumeRandomLengthString(40);
  }
}

// The folder's path is clean and ends in the given names.
void yolDenetle(const char* ne, const std::string& yol, std::initializer_list<std::string_view> son) {
  if (yol::temizle(yol) != yol) bulundu(std::string(ne) + " is not a clean path: " + yol);
  std::string kuyruk;
  for (auto p : son) {
    if (!kuyruk.empty()) kuyruk += yol::AYIRICI;
    kuyruk += p;
  }
  // The tail must start at an element boundary: for "Desktop", "/home/x/Desktop" passes and
  // "/home/xDesktop" does not. A path that is nothing but the tail passes too.
  bool biter = yol == kuyruk || (yol.size() > kuyruk.size() && yol.ends_with(kuyruk) &&
                                 yol[yol.size() - kuyruk.size() - 1] == yol::AYIRICI);
  if (!biter) bulundu(std::string(ne) + " does not end in its names: " + yol);
}

// The rule of the command line, walked once more: the first deciding token wins.
BaslangicKarari beklenenKarar(bool calismaZamani, const std::vector<std::string>& t, std::string_view tekil) {
  // A missing runtime outranks everything, then comes a single-app key; a key found in neither
  // list falls through to the tokens.
  if (!calismaZamani) return {BaslangicYolu::calismaZamaniYok};
  if (!tekil.empty()) {
    // The address of a list's first entry stands for the list and selects its length. The returned
    // rows point into the catalogue itself, so results can be compared by address.
    for (const auto* liste : {&katalog::uygulamalar[0], &katalog::programlar[0]}) {
      size_t n = liste == &katalog::uygulamalar[0] ? katalog::uygulamalar.size() : katalog::programlar.size();
      for (size_t i = 0; i < n; ++i)
        if (liste[i].Anahtar == tekil) return {BaslangicYolu::tekil, &liste[i]};
    }
  }
  for (size_t i = 0; i < t.size(); ++i) {
    std::string k = metin::kucukHarf(t[i]);
    if (k == "--kaldir") return {BaslangicYolu::kaldir};
    // A switch at the end or before an unknown key decides nothing. The scan then moves on by one
    // token, not two, so "--uygulama --kaldir" still decides for kaldir.
    if (k == "--uygulama" && i + 1 < t.size())
      for (const auto& u : katalog::uygulamalar)
        if (u.Anahtar == metin::kucukHarf(t[i + 1])) return {BaslangicYolu::uygulama, &u};
  }
  return {BaslangicYolu::baslatici};
}

}  // namespace

// Runs once, before the first input. The installed platform looks up the environment at each
// event, so changing that object is enough to change what the folder code sees.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::kur(std::make_unique<betikli::Betikli>([](const json& o, betikli::Tur) -> json {
    const std::string& ad = o["olay"].get_ref<const std::string&>();
    const Ortam& e = ortam();
    if (ad == "ortam") {
      auto it = e.degiskenler.find(o["ad"]);
      return {{"deger", it == e.degiskenler.end() ? json(nullptr) : json(it->second)}};
    }
    if (ad == "evKlasoru") return {{"yol", e.ev}};
    if (ad == "calisanDosya") return {{"yol", e.exe}};
    if (ad == "dosyaTuru") {  // never the real disk
      const std::string& y = o["yol"].get_ref<const std::string&>();
      // The only path that can exist is the Desktop folder under the home folder, compared as text
      // with the joined form.
      bool masaustu = e.masaustuVar && y == yol::birlestir({e.ev, "Desktop"});
      return {{"tur", masaustu ? "klasor" : "yok"}};
    }
    return json::object();
  }));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boy) {
  FuzzedDataProvider f(veri, boy);
  // Seven of eight values mean the runtime is present, since its absence ends the decision before
  // any key or token is looked at.
  bool calismaZamani = f.ConsumeIntegralInRange(0, 7) != 0;
  std::string tekil;
  switch (f.ConsumeIntegralInRange(0, 3)) {
    case 0:
      tekil = anahtarSec(f);
      break;
    case 1:
      tekil = f.ConsumeRandomLengthString(20);
      break;
    default:
      break;  // the suite
  }
  Ortam& e = ortam();
  // Drops the variables of the previous input, which would otherwise stay in the map.
  e = Ortam{};
  for (const char* ad : {"LOCALAPPDATA", "APPDATA"})
    if (f.ConsumeBool()) e.degiskenler[ad] = f.ConsumeRandomLengthString(60);
  e.ev = f.ConsumeRandomLengthString(60);
  e.masaustuVar = f.ConsumeBool();
  bool kuruluKopya = f.ConsumeBool();
  // The installed copy's path depends on the installation folder, so it is filled in further down,
  // once that folder can be computed.
  e.exe = kuruluKopya ? "" : f.ConsumeRandomLengthString(80);
  std::vector<std::string> tokenlar;
  size_t n = f.ConsumeIntegralInRange<size_t>(0, 8);
  // With no bytes left the provider returns the lowest value of a range, so further tokens would
  // all be a plain "--uygulama".
  for (size_t i = 0; i < n && f.remaining_bytes(); ++i) tokenlar.push_back(tokenUret(f));
  komutSatiri = "tekil=" + tekil + " calismaZamani=" + (calismaZamani ? "1" : "0");
  for (const auto& t : tokenlar) komutSatiri += " [" + t + "]";

  auto k = baslangicKarari(calismaZamani, tokenlar, tekil);
  auto b = beklenenKarar(calismaZamani, tokenlar, tekil);
  if (k.yol != b.yol || k.satir != b.satir) bulundu("another start-up path than the first deciding token's");

  // The folders of the paths, from this environment.
  klasor::yerel();  // taken as the environment gives it
  yolDenetle("the installation folder", klasor::kurulumKlasoru(), {"Programs", "ZENIRA"});
  yolDenetle("the data folder", klasor::veriKlasoru(), {"ZENIRA", "Veri"});
  // The last name is spelled with a dotted capital İ, unlike the ASCII names of the two folders
  // above, and the check compares bytes.
  yolDenetle("the Start menu folder", klasor::baslatKlasoru(),
             {"Microsoft", "Windows", "Start Menu", "Programs", "ZENİRA"});
  yolDenetle("the desktop", klasor::masaustu(), {"Desktop"});
  if (k.satir) {
    yolDenetle("the single-app folder", klasor::tekilKlasor(*k.satir),
               {"Programs", "ZENIRA-" + std::string(k.satir->Anahtar)});
    std::string dosya = klasor::tekilDosya(*k.satir);
    if (dosya.size() < 5 || dosya.find(yol::AYIRICI) != std::string::npos) bulundu("a single-app file name: " + dosya);
  }
  if (kuruluKopya) {
    // Set before the question is asked, because the platform callback reads the executable from
    // this object.
    e.exe = yol::birlestir({klasor::kurulumKlasoru(), "ZENIRA.exe"});
    if (!klasor::kuruluMu()) bulundu("the installed copy does not count as installed: " + e.exe);
  } else {
    // An arbitrary executable may count either way, so the answer is ignored and the call only has
    // to return.
    klasor::kuruluMu();
  }
  return 0;
}
