#!/usr/bin/env bash
# Installs what the build and the tests need (scripts/install-deps.sh test),
# builds HELIXOR and runs every test.
#   scripts/run-tests.sh                 Release build in build/release
#   HELIXOR_SANITIZE=ON scripts/run-tests.sh
#                                        AddressSanitizer + UBSan build in build/sanitize
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
sanitize=${HELIXOR_SANITIZE:-OFF}
if [ "$sanitize" = "ON" ]; then
  dir=build/sanitize
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DHELIXOR_WERROR=ON -DHELIXOR_TESTS=ON -DHELIXOR_SANITIZE=ON >/dev/null
else
  dir=build/release
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DHELIXOR_WERROR=ON -DHELIXOR_TESTS=ON -DHELIXOR_BENCH=${HELIXOR_BENCH:-OFF} >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$dir" -j"$jobs"
cd "$dir" && ctest --output-on-failure -j"$jobs" --no-tests=error
