// The local programs' document store: named JSON texts in the data folder, each
// replaced whole with one backup, written conditionally under a lock every writer of
// the document takes, in any process.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/kopru.h"

// The largest document, in bytes of UTF-8 text.
inline constexpr size_t enBuyukBelge = 41943040;

// The file of a named document, or the error "geçersiz ad" (with an empty path).
std::pair<std::string, std::string> veriYolu(const std::string& ad);

// The document's text; the empty string when there is none or it cannot be read.
std::string veriOku(const std::string& ad);

// Replaces the document; true when the new text is in place. Waits for the lock as long
// as it takes: for callers without a window (tools, tests). A window writes through its
// BelgeYazici, which never waits on the window's thread.
bool veriYaz(const std::string& ad, const std::string& metin);

// ---- Conditional writes of shared documents ----

// The version of a stored text: its length in bytes and its SHA-256. A missing
// document reads as the empty text and has the empty text's version.
std::string belgeSurumu(std::string_view metin);

struct SurumluBelge {
  std::string metin;  // as veriOku gives it
  std::string surum;  // the version of exactly that text; empty for a refused name
};
SurumluBelge veriOkuSurumlu(const std::string& ad);

enum class YazimDurumu { yazildi, cakisma, hata };
struct KosulluYazim {
  YazimDurumu durum = YazimDurumu::hata;
  // yazildi: the version now stored (the new text's; empty for a plain write); cakisma:
  // the version stored instead of the one the write was based on; hata: empty.
  std::string surum;
};

// Replaces the document only if it still holds the text of version `taban`, deciding
// and replacing under a lock that every writer of the document takes, in any process.
// A write based on an older read answers cakisma and changes nothing. Waits for the lock
// as veriYaz does.
KosulluYazim veriYazKosullu(const std::string& ad, const std::string& metin, const std::string& taban);

namespace yerel {

// The lock file every writer of the document takes: beside the data folder, so the
// folder itself holds only documents, their backups and writes under way.
std::string kilitYolu(const std::string& ad);

// Removes what writes of the document left when their process was killed: its
// temporary files (`<ad>.json.<pid>-<n>.tmp`) and the backup links beside them
// (`….tmp.yedek`), when the process named is no longer running. Answers how many went.
int artiklariTemizle(const std::string& ad);

// How long a write waits for another program to let go of the document's lock before
// it answers hata (nothing written, the document and its backup as they were), and how
// often it tries meanwhile.
inline constexpr int kilitBeklemeMs = 10000;
inline constexpr int kilitDenemeMs = 25;

// A window's writes of its documents. A write whose lock is free is done at once, on
// the window's thread, as before. One whose lock another program holds never waits
// there: its text is already on disk under a name of its own, and a thread of the
// writer's tries the lock again every kilitDenemeMs, by the wall clock (another
// program lets go in real time, whatever clock the window keeps), until it gets it
// and puts the text in place, or kilitBeklemeMs have passed. Writes of one document
// keep their order; other documents go on meanwhile. Answers come on the window's
// thread. Every member is for the window's thread only.
class BelgeYazici {
 public:
  struct Pencere {
    // Runs work on the window's thread (any thread may call it).
    std::function<void(std::function<void()>)> gonder;
    // Takes work to do once the window's loop has ended, before the window goes: the
    // writer's thread stops there, so it never reaches a window that is gone.
    std::function<void(std::function<void()>)> bitince;
    // The bound of a wait for the lock (tests shorten it).
    std::chrono::milliseconds beklemeSiniri{kilitBeklemeMs};
  };
  explicit BelgeYazici(Pencere p);
  // Stops trying: a write still waiting then is given up, its temporary file removed.
  ~BelgeYazici();
  void durdur();
  BelgeYazici(const BelgeYazici&) = delete;
  BelgeYazici& operator=(const BelgeYazici&) = delete;

