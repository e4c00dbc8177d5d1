#!/usr/bin/env bash
# Runs every fuzz target (tests/fuzz) for the given number of seconds each (default
# 600), from its seeds in tests/fuzz/tohum/<name> and the inputs earlier runs kept in
# build-asan/bulanik/<name>. Builds the sanitizer build first. A crash leaves its
# input as build-asan/bulanik/<name>-crash-… and fails the run; replay it with
# build-asan/bulanik_<name> <file>.
#   bash tools/bulanik.sh [seconds] [name…]     a name is a source of tests/fuzz without .cpp
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
sure="${1:-600}"
shift || true

paketleriKur
denetimDerle >/dev/null
bulanikCalistir "$sure" "$DENETIM/bulanik" "$@"
