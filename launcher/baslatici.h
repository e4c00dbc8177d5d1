// The launcher window.
#pragma once

// Returns when the launcher window closes.
void baslatici();
