#include "install/kurulum.h"

#include "app/metin.h"

void kaldir() { metin::gunluk("kaldir: removal is not built yet; nothing was removed"); }
