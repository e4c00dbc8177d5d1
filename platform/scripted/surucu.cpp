#include "platform/scripted/surucu.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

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
  std::string s = olay.dump(-1, ' ', false, json::error_handler_t::replace);
  s += '\n';
  std::lock_guard<std::mutex> k(yazKilidi_);
  std::fwrite(s.data(), 1, s.size(), stdout);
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
