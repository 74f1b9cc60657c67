#!/usr/bin/env bash
# Installs what the build needs (scripts/install-deps.sh build), builds
# HELIXOR and runs it in batch mode on one of the bundled examples in a
# scratch directory, then shows the OUTPUT it wrote.
#   scripts/run-example.sh [example]     (default: tourer-four-variables)
# The examples are the folders of examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
example=${1:-tourer-four-variables}
if [ ! -f "examples/$example/INPUT" ]; then
  echo "no such example: $example (choose one of: $(ls examples | tr '\n' ' '))" >&2
  exit 2
fi
scripts/install-deps.sh build
mkdir -p build
log=build/run-example.log
if [ -x build/release/helixor ]; then
  echo "run-example.sh: bringing the build in build/release up to date (the log is in $log)..."
else
  echo "run-example.sh: building HELIXOR in build/release; the first build takes about a minute"
  echo "  (later runs only rebuild what changed; the log is in $log)..."
fi
if ! { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHELIXOR_TESTS=OFF &&
  cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" --target helixor; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run-example.sh: the build failed (the log above is in $log)" >&2
  exit 1
fi
scratch=scratch/$example
rm -rf "$scratch" && mkdir -p "$scratch"
cp "examples/$example/INPUT" "$scratch/"
echo "run-example.sh: running the example $example in $scratch/ (helixor --batch)..."
echo
status=0
build/release/helixor --batch "$scratch" </dev/null >"$scratch/console.txt" || status=$?
cat "$scratch/OUTPUT"
echo
echo "HELIXOR exited with status $status; the answer is the block at the end of OUTPUT above."
echo "OUTPUT, RESULT.JSON, the console text (console.txt) and any other files are in $scratch/"
