#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
# Idempotent and quiet when there is nothing to do. Extra package names given
# as arguments are installed too (the fuzz build's compiler, for instance).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config clang-format
  libpng-dev nettle-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev libyaml-cpp-dev libtbb-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libglu1-mesa-dev
  libmimalloc-dev libjemalloc-dev libeigen3-dev libabsl-dev libmeshoptimizer-dev libpixman-1-dev libpotrace-dev
  librecast-dev
  libsdl2-dev xvfb xauth xdotool x11-utils x11-apps
  libbullet-dev libbox2d-dev
  uuid-dev libssl-dev libcurl4-openssl-dev libpugixml-dev libfontconfig-dev fonts-dejavu-core fonts-tlwg-loma-ttf
  nlohmann-json3-dev
  libsqlite3-dev postgresql libpq-dev
  libfreetype-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libsndfile1-dev
  libsquish-dev libturbojpeg0-dev
  libogg-dev libvorbis-dev libopenmpt-dev
  libsparsehash-dev
  libenet-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
