#include "platform/scripted/surucu.h"

#include <cstdio>
#include <iostream>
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

void Surucu::oku() {
  std::string satir;
  while (std::getline(std::cin, satir)) {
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
