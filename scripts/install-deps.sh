#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running Corvantis Pro needs.
# Idempotent: when everything is present it only asks dpkg and returns at once.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev qt6-positioning-dev
  libqt6opengl6-dev qt6-tools-dev qt6-l10n-tools qtkeychain-qt6-dev
  libgl-dev zlib1g-dev libzip-dev libzstd-dev libharfbuzz-dev
  libpolyclipping-dev libhunspell-dev hunspell-es hunspell-en-us
  libproj-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xauth libgl1-mesa-dri
  openssl python3-fonttools
  python3-ezdxf gdal-bin python3-olefile
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Instalando paquetes que faltan: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
