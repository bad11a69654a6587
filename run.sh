#!/usr/bin/env bash
# Installs what is missing, makes a release build in build/release and starts
# the program.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDRAVONIK_TESTS=OFF
cmake --build build/release -j "$(nproc)"

echo "Built. There is nothing to run yet: the engine and the game are still to come."
