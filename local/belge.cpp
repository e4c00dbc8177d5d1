#include "local/belge.h"

#include <chrono>
#include <set>
#include <vector>

#include "app/klasor.h"
#include "local/ozet.h"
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

std::string jsonDizisininBasi(std::string_view metin, size_t adet) {
  size_t i = 0;
  auto bosluk = [&] {
    while (i < metin.size() && (metin[i] == ' ' || metin[i] == '\t' || metin[i] == '\n' || metin[i] == '\r')) ++i;
  };
  bosluk();
  if (i >= metin.size() || metin[i] != '[') return "";
  ++i;
  const size_t bas = i;
  size_t son = i;  // after the last whole element taken
  size_t alinan = 0;
  int derinlik = 0;
  bool dizide = false, kacis = false, icerik = false;
  for (; i < metin.size() && alinan < adet; ++i) {
    char c = metin[i];
    if (dizide) {
      if (kacis)
        kacis = false;
      else if (c == '\\')
        kacis = true;
      else if (c == '"')
        dizide = false;
      continue;
    }
    if (c == '"') {
      dizide = icerik = true;
    } else if (c == '[' || c == '{') {
      ++derinlik;
      icerik = true;
    } else if (c == ']' || c == '}') {
      if (derinlik == 0) {  // the array's end
        if (icerik) ++alinan, son = i;
        break;
      }
      --derinlik;
    } else if (c == ',' && derinlik == 0) {
      if (!icerik) return "";  // no JSON array
      ++alinan;
      son = i;
      icerik = false;
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      icerik = true;
    }
  }
  if (alinan == 0) return "[]";
  return "[" + std::string(metin.substr(bas, son - bas)) + "]";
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
    if (c.yontem == "GET") {
      auto b = veriOkuSurumlu(ad->second);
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
    yazici.yaz(ad->second, std::move(govde), std::move(taban), [yanitla, cevap, kosullu](KosulluYazim k) {
      if (!kosullu) k.surum.clear();
      yanitla(cevap(k));
    });
  };
}

}  // namespace yerel
