// What every POSIX backend does the same way: files, the environment and the
// running executable. The scripted and GTK backends stand on it.
#pragma once

#include "platform/platform.h"

namespace posix {

// Holds no state of its own: each call goes to the system with the path it is given. Operations
// that return a string give an empty one on success and otherwise a text with the step, the path
// and the system's reason.
class PosixTaban : public platform::Platform {
 public:
  std::optional<std::string> ortam(const std::string& ad) override;
  void ortamAyarla(const std::string& ad, const std::string& deger) override;
  std::string calisanDosya() override;
  uint32_t surecNumarasi() override;
  platform::DosyaTuru dosyaTuru(const std::string& yol) override;

  // A missing file, a folder and a failed read all give nullopt, while an empty file gives an
  // empty string.
  std::optional<std::string> dosyaOku(const std::string& yol) override;
  std::string dosyaYaz(const std::string& yol, const std::string& veri, bool kalici) override;
  std::string yenidenAdlandir(const std::string& eski, const std::string& yeni) override;
  std::string dosyaSil(const std::string& yol) override;
  std::string dosyaKipiniKopyala(const std::string& kaynak, const std::string& hedef) override;
  std::string klasorOlustur(const std::string& yol) override;
  std::optional<std::vector<std::string>> klasorListele(const std::string& yol) override;
  std::string klasorSilTumu(const std::string& yol) override;
  std::string dosyaDegistirYedekli(const std::string& hedef, const std::string& yeni,
                                   const std::string& yedek) override;
  std::string dosyaKilitle(const std::string& yol, intptr_t& kilit) override;
  std::string dosyaKilitleDene(const std::string& yol, intptr_t& kilit, bool& alindi) override;
  // Closing the descriptor is what gives up the flock, so kilit must be a value that a successful
  // lock call stored.
  void kilidiAc(intptr_t kilit) override;
  bool surecYasiyor(uint32_t numara) override;
};

}  // namespace posix
