#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and any named as arguments;
# skips what is present.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config git
      libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsodium-dev nlohmann-json3-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libpng-dev
      fonts-dejavu-core fonts-wqy-microhei xvfb xdotool xauth "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
