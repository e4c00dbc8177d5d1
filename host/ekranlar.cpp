#include "host/ekranlar.h"

#include "temel/gomulu.h"
#include "temel/metin.h"

namespace {

// What the user is told of each kind of failure; the engine's own words follow it.
std::string_view nedenMetni(int durum) {
  switch (durum) {
    case platform::WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED:
      return "Sunucunun adı bulunamadı: bilgisayar internete bağlı değil ya da ad sunucusuna ulaşılamıyor.";
    case platform::WEB_ERROR_STATUS_CANNOT_CONNECT:
    case platform::WEB_ERROR_STATUS_SERVER_UNREACHABLE:
      return "Sunucuya bağlanılamadı.";
    case platform::WEB_ERROR_STATUS_TIMEOUT:
      return "Sunucu zamanında yanıt vermedi.";
    case platform::WEB_ERROR_STATUS_CONNECTION_RESET:
    case platform::WEB_ERROR_STATUS_DISCONNECTED:
      return "Sunucuyla bağlantı yarıda kesildi.";
    case 1:  // the certificate's name, its date, the client's, revoked
    case 2:
    case 3:
    case 4:
    case platform::WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID:
      return "Sunucunun güvenlik sertifikası doğrulanamadığı için bağlantı kurulmadı.";
    default:
      return "Sayfa yüklenemedi.";
  }
}

// At most `satir` lines and about `bayt` bytes, the cut marked.
std::string sinirla(std::string_view s, size_t bayt, size_t satir) {
  size_t n = 0, i = 0;
  for (; i < s.size(); ++i)
    if (s[i] == '\n' && ++n == satir) break;
  if (i < s.size()) return metin::kisalt(s.substr(0, i), bayt) + "\n…";
  return metin::kisalt(s, bayt);
}

}  // namespace

std::string yuklenemediSayfasi(const std::string& adres, int durum, const std::string& neden) {
  std::string_view sablon = gomulu::dosya("yuklenemedi.html").value_or("");
  const std::pair<std::string_view, std::string> yerler[] = {
      {"{{NEDEN}}", metin::html(nedenMetni(durum))},
      {"{{ADRES}}", metin::html(metin::kisalt(adres, 600))},
      {"{{AYRINTI}}", metin::html(metin::kisalt(neden.empty() ? "bilinmiyor" : neden, 600))}};
  // One pass, left to right: the replaced texts are never read again.
  std::string o;
  size_t i = 0;
  while (i < sablon.size()) {
    size_t j = sablon.find("{{", i);
    if (j == std::string_view::npos) break;
    o.append(sablon.substr(i, j - i));
    i = j;
    bool bulundu = false;
    for (const auto& [yer, deger] : yerler)
      if (sablon.substr(j, yer.size()) == yer) {
        o += deger;
        i = j + yer.size();
        bulundu = true;
        break;
      }
    if (!bulundu) {
      o += "{{";
      i = j + 2;
    }
  }
  o.append(sablon.substr(i));
  return o;
}

std::optional<platform::DiyalogGorunumu> diyalogGorunumu(const std::string& baslik, const platform::BetikDiyalogu& d) {
  platform::DiyalogGorunumu g;
  g.baslik = baslik;
  // A page's message of any length must not make a dialog larger than the screen.
  g.metin = sinirla(d.metin, 2000, 30);
  switch (d.tur) {
    case platform::SCRIPT_DIALOG_KIND_ALERT:
      g.tamam = "Tamam";
      g.tamamVarsayilan = true;
      break;
    case platform::SCRIPT_DIALOG_KIND_CONFIRM:
    case platform::SCRIPT_DIALOG_KIND_PROMPT:
      g.tamam = "Tamam";
      g.iptal = "İptal";
      break;
    case platform::SCRIPT_DIALOG_KIND_BEFOREUNLOAD:
      // Engines no longer show the page's own text here: it was used to keep users in.
      g.metin = "Bu sayfadan ayrılmak istiyor musunuz? Yaptığınız değişiklikler kaydedilmemiş olabilir.";
      g.tamam = "Ayrıl";
      g.iptal = "Sayfada kal";
      break;
    default:
      return std::nullopt;
  }
  return g;
}
