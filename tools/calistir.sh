#!/usr/bin/env bash
# Installs what it needs, builds, and runs the program (arguments go to it:
# --uygulama zedefter, --kaldir). Without a screen it opens the program on a virtual
# one, saves a screenshot and prints where it is.
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
echo "Checking the Debian packages (a fresh machine installs them first: several minutes)…"
paketleriKur
echo "Checking the node modules…"
nodeModulleriniKur
# The build's own progress shows: the first one takes several minutes, later ones seconds.
echo "Building into build/…"
derle
cd "$KOK"
exec node tools/goster.mjs "$@"
