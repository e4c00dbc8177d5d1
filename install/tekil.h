// The single-app variant: a build bound to one catalogue key.
#pragma once

#include <string>
#include <vector>

// True when the start was handled here (the process then ends).
bool tekilCalis(const std::vector<std::string>& tokenlar);
