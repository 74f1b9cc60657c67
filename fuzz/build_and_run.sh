#!/bin/sh
# Builds the input commander's libFuzzer target with clang++ and runs it.
#   fuzz/build_and_run.sh [seconds]     (default 60)
# The build goes to build-fuzz (or $HELIXOR_FUZZ_BUILD); the corpus grows in
# build-fuzz/corpus, seeded from fuzz/seeds; files the inputs name (READ=7,
# WRITE=9) land in build-fuzz/scratch. Exit status is libFuzzer's:
# non-zero when a crash, a sanitizer report or a time-out was found.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HELIXOR_FUZZ_BUILD:-$root/build-fuzz}
mkdir -p "$build/corpus" "$build/scratch"
export HELIXOR_FUZZ_SCRATCH="$build/scratch"
cxx=${CXX_FUZZ:-clang++}

sources="$root/fuzz/input_fuzz.cc $root/src/input/*.cc $root/src/support/*.cc $root/src/state/*.cc"
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -ffp-contract=off -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" $sources -o "$build/input_fuzz"

"$build/input_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -print_final_stats=1 "$build/corpus" "$root/fuzz/seeds"
