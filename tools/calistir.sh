#!/usr/bin/env bash
# Installs what it needs, builds, and runs the program. For now the program runs on
# the scripted backend: the events it produces are printed as JSON lines, and this
# script answers as the user and the system would.
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
paketleriKur
nodeModulleriniKur
derle
cd "$KOK"
exec node tools/goster.mjs "$@"
