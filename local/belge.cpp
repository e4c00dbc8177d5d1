#include "local/belge.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

#include "app/klasor.h"
#include "temel/ozet.h"
#include "platform/platform.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {

platform::Platform& P() { return platform::simdiki(); }

// The document-name pattern ^[a-z0-9-]{1,40}$, checked by hand: a regular-expression
// engine would weigh more in the executable than everything else it would do here.
// The host keeps each window's placement beside the documents as pencere-<key>.json;
// no page may read or overwrite those. A device name (con, nul, com1, …) would reach
// a device on Windows instead of a file.
bool gecerliAd(const std::string& ad) {
  if (ad.empty() || ad.size() > 40 || ad.starts_with("pencere-") || yol::windows::aygitAdi(ad)) return false;
  for (char c : ad)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

// The document's text as a reader gets it.
std::string belgeOku(const std::string& dosya) {
  if (auto t = P().dosyaOku(dosya)) return std::move(*t);  // a document may be 40 MiB: never copied
  // The document itself missing with its backup beside it: the replacement went
  // wrong half-way on a system that cannot swap the two at once. The backup is
  // the last text that was whole.
  if (P().dosyaTuru(dosya) == platform::DosyaTuru::yok)
    if (auto t = P().dosyaOku(dosya + ".bak")) return std::move(*t);
  return "";
}

// The first write of each document in this process clears what killed writers left.
void ilkYazimdaTemizle(const std::string& ad, const std::string& dosya) {
  static std::mutex kilit;
  static std::set<std::string> temizlenen;
  {
    std::lock_guard<std::mutex> k(kilit);
    if (!temizlenen.insert(dosya).second) return;
  }
  yerel::artiklariTemizle(ad);
}

// The first half of every write: the text on disk under a name of its own, the long
// part, done without the lock. The temporary file's path, or empty on failure.
std::string geciciHazirla(const std::string& ad, const std::string& dosya, const std::string& metin) {
  P().klasorOlustur(klasor::veriKlasoru());  // a failure shows in the next step
  ilkYazimdaTemizle(ad, dosya);
  auto [gecici, hata] = P().geciciYaz(dosya, metin);
  return hata.empty() ? gecici : std::string();
}

// The second half, under the document's lock (`kilit`, which may have failed to be
// taken): the comparison for a conditional write and the replacement. The document
// holds the old or the new text at every moment, even with another program writing it
// too; the old one becomes the backup. `surum`: the new text's version.
KosulluYazim yerlestir(const std::string& dosya, const std::string& gecici, const std::string& surum,
                       const std::string* taban, const platform::DosyaKilidi& kilit) {
  // Without the lock a conditional write cannot decide; a plain one goes on, as it
  // always could: a conditional writer cannot get the lock either.
  if (!kilit.hata().empty() && taban) {
    P().dosyaSil(gecici);
    return {};
  }
  if (taban) {
    std::string simdiki = belgeSurumu(belgeOku(dosya));
    if (simdiki != *taban) {
      P().dosyaSil(gecici);
      return {YazimDurumu::cakisma, simdiki};
    }
  }
  if (!P().geciciYerlestir(dosya, gecici, dosya + ".bak").empty()) return {};
  return {YazimDurumu::yazildi, taban ? surum : std::string()};
}

std::string kilidinKlasoru(const std::string& ad) {
  std::string k = yerel::kilitYolu(ad);
  P().klasorOlustur(yol::klasor(k));
  return k;
}

// A write that waits for the lock as long as it takes.
KosulluYazim bekleyerekYaz(const std::string& ad, const std::string& dosya, const std::string& metin,
                           const std::string* taban) {
  std::string gecici = geciciHazirla(ad, dosya, metin);
  if (gecici.empty()) return {};
  std::string surum = taban ? belgeSurumu(metin) : std::string();
  platform::DosyaKilidi kilit(P(), kilidinKlasoru(ad));
  return yerlestir(dosya, gecici, surum, taban, kilit);
}

const char* durumAdi(YazimDurumu d) {
  return d == YazimDurumu::yazildi ? "yazildi" : d == YazimDurumu::cakisma ? "cakisma" : "hata";
}

}  // namespace

