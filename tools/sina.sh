#!/usr/bin/env bash
# Installs what it needs, builds, and runs every test: unit tests, the driver
# tests of zenira-uzak, the page tests in headless Chromium and the desktop tests
# of zenira under Xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
paketleriKur
nodeModulleriniKur
derle
/usr/bin/python3 "$KOK/tools/simge_denetle.py"
(cd "$KOK/build" && ctest --output-on-failure -j2)
cd "$KOK"
node --test --test-concurrency=2 tests/surucu/ tests/pages/ tests/masaustu/
