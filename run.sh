#!/usr/bin/env bash
# Installs what is missing, makes a release build in build/release (the game,
# its generated packs and the tools) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDRAVONIK_TESTS=OFF
cmake --build build/release -j "$(nproc)"

# The game lives beside its packs and its "cutscenes" folder.
game=build/release/bin/dravonik
if [[ -n "${DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]; then
  exec "$game" "$@"
fi
# Without a display nobody can play: the automatic player walks the game
# through every screen in a window on a virtual display and saves a picture
# of each.
screens=build/release/screens
echo "No display: the automatic player tours the game under Xvfb; pictures in $screens."
exec xvfb-run -a -s "-screen 0 1024x768x24" \
  build/release/tools/autoplay/dravonik-autoplay --window tour "$screens"
