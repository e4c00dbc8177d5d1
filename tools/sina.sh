#!/usr/bin/env bash
# Installs what it needs, builds, and runs every test: unit tests, the driver
# tests of zenira-uzak, the page tests in headless Chromium, the desktop tests
# of zenira under Xvfb, and the cross-built ZENIRA.exe: its PE structure and its
# runs under Wine; then the unit and driver tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short round of fuzzing.
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
paketleriKur
nodeModulleriniKur
derle
windowsDerle
/usr/bin/python3 "$KOK/tools/simge_denetle.py"
(cd "$KOK/build" && ctest --output-on-failure -j2)
cd "$KOK"
node --test --test-concurrency=2 tests/surucu/ tests/pages/ tests/masaustu/
export ZENIRA_WINDOWS_DERLEME="$KOK/build-win"
/usr/bin/python3 tests/windows/pe_test.py
/usr/bin/python3 tests/windows/wine_test.py
build/olcum_boyut build build-win

denetimDerle
(cd "$DENETIM" && denetimle ctest --output-on-failure -j2)
ZENIRA_UZAK="$DENETIM/zenira-uzak" denetimle node --test --test-concurrency=2 tests/surucu/
