#include "platform/scripted/surucu.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "temel/metin.h"

namespace betikli {

Surucu& Surucu::baslat() {
  static Surucu* s = [] {
    auto* yeni = new Surucu();
    std::thread([yeni] { yeni->oku(); }).detach();
    return yeni;
  }();
  return *s;
}

namespace {

// Lines of standard input, read in large blocks with read(2): the driver's lines may
// hold documents of many megabytes. Each line is taken out of the buffer once.
class SatirOkuyucu {
 public:
  // The next line without its end; false at the end of input.
  bool al(std::string& satir) {
    for (;;) {
      if (const void* n = std::memchr(tampon_.data() + bas_, '\n', tampon_.size() - bas_)) {
        size_t son = static_cast<const char*>(n) - tampon_.data();
        if (bas_ == 0 && son + 1 == tampon_.size()) {
          // The whole buffer is the line: hand the buffer itself over.
          tampon_.pop_back();
          satir = std::move(tampon_);
          tampon_ = std::string();
        } else {
          satir.assign(tampon_, bas_, son - bas_);
          bas_ = son + 1;
        }
        return true;
      }
      if (bas_ > 0) {
        tampon_.erase(0, bas_);
        bas_ = 0;
      }
      size_t eski = tampon_.size();
      // Room grows with the line, so a long line costs a few reads, not one per block.
      size_t blok = std::max<size_t>(1 << 16, eski);
      tampon_.resize(eski + blok);
      ssize_t n;
      do n = ::read(0, tampon_.data() + eski, blok);
      while (n < 0 && errno == EINTR);
      tampon_.resize(eski + (n > 0 ? static_cast<size_t>(n) : 0));
      if (n <= 0) {
        if (tampon_.empty()) return false;
        satir = std::move(tampon_);  // a last line without its end
        tampon_ = std::string();
        return true;
      }
    }
  }

  // The next n bytes as they stand, of which the first `tut` are kept in `hedef` and
  // the rest read and dropped; false when the input ends first.
  bool bayt(uint64_t n, size_t tut, std::string& hedef) {
    hedef.clear();
    size_t hazir = static_cast<size_t>(std::min<uint64_t>(n, tampon_.size() - bas_));
    hedef.assign(tampon_, bas_, std::min(hazir, tut));
    bas_ += hazir;
    n -= hazir;
    if (n == 0) return true;
    tampon_.clear();
    bas_ = 0;
    if (hedef.size() < tut) hedef.reserve(static_cast<size_t>(std::min<uint64_t>(hedef.size() + n, tut)));
    char parca[1 << 16];
    while (n > 0) {
      // Straight into the body while it is kept, then through a small block.
      size_t yer = tut - std::min(tut, hedef.size());
      size_t istek = static_cast<size_t>(std::min<uint64_t>(n, yer > 0 ? yer : sizeof parca));
      size_t eski = hedef.size();
      char* nereye = parca;
      if (yer > 0) {
        hedef.resize(eski + istek);
        nereye = hedef.data() + eski;
      }
      ssize_t r;
      do r = ::read(0, nereye, istek);
      while (r < 0 && errno == EINTR);
      if (yer > 0) hedef.resize(eski + (r > 0 ? static_cast<size_t>(r) : 0));
      if (r <= 0) return false;
      n -= static_cast<uint64_t>(r);
    }
    return true;
  }

