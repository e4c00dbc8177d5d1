// The process entry: which one thing this start does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/katalog.h"

enum class BaslangicYolu { calismaZamaniYok, tekil, kaldir, uygulama, baslatici };

struct BaslangicKarari {
  BaslangicYolu yol;
  const uygulama* satir = nullptr;  // the bound or opened row, where the path has one
};

// The start-up decision alone: runtime presence, command-line tokens (after the
// program name) and the single-app key in; one path and its catalogue row out.
BaslangicKarari baslangicKarari(bool calismaZamaniVar, const std::vector<std::string>& tokenlar,
                                std::string_view tekilAnahtar);

// The start-up message when the WebView2 loader itself could not be loaded.
std::string yukleyiciYokMetni(std::string_view hata);

// Everything after start-up initialisation: the runtime check, then the one path.
void giris(const std::vector<std::string>& tokenlar);

// Start-up initialisation of the process, before the entry runs.
void baslangicHazirla();
