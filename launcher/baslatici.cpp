#include "launcher/baslatici.h"

#include "app/metin.h"

void baslatici() { metin::gunluk("baslatici: the launcher is not built yet; nothing opened"); }
