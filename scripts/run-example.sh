#!/usr/bin/env bash
# Builds HELIXOR and runs it on one of the bundled examples in a scratch
# directory, without waiting at its pauses, then shows the OUTPUT it wrote.
#   scripts/run-example.sh [example]     (default: tourer-four-variables)
# The examples are the folders of examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
example=${1:-tourer-four-variables}
if [ ! -f "examples/$example/INPUT" ]; then
  echo "no such example: $example (choose one of: $(ls examples | tr '\n' ' '))" >&2
  exit 2
fi
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHELIXOR_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" --target helixor >/dev/null
scratch=scratch/$example
rm -rf "$scratch" && mkdir -p "$scratch"
cp "examples/$example/INPUT" "$scratch/"
status=0
(cd "$scratch" && ../../build/release/helixor </dev/null >console.txt) || status=$?
cat "$scratch/OUTPUT"
echo
echo "HELIXOR exited with status $status; OUTPUT, the console text (console.txt) and any other files are in $scratch/"
