# Installs what building and testing need, quickly and silently when it is all
# there already. Sourced by tools/calistir.sh and tools/sina.sh.
set -euo pipefail

KOK="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PAKETLER=(
  cmake g++ make pkg-config clang libclang-rt-dev llvm
  nlohmann-json3-dev zlib1g-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  xvfb xauth xdotool x11-apps imagemagick openssl libxtst-dev libxdamage-dev libxfixes-dev
  chromium zbar-tools poppler-utils fonts-liberation2 desktop-file-utils
  cups cups-client printer-driver-cups-pdf printer-driver-dymo zxing-cpp-tools
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 python3-pefile osslsigncode
)

# Runs one stage of a long command and keeps how long it took.
ASAMALAR=()
asama() {
  local ad="$1" bas=$SECONDS
  shift
  "$@"
  ASAMALAR+=("$(printf '%5d s  %s' $((SECONDS - bas)) "$ad")")
}
asamalariOzetle() {
  echo "Stages:"
  printf '  %s\n' "${ASAMALAR[@]}"
  echo "  $(printf '%5d s  %s' "$SECONDS" "in all")"
}

paketleriKur() {
  local eksik=()
  # The machine's Node.js may come with its own npm; Debian's is needed only without one.
  command -v npm >/dev/null || eksik+=(nodejs npm)
  for p in "${PAKETLER[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || eksik+=("$p")
  done
  if ((${#eksik[@]})); then
    echo "Installing Debian packages: ${eksik[*]}"
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    $sudo apt-get update -qq -o DPkg::Lock::Timeout=900
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=900 "${eksik[@]}" >/dev/null
  fi
}

nodeModulleriniKur() {
  if [ ! -d "$KOK/node_modules/playwright-core" ] || [ "$KOK/package-lock.json" -nt "$KOK/node_modules/.package-lock.json" ]; then
    (cd "$KOK" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

derle() {
  cmake -S "$KOK" -B "$KOK/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$KOK/build" -j"$(nproc)"
}

# ZENIRA.exe, ZERAF.exe and ZEGOR.exe cross-built with mingw-w64, with the test helpers,
# and the release folder build-win/yayin; the build tools come from the native build
# above. Without Microsoft's SDK (ZENIRA_WEBVIEW2_SDK) the release carries the tests'
# double of the loader, and the build says so.
windowsDerle() {
  cmake -S "$KOK" -B "$KOK/build-win" -DCMAKE_TOOLCHAIN_FILE="$KOK/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DZENIRA_ARACLAR="$KOK/build" ${ZENIRA_WEBVIEW2_SDK:+-DZENIRA_WEBVIEW2_SDK="$ZENIRA_WEBVIEW2_SDK"} >/dev/null
  cmake --build "$KOK/build-win" -j"$(nproc)"
  cmake --build "$KOK/build-win" --target yayin
}

# The sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, libFuzzer
# coverage) of what the tests run: the unit tests, zenira-uzak and the fuzz targets.
DENETIM="$KOK/build-asan"
# One target per source in tests/fuzz.
BULANIK_HEDEFLERI=()
for f in "$KOK"/tests/fuzz/*.cpp; do BULANIK_HEDEFLERI+=("$(basename "$f" .cpp)"); done
denetimDerle() {
  cmake -S "$KOK" -B "$DENETIM" -DZENIRA_DENETIM=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Denetim >/dev/null
  cmake --build "$DENETIM" -j"$(nproc)" --target zenira_testleri "${BULANIK_HEDEFLERI[@]/#/bulanik_}"
}

# Runs a command with the sanitizers' reports written to one folder, so that a report
# from a child process whose exit status nobody looks at still fails the run.
denetimle() {
  local rapor="$DENETIM/raporlar" kod=0
  rm -rf "$rapor"
  mkdir -p "$rapor"
  ASAN_OPTIONS="log_path=$rapor/asan:${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="log_path=$rapor/ubsan:print_stacktrace=1:${UBSAN_OPTIONS:-}" "$@" || kod=$?
  if compgen -G "$rapor/*" >/dev/null; then
    echo "Sanitizer reports:" >&2
    cat "$rapor"/* >&2
    return 1
  fi
  return "$kod"
}


# Runs fuzz targets of the sanitizer build for `sure` seconds each, from their seeds in
# tests/fuzz/tohum/<name> and the inputs kept in <calisma>/<name> (inputs that add
# coverage are kept there). A crash leaves its input as <calisma>/<name>-crash-…, prints
# the report and fails. Each target says how many inputs it ran.
#   bulanikCalistir <seconds> <working folder> [name…]
bulanikCalistir() {
  local sure="$1" calisma="$2" hata=0 ad kod gunluk calisan
  shift 2
  local adlar=("$@")
  ((${#adlar[@]})) || adlar=("${BULANIK_HEDEFLERI[@]}")
  for ad in "${adlar[@]}"; do
    gunluk="$calisma/$ad.log"
    mkdir -p "$calisma/$ad"
    kod=0
    "$DENETIM/bulanik_$ad" "$calisma/$ad" "$KOK/tests/fuzz/tohum/$ad" -max_total_time="$sure" -timeout=30 \
      -artifact_prefix="$calisma/$ad-" -print_final_stats=1 >"$gunluk" 2>&1 || kod=$?
    calisan=$(sed -n 's/^stat::number_of_executed_units: *//p' "$gunluk")
    if ((kod)); then
      hata=1
      echo "bulanik_$ad: FAULT after ${calisan:-?} runs (exit $kod); the report:" >&2
      grep -v -E '^#[0-9]+' "$gunluk" | tail -60 >&2
    else
      echo "bulanik_$ad: ${calisan:-?} runs in ${sure} s, no fault; $(ls "$calisma/$ad" | wc -l) kept inputs"
    fi
  done
  return "$hata"
}

# The short run of every fuzz target that the test command makes: from the seeds
# alone, ZENIRA_DUMAN seconds each (20 unless set).
bulanikDuman() {
  rm -rf "$DENETIM/bulanik-duman"
  bulanikCalistir "${ZENIRA_DUMAN:-20}" "$DENETIM/bulanik-duman"
}
