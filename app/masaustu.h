// What the program asks of the user's desktop: message boxes and the default handler for an
// address. Kept apart from the entry so that the windows and the installer can use them
// without reaching up to it.
#pragma once

#include <string>
#include <string_view>

// Information box with OK; waits until closed.
void mesaj(std::string_view baslik, std::string_view metin);
// Question box with Yes/No; true exactly when Yes was chosen.
bool soru(std::string_view baslik, std::string_view metin);

// Starts a program with the user's default handler for an address (browser, mail...).
void varsayilanlaAc(const std::string& adres);
