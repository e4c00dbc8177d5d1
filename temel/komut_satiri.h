// Windows command lines: the form the system's parser (CommandLineToArgvW, and
// every program built with the usual runtime) reads back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One argument in the form the Windows command-line parser reads back unchanged.
std::string komutSatiriArgumani(std::string_view arguman);

// The arguments joined into the text after the program name.
std::string komutSatiri(const std::vector<std::string>& argumanlar);
