// The messages between the GTK backend and its web-process extension (uzanti.cpp),
// WebKitGTK's user messages. Bodies over IC_SINIR bytes travel as a memory file in the
// message's descriptor list, smaller ones inside it.
#pragma once

#include <cstddef>

namespace gtkarka::ileti {

// Extension -> view, for a request of the top document to the body address:
//   (yontem s, adres s, belge s, govdeVar b, govdeBoyu t), the body's memory file when
//   govdeVar and it is at most the limit (a body past it is told by its length alone).
// The view's reply: (durum i, surum s, govde ay, dosyada b), the body in the descriptor
// list when dosyada.
inline constexpr const char* GOVDE = "zn-govde";
inline constexpr const char* GOVDE_ISTEK_TURU = "(sssbt)";
inline constexpr const char* GOVDE_YANIT_TURU = "(isayb)";

// View -> page, before and while the window's page text is served: the answers the host
// gave ahead for the document that text becomes, each once. First
//   ONCEDEN_BAS (belge s, taban s): a new set, for the next top document at `belge`;
// then for each answer
//   ONCEDEN (yol s, durum i, surum s, govde ay, dosyada b), `yol` after `taban`.
inline constexpr const char* ONCEDEN_BAS = "zn-onceden-bas";
inline constexpr const char* ONCEDEN_BAS_TURU = "(ss)";
inline constexpr const char* ONCEDEN = "zn-onceden";
inline constexpr const char* ONCEDEN_TURU = "(sisayb)";

// Bodies up to this size travel inside the message.
inline constexpr size_t IC_SINIR = 65536;

}  // namespace gtkarka::ileti