std::pair<std::string, std::string> veriYolu(const std::string& ad) {
  if (!gecerliAd(ad)) return {"", "geçersiz ad"};
  return {yol::birlestir({klasor::veriKlasoru(), ad + ".json"}), ""};
}

std::string veriOku(const std::string& ad) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty()) return "";
  return belgeOku(dosya);
}

bool veriYaz(const std::string& ad, const std::string& metin) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty() || metin.size() > enBuyukBelge) return false;
  return bekleyerekYaz(ad, dosya, metin, nullptr).durum == YazimDurumu::yazildi;
}

std::string belgeSurumu(std::string_view metin) { return std::to_string(metin.size()) + "-" + ozet::sha256(metin); }

SurumluBelge veriOkuSurumlu(const std::string& ad) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty()) return {};
  SurumluBelge b;
  b.metin = belgeOku(dosya);
  b.surum = belgeSurumu(b.metin);
  return b;
}

KosulluYazim veriYazKosullu(const std::string& ad, const std::string& metin, const std::string& taban) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty() || metin.size() > enBuyukBelge) return {};
  return bekleyerekYaz(ad, dosya, metin, &taban);
}

namespace yerel {

std::string kilitYolu(const std::string& ad) {
  return yol::birlestir({yol::klasor(klasor::veriKlasoru()), "Kilit", ad + ".kilit"});
}

int artiklariTemizle(const std::string& ad) {
  auto adlar = P().klasorListele(klasor::veriKlasoru());
  if (!adlar) return 0;
  const std::string bas = ad + ".json.";
  const uint32_t ben = P().surecNumarasi();
  int silinen = 0;
  for (const auto& n : *adlar) {
    if (!n.starts_with(bas)) continue;
    std::string_view k = std::string_view(n).substr(bas.size());
    // <pid>-<n>.tmp or <pid>-<n>.tmp.yedek, nothing else
    if (k.ends_with(".yedek")) k.remove_suffix(6);
    if (!k.ends_with(".tmp")) continue;
    k.remove_suffix(4);
    auto cizgi = k.find('-');
    if (cizgi == 0 || cizgi == std::string_view::npos || cizgi > 10 || cizgi + 1 == k.size()) continue;
    bool rakam = true;
    for (size_t i = 0; i < k.size(); ++i)
      if (i != cizgi && (k[i] < '0' || k[i] > '9')) rakam = false;
    if (!rakam) continue;
    uint64_t pid = std::stoull(std::string(k.substr(0, cizgi)));
    if (pid > 0xFFFFFFFFu || pid == ben || P().surecYasiyor(static_cast<uint32_t>(pid))) continue;
    if (P().dosyaSil(yol::birlestir({klasor::veriKlasoru(), n})).empty()) ++silinen;
  }
  return silinen;
}

// ---- The window's writer ----

struct BelgeYazici::Is {
  std::string ad, dosya;
  std::string metin;   // until it is on disk
  std::string gecici;  // the temporary file, once written
  std::string surum;   // the new text's version, for a conditional write
  std::optional<std::string> taban;
  std::chrono::steady_clock::time_point baslangic;  // when it was asked for
  Bitir bitir;
};

BelgeYazici::BelgeYazici(Pencere p) : p_(std::move(p)) {
  if (p_.bitince) p_.bitince([this] { durdur(); });
}

BelgeYazici::~BelgeYazici() { durdur(); }

void BelgeYazici::durdur() {
  if (isci_.joinable()) {
    isci_.request_stop();
    isci_.join();
  }
  // The window is going with writes still waiting: nothing of them stays on disk.
  std::lock_guard<std::mutex> k(m_);
  for (auto& [ad, kuyruk] : kuyruklar_)
    for (auto& is : kuyruk)
      if (!is->gecici.empty()) P().dosyaSil(is->gecici);
  kuyruklar_.clear();
}

bool BelgeYazici::bekleyenVar() {
  std::lock_guard<std::mutex> k(m_);
  return !kuyruklar_.empty();
}

void BelgeYazici::yaz(const std::string& ad, std::string metin, std::optional<std::string> taban, Bitir bitir) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty() || metin.size() > enBuyukBelge) return bitir({});
  auto is = std::make_shared<Is>();
  is->ad = ad;
  is->dosya = std::move(dosya);
  is->metin = std::move(metin);
  is->taban = std::move(taban);
  is->baslangic = std::chrono::steady_clock::now();
  is->bitir = std::move(bitir);
  {
    // Behind a write of the same document that waits: its turn comes after that one.
    std::lock_guard<std::mutex> k(m_);
    if (auto it = kuyruklar_.find(ad); it != kuyruklar_.end()) {
      it->second.push_back(std::move(is));
      return;
    }
  }
  // Only this thread adds a document's queue, so none can have come meanwhile.
  if (auto sonuc = dene(*is)) return is->bitir(std::move(*sonuc));
  {
    std::lock_guard<std::mutex> k(m_);
    kuyruklar_[ad].push_back(std::move(is));
    if (!isci_.joinable()) isci_ = std::jthread([this](std::stop_token dur) { calis(dur); });
  }
  cv_.notify_all();
}

