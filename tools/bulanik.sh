#!/usr/bin/env bash
# Runs every fuzz target (tests/fuzz) for the given number of seconds each (default
# 600), from its seeds in tests/fuzz/tohum/<name> and the inputs earlier runs kept in
# build-asan/bulanik/<name>. Builds the sanitizer build first. A crash leaves its
# input as build-asan/bulanik/<name>-crash-… and fails the run; replay it with
# build-asan/bulanik_<name> <file>.
#   bash tools/bulanik.sh [seconds] [name…]     names: kopru yerlesim adres giris
source "$(dirname "${BASH_SOURCE[0]}")/kur.sh"
sure="${1:-600}"
shift || true
adlar=("$@")
((${#adlar[@]})) || adlar=(kopru yerlesim adres giris)

paketleriKur
denetimDerle >/dev/null

hata=0
for ad in "${adlar[@]}"; do
  calisma="$DENETIM/bulanik/$ad"
  gunluk="$DENETIM/bulanik/$ad.log"
  mkdir -p "$calisma"
  kod=0
  "$DENETIM/bulanik_$ad" "$calisma" "$KOK/tests/fuzz/tohum/$ad" -max_total_time="$sure" -timeout=30 \
    -artifact_prefix="$DENETIM/bulanik/$ad-" -print_final_stats=1 >"$gunluk" 2>&1 || kod=$?
  calisan=$(sed -n 's/^stat::number_of_executed_units: *//p' "$gunluk")
  if ((kod)); then
    hata=1
    echo "bulanik_$ad: FAULT after ${calisan:-?} runs (exit $kod); the report:" >&2
    grep -v -E '^#[0-9]+' "$gunluk" | tail -60 >&2
  else
    echo "bulanik_$ad: ${calisan:-?} runs in ${sure} s, no fault; $(ls "$calisma" | wc -l) kept inputs"
  fi
done
exit "$hata"
