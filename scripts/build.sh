#!/usr/bin/env bash
# Configures the build folder build/ and builds the targets named, or
# everything (the catalogue, its tests, benchmarks and the demo data folder)
# when none is named:
#
#   scripts/build.sh [TARGET...]        e.g. scripts/build.sh varnelcd varnel-setup demo_data
#
# It builds as many files at a time as CMAKE_BUILD_PARALLEL_LEVEL says, or
# as the machine has processors. The project's own builds treat a compiler
# warning as an error (a plain cmake build does not).
set -euo pipefail
cd "$(dirname "$0")/.."
# The compiler cache, where there is one, keyed on paths relative to the tree:
# another copy of the tree (the test of ./run makes one) then builds from what
# this one compiled.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
fi
if [ ! -f build/build.ninja ] || ! grep -qx 'VARNEL_WERROR:BOOL=ON' build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_WERROR=ON
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
