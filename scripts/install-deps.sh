#!/usr/bin/env bash
# Installs the Debian packages HELIXOR needs, only those that are missing.
#   scripts/install-deps.sh [build|test|ci]      (default: test)
#     build  compiler, CMake and the libraries the program is built with
#     test   build, plus GoogleTest, poppler's tools, python3 and admesh
#     ci     test, plus the benchmark library, clang (fuzzer), clang-format, tmux, git,
#            scipy (scripts/compare-slsqp.py), and Chromium with its driver and
#            Selenium (the design page's browser test)
# Runs apt-get as root, or through sudo for another user. Used by
# scripts/run-example.sh, scripts/run-tests.sh and .ci/run.
set -euo pipefail

build=(cmake g++ make pkg-config libcairo2-dev fonts-dejavu-core libcli11-dev nlohmann-json3-dev
  libcpp-httplib-dev)
test=(libgtest-dev libgmock-dev googletest poppler-utils python3 admesh)
ci=(libbenchmark-dev clang clang-format tmux git python3-scipy chromium chromium-driver
  python3-selenium)

tier=${1:-test}
case "$tier" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  ci) packages=("${build[@]}" "${test[@]}" "${ci[@]}") ;;
  *)
    echo "install-deps.sh: unknown set '$tier' (choose build, test or ci)" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps.sh: this is not a Debian-style system (no dpkg or apt-get), so nothing is" >&2
  echo "installed; make sure these, or their equivalents, are present: ${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "install-deps.sh: these packages are missing: ${missing[*]}" >&2
  echo "install-deps.sh: installing them needs root, and sudo is not available here." >&2
  echo "Install them as root with:  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "install-deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq || echo "install-deps.sh: apt-get update failed; trying the install anyway" >&2
if ! "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps.sh: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
