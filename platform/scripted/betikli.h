// The scripted backend: every platform call becomes an event (a JSON object)
// handed to a handler, and every answer comes from it. Unit tests give a C++
// handler; zenira-uzak gives the JSON-lines driver.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/platform.h"

namespace betikli {

using json = nlohmann::json;

// How an event wants to be answered:
//  bildirim - a notice; the answer is ignored;
//  soru     - the outside world answers (the user, the operating system);
//  sorgu    - a read of the real process (environment, files); an answer may
//             override it, an empty answer keeps the real value.
enum class Tur { bildirim, soru, sorgu };

using Isleyici = std::function<json(const json& olay, Tur tur)>;

class Betikli : public platform::Platform {
 public:
  explicit Betikli(Isleyici isleyici) : isleyici_(std::move(isleyici)) {}

  uint32_t anaIplikHazirla() override;
  int mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) override;
  uint32_t uygulamaKimligiAyarla(const char16_t* kimlik) override;
  platform::CalismaZamaniSurumu calismaZamaniSurumu() override;
  platform::SurecSonucu surecBaslat(const platform::SurecIstegi& istek) override;
  std::optional<std::string> ortam(const std::string& ad) override;
  void ortamAyarla(const std::string& ad, const std::string& deger) override;
  std::string evKlasoru() override;
  std::string calisanDosya() override;
  platform::DosyaTuru dosyaTuru(const std::string& yol) override;

 protected:
  json olay(json o, Tur tur) { return isleyici_(o, tur); }

 private:
  Isleyici isleyici_;
};

}  // namespace betikli
