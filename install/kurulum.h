// Installation of the suite for the current user, and its removal; the PowerShell
// and command-line helpers that the single-app variant shares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The installed executable's path and an error; the path is empty when the
// installation failed before the copy was in place.
struct KurulumSonucu {
  std::string yol;
  std::string hata;  // empty: installed
};

// Installs the suite: executable, icons, shortcuts (desktop ones for the chosen
// keys) and the uninstall entry.
KurulumSonucu kur(const std::vector<std::string>& anahtarlar);

// Removes the suite and tells the user so.
void kaldir();

// A value as a PowerShell verbatim string: single quotes, inner ones doubled.
std::string q(std::string_view deger);

// One PowerShell statement group creating or overwriting a shortcut ($w is the
// WScript.Shell object). The working folder is the target's folder.
std::string kisayol(std::string_view baglanti, std::string_view hedef, std::string_view argumanlar,
                    std::string_view simge, std::string_view aciklama);

// Runs a script with Windows PowerShell, hidden, and waits for it. Empty: exit
// code 0; otherwise "exit status N" or why it could not start.
std::string ps(const std::string& betik);

// ---- Shared by the suite and the single-app variant ----

// Copies the running executable to `hedef` through `hedef` + ".yeni"; nothing is
// done when it already runs from there. Empty: the copy is in place.
std::string kendiniKopyala(const std::string& hedef);

// Starts the hidden command interpreter that removes `klasor` once this process has
// ended, and any window of it the user still has open: it tries every second or so,
// KALDIRMA_DENEMESI times (about ten minutes) at most, from the temporary folder, with
// the path in its environment as ZENIRA_KALDIRILACAK. Not waited for; a failure is
// ignored. Called last, right before the process ends.
void gecikmeliSil(const std::string& klasor);
inline constexpr int KALDIRMA_DENEMESI = 600;
// The interpreter's text after /D /C.
std::string kaldirmaKomutu();

// Put first in every shortcut script: the first failing statement ends it with a
// non-zero exit code.
extern const std::string_view HATADA_DUR;
