#!/usr/bin/env bash
# Installs, with apt-get, every Debian package the project needs that is not
# installed yet, or only the packages named on the command line. Does nothing
# (and needs no root) when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev
  zlib1g-dev
  libsdl1.2-dev libsdl-mixer1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libx11-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  fonts-dejavu-core
  librsvg2-dev libcairo2-dev libfreetype-dev libjpeg-dev libpng-dev libvorbis-dev libogg-dev
  openclipart-svg fonts-ebgaramond fonts-open-sans
  xvfb xauth
)
[[ $# -gt 0 ]] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# A fresh machine may still be running its first update or unattended
# upgrades: wait for the package manager's locks instead of failing at once.
apt_get() {
  local tries=0 log
  log=$(mktemp)
  while true; do
    if "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$log"; then
      cat "$log" >&2
      rm -f "$log"
      return 0
    fi
    cat "$log" >&2
    if grep -qiE 'could not get lock|unable to acquire|another process' "$log" && ((++tries < 30)); then
      echo "apt-get: the package manager is busy; waiting for it (try $tries)" >&2
      sleep 10
      continue
    fi
    rm -f "$log"
    return 1
  done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
