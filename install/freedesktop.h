// Installation on a desktop that follows freedesktop.org's rules (Linux): the program
// under ~/.local/lib, one menu entry (a .desktop file) per application with its
// pictures in the hicolor icon theme, launchers on the desktop for the chosen ones,
// and a removal that takes exactly those files away. The user's texts say so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/katalog.h"
#include "install/kurulum.h"

namespace freedesktop {

// One menu entry, as freedesktop desktops read them from a .desktop file.
struct Girdi {
  // The desktop file's ID without ".desktop"; also the icon's name and the class of
  // the windows the program makes (its taskbar identity), so the desktop puts them
  // under the entry's icon.
  std::string kimlik;
  std::string ad, aciklama;
  std::string program;  // an absolute path
  std::vector<std::string> argumanlar;
  bool kaldirmaEylemi = false;  // offers "Kaldır" (--kaldir) beside the entry
};

// A value of the "string" type: backslash, line breaks, tabs and a leading space escaped.
std::string metinDegeri(std::string_view s);
// One argument of an Exec line: quoted, with its own escapes, where it holds a
// reserved character; a percent sign doubled in every case.
std::string execArgumani(std::string_view s);
// The whole .desktop file.
std::string girdiMetni(const Girdi& g);

// The suite and the single-app variant, as kur/kaldir and tekilKur/tekilKaldir.
KurulumSonucu kur(const std::vector<std::string>& anahtarlar);
void kaldir();
KurulumSonucu tekilKur(const uygulama& satir);
void tekilKaldir(const uygulama& satir);

// The single-app variant's question before it installs itself, and its message after.
std::string tekilSoruMetni(const uygulama& satir);
std::string tekilKurulduMetni(const uygulama& satir);

}  // namespace freedesktop