std::optional<KosulluYazim> BelgeYazici::dene(Is& is) {
  if (is.gecici.empty()) {
    if (is.taban) is.surum = belgeSurumu(is.metin);
    is.gecici = geciciHazirla(is.ad, is.dosya, is.metin);
    std::string().swap(is.metin);  // on disk now; a write that waits holds nothing of it
    if (is.gecici.empty()) return KosulluYazim{};
  }
  platform::DosyaKilidi kilit(P(), kilidinKlasoru(is.ad), platform::DosyaKilidi::dene);
  if (kilit.dolu()) {
    if (std::chrono::steady_clock::now() - is.baslangic < p_.beklemeSiniri) return std::nullopt;
    // Another program has held it all this time: nothing is written, and the page,
    // which still has its change, is told.
    metin::gunluk("write of " + is.ad + " given up: another program held its lock for " +
                  std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(p_.beklemeSiniri).count()) +
                  " ms");
    P().dosyaSil(is.gecici);
    is.gecici.clear();
    return KosulluYazim{};
  }
  auto sonuc = yerlestir(is.dosya, is.gecici, is.surum, is.taban ? &*is.taban : nullptr, kilit);
  is.gecici.clear();
  return sonuc;
}

// The writer's thread: each document's first waiting write is tried in turn, every
// kilitDenemeMs, until every queue is empty; then it sleeps until a write waits again.
void BelgeYazici::calis(std::stop_token dur) {
  std::unique_lock<std::mutex> k(m_);
  while (!dur.stop_requested()) {
    if (kuyruklar_.empty()) {
      cv_.wait(k, dur, [&] { return !kuyruklar_.empty(); });
      continue;
    }
    std::vector<std::string> adlar;
    for (const auto& [ad, kuyruk] : kuyruklar_) adlar.push_back(ad);
    for (const auto& ad : adlar) {
      for (;;) {
        auto it = kuyruklar_.find(ad);
        if (it == kuyruklar_.end()) break;
        std::shared_ptr<Is> is = it->second.front();
        k.unlock();
        auto sonuc = dene(*is);
        k.lock();
        if (!sonuc) break;
        it = kuyruklar_.find(ad);
        it->second.pop_front();
        if (it->second.empty()) kuyruklar_.erase(it);
        p_.gonder([is, s = std::move(*sonuc)]() mutable { is->bitir(std::move(s)); });
      }
    }
    if (kuyruklar_.empty()) {
      p_.gonder([this] {
        if (bekleyenVar()) return;
        if (auto is = std::exchange(bosalinca_, nullptr)) is();
      });
      continue;
    }
    // By the wall clock: it is another program that holds the lock.
    cv_.wait_for(k, dur, std::chrono::milliseconds(kilitDenemeMs), [] { return false; });
  }
}