  // The records' index of the version of a list this window last read or stored, for
  // a page that asks for it (dizin=1 on the route): what another program changed since
  // is then found without the page reading the whole list again.
  struct Dizin;
  void dizinKoy(const std::string& ad, std::shared_ptr<const Dizin> d) { dizinler_[ad] = std::move(d); }
  std::shared_ptr<const Dizin> dizin(const std::string& ad, const std::string& surum) const;

  using Bitir = std::function<void(KosulluYazim)>;
  // As veriYaz (no base) or veriYazKosullu; `bitir` gets the outcome, at once or later.
  void yaz(const std::string& ad, std::string metin, std::optional<std::string> taban, Bitir bitir);

  // Whether a write waits for a lock.
  bool bekleyenVar();
  // Runs `is` once no write waits: at once when none does. Replaces an earlier one.
  void bosalinca(std::function<void()> is);

 private:
  struct Is;
  // Tries the write once, never waiting: its outcome, or nullopt while another holds the lock.
  std::optional<KosulluYazim> dene(Is& is);
  void calis(std::stop_token dur);

  Pencere p_;
  std::mutex m_;
  std::condition_variable_any cv_;
  std::map<std::string, std::deque<std::shared_ptr<Is>>> kuyruklar_;  // under m_: documents with writes waiting
  std::function<void()> bosalinca_;                                   // window's thread
  std::map<std::string, std::shared_ptr<const Dizin>> dizinler_;      // window's thread
  std::jthread isci_;                                                 // last: stopped and joined first
};

// The first `adet` elements of a JSON array text, as the text has them, as an array; the
// whole array when it has fewer; the empty text when it is no array. Reads no further
// than those elements. For the first screen of a long list, before the whole list.
std::string jsonDizisininBasi(std::string_view metin, size_t adet);
inline constexpr size_t enCokBas = 1000;

// A list's records by their texts: a record whose text is in both versions is unchanged.
struct BelgeYazici::Dizin {
  std::string surum;                                       // of the text it was made from
  std::vector<std::pair<uint64_t, std::string>> kayitlar;  // each record's text's hash, its id as JSON, in order
  std::unordered_set<uint64_t> ozetler;
};
// The index of a JSON array's records; null when the text is no array.
std::shared_ptr<BelgeYazici::Dizin> dizinYap(std::string_view metin, std::string surum);
// What `yeni` (the text of version `yeniSurum`) changed since the version `eski` indexes:
//   {"surum": yeniSurum, "kayitlar": [records new or changed, as `yeni` has them, in its
//   order], "silinen": [ids of records no longer there]}
// and the index of `yeni` in `yeniDizin`. Null when `yeni` is no array.
std::optional<std::string> degisenler(const BelgeYazici::Dizin& eski, std::string_view yeni,
                                      const std::string& yeniSurum,
                                      std::shared_ptr<const BelgeYazici::Dizin>& yeniDizin);

// The documents' body route: GET ?ad=<name> answers the text with its version in the
// Zn-Surum header; POST ?ad=<name> stores the body through `yazici`, conditionally when
// &taban=<version> is given, and answers {"durum", "surum"} as znVeriYazSurumlu does (a
// plain write: "yazildi" or "hata"); GET ?ad=<name>&bas=<n> the list's first n records
// (jsonDizisininBasi, at most enCokBas). With dizin=1 a read or a conditional write keeps the
// index of the version read or stored; then GET ?ad=<name>&degisen=<version> answers what
// changed since that version (degisenler; 404 when no index of it is kept), and a
// conditional write refused answers it too, as "degisen". The name, the method and the size are checked before
// the body is read. The texts are those of znVeri, znVeriSurumlu, znVeriYaz and
// znVeriYazSurumlu, which stay for pages that cannot reach the body address.
kopru::GovdeIsleyici belgeYolu(BelgeYazici& yazici);

// A write's outcome as the page gets it: {"durum", "surum"}.
kopru::json yazimCevabi(const KosulluYazim& k);

}  // namespace yerel