 private:
  std::string tampon_;
  size_t bas_ = 0;
};

}  // namespace

void Surucu::oku() {
  SatirOkuyucu okuyucu;
  std::string satir;
  while (okuyucu.al(satir)) {
    if (satir.empty() || satir == "\r") continue;
    // JSON.stringify writes a text cut inside an emoji with a lone surrogate escape.
    auto onarilmis = metin::yalnizVekilleriOnar(satir);
    json j = json::parse(onarilmis ? *onarilmis : satir, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      metin::gunluk("zenira-uzak: unreadable driver line ignored: " + metin::kisalt(satir));
      continue;
    }
    // A body of "bayt" bytes follows the line as it stands: a document is neither
    // escaped nor parsed on its way. Past the body limit it is read and dropped, and
    // what is kept is one byte too long, so the request is answered as too large.
    if (auto b = j.find("bayt"); b != j.end()) {
      if (!b->is_number_unsigned()) {
        metin::gunluk("zenira-uzak: driver line with a \"bayt\" that is no byte count ignored: " + metin::kisalt(satir));
        continue;
      }
      std::string govde;
      bool tam = okuyucu.bayt(b->get<uint64_t>(), platform::EN_BUYUK_GOVDE + 1, govde);
      j.erase(b);
      if (!tam) {
        metin::gunluk("zenira-uzak: the input ended inside a body: " + metin::kisalt(satir));
        break;
      }
      j["govde"] = std::move(govde);
    }
    std::lock_guard<std::mutex> k(m_);
    auto id = j.find("id");
    if (id == j.end()) {
      komutlar_.push_back(std::move(j));
    } else if (!id->is_number_integer() || !bekleyenler_.count(id->get<long long>())) {
      // A number that no open question carries: answering it could only confuse a later one.
      metin::gunluk("zenira-uzak: answer to no open question ignored: " + metin::kisalt(satir));
      continue;
    } else {
      long long n = id->get<long long>();
      bekleyenler_.erase(n);
      yanitlar_[n] = std::move(j);
    }
    cv_.notify_all();
  }
  std::lock_guard<std::mutex> k(m_);
  bitti_ = true;
  cv_.notify_all();
}

void Surucu::yaz(const json& olay) {
  // An event marked "ham" carries its "govde" text after the line as it stands, its
  // length in "bayt", as the driver asked.
  const std::string* govde = nullptr;
  std::string s;
  if (auto h = olay.find("ham"); h != olay.end() && h->is_boolean() && h->get<bool>() && olay.contains("govde") &&
                                 olay["govde"].is_string()) {
    govde = &olay["govde"].get_ref<const std::string&>();
    json bas = json::object();
    for (auto it = olay.begin(); it != olay.end(); ++it)
      if (it.key() != "govde" && it.key() != "ham") bas[it.key()] = it.value();
    bas["bayt"] = govde->size();
    s = bas.dump(-1, ' ', false, json::error_handler_t::replace);
  } else {
    s = olay.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  s += '\n';
  std::lock_guard<std::mutex> k(yazKilidi_);
  std::fwrite(s.data(), 1, s.size(), stdout);
  if (govde) std::fwrite(govde->data(), 1, govde->size(), stdout);
  std::fflush(stdout);
}

json Surucu::isle(const json& olay, Tur tur) {
  if (tur == Tur::sorgu) return json::object();  // the real process answers
  if (tur == Tur::bildirim) {
    yaz(olay);
    return json::object();
  }
  long long id;
  {
    std::lock_guard<std::mutex> k(m_);
    id = ++sonId_;
    bekleyenler_.insert(id);
  }
  json o = olay;
  o["id"] = id;
  yaz(o);
  std::unique_lock<std::mutex> k(m_);
  cv_.wait(k, [&] { return yanitlar_.count(id) || bitti_; });
  auto it = yanitlar_.find(id);
  if (it == yanitlar_.end()) {
    // Nobody is left to answer: every later question takes its defaults.
    static bool soylendi = false;
    if (!soylendi) metin::gunluk("zenira-uzak: the driver has closed its input; questions take their defaults");
    soylendi = true;
    return json::object();
  }
  json y = std::move(it->second);
  yanitlar_.erase(it);
  return y;
}

std::optional<json> Surucu::komutBekle() {
  std::unique_lock<std::mutex> k(m_);
  cv_.wait(k, [&] { return !komutlar_.empty() || bitti_ || uyandirildi_; });
  uyandirildi_ = false;
  if (komutlar_.empty()) return std::nullopt;
  json j = std::move(komutlar_.front());
  komutlar_.pop_front();
  return j;
}

std::optional<json> Surucu::komutAl() {
  std::lock_guard<std::mutex> k(m_);
  if (komutlar_.empty()) return std::nullopt;
  json j = std::move(komutlar_.front());
  komutlar_.pop_front();
  return j;
}

bool Surucu::bitti() {
  std::lock_guard<std::mutex> k(m_);
  return bitti_ && komutlar_.empty();
}

void Surucu::uyandir() {
  std::lock_guard<std::mutex> k(m_);
  uyandirildi_ = true;
  cv_.notify_all();
}

}  // namespace betikli
