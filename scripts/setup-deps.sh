#!/usr/bin/env bash
# Installs the Debian 12 packages robot-city builds against. As root it runs apt-get;
# otherwise it prints the apt-get line to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang
  libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libbullet-dev librecast-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libglm-dev libsndfile1-dev libassimp-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 mesa-utils xvfb
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream
  python3
  fonts-dejavu-core fonts-bebas-neue
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "robot-city needs these packages; run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
