#!/usr/bin/env bash
# Runs every example of examples/ in the ways a user can run it and keeps
# what each run wrote, with the clock masked, so that two builds can be
# compared byte for byte:
#
#   scripts/same-runs.sh HELIXOR OUTDIR          record the runs of one build
#   diff -r OUTDIR_BEFORE OUTDIR_AFTER           nothing may differ
#
# Each example runs with --batch, at a keyboard that has ended (</dev/null),
# through the menus from a keyboard script (INPUT holds only the title; the
# script sets a value in the numbered menus, then types the example's
# inputs in the free command mode, lists them and runs), quitting in the
# menus, and interrupted at the main menu. A run without INPUT and one with
# an input error close the set.
# Kept per run: the console, the exit status, OUTPUT, RESULT.JSON, the CSVs,
# the STL and the text of each PDF (pdftotext). Date, time and elapsed
# lines are masked.
set -uo pipefail

helixor=${1:?usage: same-runs.sh HELIXOR OUTDIR}
out=${2:?usage: same-runs.sh HELIXOR OUTDIR}
helixor=$(cd "$(dirname "$helixor")" && pwd)/$(basename "$helixor")
root=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out" && mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mask() {
  sed -E -e 's#[0-9]{2}/[0-9]{2}/[0-9]{2}#MM/DD/YY#g' \
    -e 's#[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}#HH:MM:SS.hh#g' \
    -e 's#ELAPSED TIME= *[0-9.*]+ SEC#ELAPSED TIME=MASKED SEC#g' \
    -e 's#"elapsed_s": *[-0-9.eE+]+#"elapsed_s": MASKED#g' \
    -e "s#$scratch#SCRATCH#g"
}

# Keeps what one run in $scratch/run wrote, under $out/$1.
keep() {
  local dest=$out/$1 f name
  mkdir -p "$dest"
  echo "$2" >"$dest/status"
  mask <"$scratch/console" >"$dest/console"
  for f in "$scratch/run"/*; do
    [ -f "$f" ] || continue
    name=$(basename "$f")
    case "$name" in
      INPUT) ;;
      *.PDF | *.pdf) pdftotext -layout "$f" - 2>/dev/null | mask >"$dest/$name.txt" ;;
      *.STL | *.stl) cp "$f" "$dest/$name" ;;
      *) mask <"$f" >"$dest/$name" ;;
    esac
  done
}

fresh() {
  rm -rf "$scratch/run" && mkdir -p "$scratch/run"
  [ -n "$1" ] && cp "$1" "$scratch/run/INPUT"
}

# An INPUT of the title alone: the commander then asks the keyboard.
open_input() { head -n 1 "$1" >"$scratch/open-input"; }

# Through the menus: a value set in the numbered menus, then the example's
# inputs typed in the free command mode and listed, then the run; blank
# lines answer the pauses.
menus_script() {
  printf '3\n2\n3\n61.5\n0\n0\n4\n\n'
  tail -n +2 "$1" | grep -v '^EOF'
  printf 'VALU\nMAIN\n1\n'
  for _ in $(seq 1 60); do printf '\n'; done
}
quit_script() {
  printf '0\n'
  for _ in $(seq 1 20); do printf '\n'; done
}

run_case() {
  local name=$1 input=$2 mode=$3 status
  shift 3
  fresh "$input"
  case "$mode" in
    batch) "$helixor" --batch "$scratch/run" </dev/null >"$scratch/console" 2>&1 ;;
    ended) "$helixor" "$scratch/run" </dev/null >"$scratch/console" 2>&1 ;;
    menus)
      menus_script "$1" >"$scratch/keys"
      "$helixor" "$scratch/run" <"$scratch/keys" >"$scratch/console" 2>&1
      ;;
    quit)
      quit_script >"$scratch/keys"
      "$helixor" "$scratch/run" <"$scratch/keys" >"$scratch/console" 2>&1
      ;;
    interrupt)
      # The keyboard stays open and silent; the interrupt comes at the menu.
      "$helixor" "$scratch/run" < <(sleep 20) >"$scratch/console" 2>&1 &
      local pid=$! tries
      for tries in $(seq 1 100); do
        grep -q 'Exit this run immediately' "$scratch/console" 2>/dev/null && break
        sleep 0.1
      done
      sleep 0.2
      kill -INT "$pid"
      wait "$pid"
      ;;
  esac
  status=$?
  keep "$name" "$status"
}

for dir in "$root"/examples/*/; do
  example=$(basename "$dir")
  run_case "$example.batch" "$dir/INPUT" batch
  run_case "$example.ended" "$dir/INPUT" ended
  open_input "$dir/INPUT"
  run_case "$example.menus" "$scratch/open-input" menus "$dir/INPUT"
  run_case "$example.quit" "$scratch/open-input" quit
done
open_input "$root/examples/default-analysis/INPUT"
run_case "interrupted-at-menu" "$scratch/open-input" interrupt
run_case "no-input.batch" "" batch
printf 'BAD NAME\nDESVAR\nNOSUCH= 1.0\nEOF\n' >"$scratch/bad-input"
run_case "input-error.batch" "$scratch/bad-input" batch
echo "same-runs: $(ls "$out" | wc -l) runs recorded in $out"
