#!/usr/bin/env bash
# Installs what it needs, builds, and runs every test: unit tests, the driver
# tests of zenira-uzak, the page tests in headless Chromium, the desktop tests
# of zenira under Xvfb, and the cross-built ZENIRA.exe, ZERAF.exe and ZEGOR.exe: their
# PE structure, the release folder (signed with a throw-away certificate, checksums)
# and their runs under Wine; then the unit and driver tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and every fuzz target for a short
# while from its seeds. Each stage says how long it took.
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
cd "$KOK"
asama "packages" paketleriKur
asama "node modules" nodeModulleriniKur
asama "build" derle
asama "Windows build" windowsDerle
asama "icons" /usr/bin/python3 "$KOK/tools/simge_denetle.py"
asama "unit tests" ctest --test-dir "$KOK/build" --output-on-failure -j2
asama "driver, page and desktop tests" node --test --test-concurrency=2 tests/surucu/ tests/pages/ tests/masaustu/
# Alone, as it keeps both cores busy on purpose and would starve whatever ran beside it.
asama "kiosk scanning under load" node --test tests/masaustu/kiosk_yuklu.mjs
export ZENIRA_WINDOWS_DERLEME="$KOK/build-win"
asama "Windows PE checks" /usr/bin/python3 tests/windows/pe_test.py
asama "Windows release folder" /usr/bin/python3 tests/windows/yayin_test.py
asama "Windows runs under Wine" /usr/bin/python3 tests/windows/wine_test.py
asama "sizes" build/olcum_boyut build build-win
asama "sanitizer build" denetimDerle
asama "unit tests, sanitized" denetimle ctest --test-dir "$DENETIM" --output-on-failure -j2
ZENIRA_UZAK="$DENETIM/zenira-uzak" asama "driver tests, sanitized" denetimle node --test --test-concurrency=2 tests/surucu/
asama "fuzz smoke" bulanikDuman
asamalariOzetle
