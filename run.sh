#!/usr/bin/env bash
# Installs what is missing, makes a release build in build/release and starts
# the program.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDRAVONIK_TESTS=OFF
cmake --build build/release -j "$(nproc)"

# Until the game exists: the engine's demo. Without a display it runs under
# a virtual one and saves its last frame instead.
demo=build/release/tools/demo/dravonik-demo
if [[ -n "${DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]; then
  exec "$demo" "$@"
fi
echo "No display: running the demo under Xvfb for 90 frames."
exec xvfb-run -a -s "-screen 0 1024x768x24" "$demo" --frames 90 --screenshot build/release/demo.png "$@"