void BelgeYazici::bosalinca(std::function<void()> is) {
  if (!bekleyenVar()) return is();
  bosalinca_ = std::move(is);
}

kopru::json yazimCevabi(const KosulluYazim& k) { return {{"durum", durumAdi(k.durum)}, {"surum", k.surum}}; }

namespace {

bool boslukMu(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the next character of a JSON text lies in a string (its quotes included).
struct Dizgi {
  bool ic = false, kacis = false;
  bool icinde(char c) {
    if (!ic) return ic = c == '"';
    if (kacis)
      kacis = false;
    else if (c == '\\')
      kacis = true;
    else if (c == '"')
      ic = false;
    return true;
  }
};

// The elements of a JSON array text, in order, up to `adet`: each given to `fn` as the
// text has it, without the whitespace around it. `bas` is where the first begins, `son`
// where the last whole one taken ends (at its delimiter). False when the text is no
// array; a cut-off one is read to its last whole element. Reads no further than needed.
bool diziTara(std::string_view metin, size_t adet, const std::function<void(std::string_view)>& fn, size_t& bas,
              size_t& son) {
  size_t i = 0;
  while (i < metin.size() && boslukMu(metin[i])) ++i;
  if (i >= metin.size() || metin[i] != '[') return false;
  bas = son = ++i;
  size_t ogeBas = i, alinan = 0;
  auto al = [&](size_t bitis) {
    size_t a = ogeBas, b = bitis;
    while (a < b && boslukMu(metin[a])) ++a;
    while (b > a && boslukMu(metin[b - 1])) --b;
    fn(metin.substr(a, b - a));
    ++alinan;
    son = bitis;
    ogeBas = bitis + 1;
  };
  int derinlik = 0;
  bool icerik = false;
  Dizgi dizgi;
  for (; i < metin.size() && alinan < adet; ++i) {
    char c = metin[i];
    if (dizgi.icinde(c)) {
      icerik = true;
    } else if (c == '[' || c == '{') {
      ++derinlik;
      icerik = true;
    } else if (c == ']' || c == '}') {
      if (derinlik == 0) {  // the array's end
        if (icerik) al(i);
        break;
      }
      --derinlik;
    } else if (c == ',' && derinlik == 0) {
      if (!icerik) return false;  // no JSON array
      al(i);
      icerik = false;
    } else if (!boslukMu(c)) {
      icerik = true;
    }
  }
  return true;
}

// A record text's hash, its length mixed in.
uint64_t kayitOzeti(std::string_view k) {
  return std::hash<std::string_view>{}(k) ^ (k.size() * 0x9E3779B97F4A7C15ull);
}

// The end of the JSON value that begins at `i` in `k` (the comma, brace or bracket after
// it at its own depth, or the text's end).
size_t degerSonu(std::string_view k, size_t i) {
  int derinlik = 0;
  Dizgi dizgi;
  for (; i < k.size(); ++i) {
    char c = k[i];
    if (dizgi.icinde(c)) continue;
    if (c == '{' || c == '[') {
      ++derinlik;
    } else if (c == '}' || c == ']' || c == ',') {
      if (derinlik == 0) break;
      if (c != ',') --derinlik;
    }
  }
  return i;
}

// The value of a record's "id" as the record's text has it; empty when it has none.
std::string_view kimlikMetni(std::string_view k) {
  if (k.empty() || k[0] != '{') return {};
  size_t i = 1;
  for (;;) {
    while (i < k.size() && boslukMu(k[i])) ++i;
    if (i >= k.size() || k[i] != '"') return {};
    size_t anahtar = i++;
    for (bool kacis = false; i < k.size() && (kacis || k[i] != '"'); ++i) kacis = !kacis && k[i] == '\\';
    if (i >= k.size()) return {};
    std::string_view ad = k.substr(anahtar, i + 1 - anahtar);
    ++i;
    while (i < k.size() && boslukMu(k[i])) ++i;
    if (i >= k.size() || k[i] != ':') return {};
    size_t sonAnahtar = i;
    size_t deger = sonAnahtar + 1;
    while (deger < k.size() && boslukMu(k[deger])) ++deger;
    size_t son = degerSonu(k, deger);
    if (ad == "\"id\"") {
      size_t b = son;
      while (b > deger && boslukMu(k[b - 1])) --b;
      return k.substr(deger, b - deger);
    }
    if (son >= k.size() || k[son] != ',') return {};
    i = son + 1;
  }
}

}  // namespace

std::string jsonDizisininBasi(std::string_view metin, size_t adet) {
  size_t bas = 0, son = 0, alinan = 0;
  if (!diziTara(
          metin, adet, [&alinan](std::string_view) { ++alinan; }, bas, son))
    return "";
  if (alinan == 0) return "[]";
  return "[" + std::string(metin.substr(bas, son - bas)) + "]";
}

std::shared_ptr<BelgeYazici::Dizin> dizinYap(std::string_view metin, std::string surum) {
  auto d = std::make_shared<BelgeYazici::Dizin>();
  d->surum = std::move(surum);
  size_t bas = 0, son = 0;
  if (!diziTara(
          metin, SIZE_MAX,
          [&d](std::string_view k) {
            uint64_t o = kayitOzeti(k);
            d->kayitlar.emplace_back(o, std::string(kimlikMetni(k)));
            d->ozetler.insert(o);
          },
          bas, son))
    return nullptr;
  return d;
}

std::optional<std::string> degisenler(const BelgeYazici::Dizin& eski, std::string_view yeni,
                                      const std::string& yeniSurum,
                                      std::shared_ptr<const BelgeYazici::Dizin>& yeniDizin) {
  auto d = std::make_shared<BelgeYazici::Dizin>();
  d->surum = yeniSurum;
  std::string kayitlar;
  std::unordered_set<std::string_view> degisen;  // the ids of the records in `kayitlar`
  size_t bas = 0, son = 0;
  if (!diziTara(
          yeni, SIZE_MAX,
          [&](std::string_view k) {
            uint64_t o = kayitOzeti(k);
            std::string_view kimlik = kimlikMetni(k);
            d->kayitlar.emplace_back(o, std::string(kimlik));
            d->ozetler.insert(o);
            if (eski.ozetler.contains(o)) return;
            if (!kayitlar.empty()) kayitlar += ',';
            kayitlar += k;
            if (!kimlik.empty()) degisen.insert(kimlik);
          },
          bas, son))
    return std::nullopt;
  std::string silinen;
  std::unordered_set<std::string_view> yazilan;
  for (const auto& [o, kimlik] : eski.kayitlar) {
    if (kimlik.empty() || d->ozetler.contains(o) || degisen.contains(kimlik) || !yazilan.insert(kimlik).second)
      continue;
    if (!silinen.empty()) silinen += ',';
    silinen += kimlik;
  }
  std::string sonuc =
      "{\"surum\":" + kopru::json(yeniSurum).dump() + ",\"kayitlar\":[" + kayitlar + "],\"silinen\":[" + silinen + "]}";
  yeniDizin = std::move(d);
  return sonuc;
}

std::shared_ptr<const BelgeYazici::Dizin> BelgeYazici::dizin(const std::string& ad, const std::string& surum) const {
  auto it = dizinler_.find(ad);
  return it != dizinler_.end() && it->second && it->second->surum == surum ? it->second : nullptr;
}

kopru::GovdeIsleyici belgeYolu(BelgeYazici& yazici) {
  return [&yazici](kopru::GovdeCagrisi& c, kopru::GovdeYanitla yanitla) {
    auto ad = c.parametreler.find("ad");
    if (ad == c.parametreler.end()) return yanitla(kopru::govdeMetni(400, "bad request: no document name (ad)"));
    if (auto bas = c.parametreler.find("bas"); c.yontem == "GET" && bas != c.parametreler.end()) {
      // The head of a list, for a first screen: no version, it is not what a change is based on.
      size_t adet = 0;
      for (char d : bas->second) adet = d >= '0' && d <= '9' && adet < enCokBas ? adet * 10 + (d - '0') : enCokBas;
      platform::GovdeYaniti y;
      y.durum = 200;
      y.tur = "application/json";
      y.govde = jsonDizisininBasi(veriOku(ad->second), std::min(std::max<size_t>(adet, 1), enCokBas));
      return yanitla(std::move(y));
    }
    const bool dizinli = c.parametreler.contains("dizin") || c.parametreler.contains("degisen");
    if (auto taban = c.parametreler.find("degisen"); c.yontem == "GET" && taban != c.parametreler.end()) {
      // What changed since a version this window read or stored, instead of the whole list.
      auto eski = yazici.dizin(ad->second, taban->second);
      if (!eski) return yanitla(kopru::govdeMetni(404, "not found: no index of that version"));
      auto b = veriOkuSurumlu(ad->second);
      std::shared_ptr<const BelgeYazici::Dizin> yeni;
      auto d = degisenler(*eski, b.metin, b.surum, yeni);
      if (!d) return yanitla(kopru::govdeMetni(409, "conflict: the stored document is no list"));
      yazici.dizinKoy(ad->second, std::move(yeni));
      platform::GovdeYaniti y;
      y.durum = 200;
      y.tur = "application/json";
      y.govde = std::move(*d);
      y.basliklar.emplace_back("Zn-Surum", std::move(b.surum));
      return yanitla(std::move(y));
    }
    if (c.yontem == "GET") {
      auto b = veriOkuSurumlu(ad->second);
      if (dizinli) yazici.dizinKoy(ad->second, dizinYap(b.metin, b.surum));
      platform::GovdeYaniti y;
      y.durum = 200;
      y.govde = std::move(b.metin);
      y.basliklar.emplace_back("Zn-Surum", std::move(b.surum));
      return yanitla(std::move(y));
    }
    if (c.yontem != "POST") return yanitla(kopru::govdeMetni(405, "method not allowed: GET reads, POST writes"));
    auto cevap = [](const KosulluYazim& k) {
      platform::GovdeYaniti y;
      y.durum = 200;
      y.tur = "application/json";
      y.govde = yazimCevabi(k).dump();
      return y;
    };
    // A refused name is answered before anything of the body is read.
    if (!veriYolu(ad->second).second.empty()) return yanitla(cevap({}));
    std::string govde;
    if (auto red = kopru::govdeyiOku(c, govde)) return yanitla(std::move(*red));
    std::optional<std::string> taban;
    if (auto t = c.parametreler.find("taban"); t != c.parametreler.end()) taban = t->second;
    const bool kosullu = taban.has_value();
    // The index of the text being stored, kept if it is stored; a refusal answers what
    // changed since the version the write was based on, where its index is kept.
    std::shared_ptr<BelgeYazici::Dizin> yeni;
    std::shared_ptr<const BelgeYazici::Dizin> eski;
    if (dizinli && kosullu) {
      yeni = dizinYap(govde, "");
      eski = yazici.dizin(ad->second, *taban);
    }
    yazici.yaz(ad->second, std::move(govde), std::move(taban),
               [&yazici, ad = ad->second, yanitla, cevap, kosullu, yeni, eski](KosulluYazim k) {
                 if (!kosullu) k.surum.clear();
                 auto y = cevap(k);
                 if (yeni && k.durum == YazimDurumu::yazildi) {
                   yeni->surum = k.surum;
                   yazici.dizinKoy(ad, yeni);
                 } else if (eski && k.durum == YazimDurumu::cakisma) {
                   auto b = veriOkuSurumlu(ad);
                   std::shared_ptr<const BelgeYazici::Dizin> simdiki;
                   if (auto d = degisenler(*eski, b.metin, b.surum, simdiki)) {
                     yazici.dizinKoy(ad, std::move(simdiki));
                     y.govde.pop_back();  // the object's brace
                     y.govde += ",\"degisen\":" + *d + "}";
                   }
                 }
                 yanitla(std::move(y));
               });
  };
}

}  // namespace yerel
