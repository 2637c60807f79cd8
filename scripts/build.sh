#!/usr/bin/env bash
# Configures and builds the catalogue, its tests and the demo data folder
# into build/. The project's own builds treat a compiler warning as an error
# (a plain cmake build does not).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ] || ! grep -qx 'VARNEL_WERROR:BOOL=ON' build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_WERROR=ON
fi
cmake --build build -j"$(nproc)"
