#!/bin/sh
# Builds the two libFuzzer targets with clang++ and runs each for half the
# time given:
#   input_fuzz  the input commander alone, on a schema of every type and shape;
#   run_fuzz    the whole program, INPUT and keyboard into a run, where a
#               report that shows a figure that is not a number is a crash.
#   fuzz/build_and_run.sh [seconds]     (default 60, shared by both)
# The builds go to build-fuzz (or $HELIXOR_FUZZ_BUILD); each target's corpus
# grows in build-fuzz/corpus-<target>, seeded from fuzz/seeds or
# fuzz/run_seeds, with the words of the input language from fuzz/run.dict;
# files the runs write (READ=7, WRITE=9, INPUT.DEF, the
# drawings) land in build-fuzz/scratch. Exit status is libFuzzer's:
# non-zero when a crash, a sanitizer report or a time-out was found.
set -eu
seconds=${1:-60}
half=$(( (seconds + 1) / 2 ))
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HELIXOR_FUZZ_BUILD:-$root/build-fuzz}
mkdir -p "$build/corpus-input" "$build/corpus-run" "$build/scratch"
export HELIXOR_FUZZ_SCRATCH="$build/scratch"
cxx=${CXX_FUZZ:-clang++}
flags="-std=c++20 -O1 -g -ffp-contract=off -fno-omit-frame-pointer
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root/src"

# The sources of the named folders of src/; a folder with headers only adds
# nothing.
sources() {
  for dir in "$@"; do
    for file in "$root/src/$dir"/*.cc; do
      if [ -e "$file" ]; then printf '%s ' "$file"; fi
    done
  done
}

commander=$(sources input support state)
# shellcheck disable=SC2086
"$cxx" $flags "$root/fuzz/input_fuzz.cc" $commander -o "$build/input_fuzz"

program=$(sources support state numerics qp optimiser input model drawing driver)
# shellcheck disable=SC2086
"$cxx" $flags $(pkg-config --cflags cairo cairo-ft fontconfig freetype2) "$root/fuzz/run_fuzz.cc" $program \
  $(pkg-config --libs cairo cairo-ft fontconfig freetype2) -ldl -o "$build/run_fuzz"

"$build/input_fuzz" -max_total_time="$half" -max_len=4096 -timeout=10 -dict="$root/fuzz/run.dict" \
  -artifact_prefix="$build/" -print_final_stats=1 "$build/corpus-input" "$root/fuzz/seeds"
"$build/run_fuzz" -max_total_time="$half" -max_len=4096 -timeout=20 -rss_limit_mb=4096 \
  -dict="$root/fuzz/run.dict" \
  -artifact_prefix="$build/" -print_final_stats=1 "$build/corpus-run" "$root/fuzz/run_seeds"
