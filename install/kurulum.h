// Installation of the suite for the current user, and its removal.
#pragma once

void kaldir();
