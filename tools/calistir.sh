#!/usr/bin/env bash
# Installs what it needs, builds, and runs the program (arguments go to it:
# --uygulama zedefter, --kaldir). Without a screen it opens the program on a virtual
# one, saves a screenshot and prints where it is.
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
paketleriKur
nodeModulleriniKur
derle >/dev/null
cd "$KOK"
exec node tools/goster.mjs "$@"
