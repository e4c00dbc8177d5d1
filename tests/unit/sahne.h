// A scripted machine for unit tests: records every platform event and answers
// through a test-chosen function.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/scripted/betikli.h"

using betikli::json;

class Sahne : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<betikli::Betikli>([this](const json& o, betikli::Tur t) -> json {
      {
        std::lock_guard<std::mutex> k(kilit);
        olaylar.push_back(o);
      }
      if (o["olay"] == "mesajBekle") {
        std::lock_guard<std::mutex> k(kilit);
        if (komutlar.empty()) return json::object();  // nothing more: the user closes the window
        json c = komutlar.front();
        komutlar.pop_front();
        if (c.is_object() && c.contains("yap")) {
          auto is = yapilacaklar.at(c["yap"].get<size_t>());
          kilit.unlock();
          is();
          kilit.lock();
          return {{"komut", "yok"}};
        }
        return c;
      }
      if (yanitla) return yanitla(o, t);
      if (o["olay"] == "calismaZamaniSurumu") return {{"surum", "131.0.2903.112"}};
      return json::object();
    });
    betik = b.get();
    platform::kur(std::move(b));
  }

  // A step of C++ to run when the message loop next waits.
  void sonra(std::function<void()> is) {
    yapilacaklar.push_back(std::move(is));
    komutlar.push_back({{"yap", yapilacaklar.size() - 1}});
  }

  // The events of one kind, in order.
  std::vector<json> olaylari(const std::string& ad) {
    std::lock_guard<std::mutex> k(kilit);
    std::vector<json> s;
    for (const auto& o : olaylar)
      if (o.value("olay", "") == ad) s.push_back(o);
    return s;
  }

  // The environment, profile folder and running executable as a test sets them;
  // answers those queries, nothing for any other event.
  std::optional<json> profilYaniti(const json& o) {
    std::string ad = o["olay"];
    if (ad == "ortam") {
      auto it = ortam.find(o["ad"]);
      return json{{"deger", it == ortam.end() ? json(nullptr) : json(it->second)}};
    }
    if (ad == "evKlasoru") return json{{"yol", ev}};
    if (ad == "calisanDosya") return json{{"yol", exe}};
    return std::nullopt;
  }
  std::map<std::string, std::string> ortam;
  std::string ev, exe;

  std::mutex kilit;
  std::vector<json> olaylar;
  std::deque<json> komutlar;  // answers to the message loop's waits, in order
  std::vector<std::function<void()>> yapilacaklar;
  std::function<json(const json&, betikli::Tur)> yanitla;
  betikli::Betikli* betik = nullptr;
};

// A file's bytes as they are on disk.
inline std::string dosyaOku(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A scripted machine with a folder of the test's own for a profile and its files,
// empty when each test starts and gone when it ends.
class ProfilliSahne : public Sahne {
 protected:
  explicit ProfilliSahne(std::string ad) : ad_(std::move(ad)) {}
  void SetUp() override {
    Sahne::SetUp();
    // Taken once: the tests point TEMP into their own profile, which the library's look-up would follow
    // into a folder already removed when the tests run in one process.
    static const std::filesystem::path gecici = std::filesystem::temp_directory_path();
    kok = gecici / ("zenira-" + ad_ + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(kok);
    std::filesystem::create_directories(kok);
  }
  void TearDown() override { std::filesystem::remove_all(kok); }

  std::filesystem::path kok;

 private:
  std::string ad_;
};
