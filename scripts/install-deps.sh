#!/usr/bin/env bash
# Installs the Debian 12 packages Velumo needs. Without options: what building and running the
# player needs. With --test: that and what the tests, benchmarks, fuzz targets and the format
# check need. With --package: that and what making and checking the Debian package needs. Safe
# to run again: it asks apt only for what is missing.
#   install-deps.sh [--test | --package]
set -euo pipefail

with_tests=0
with_package=0
case "${1:-}" in
"") ;;
--test) with_tests=1 ;;
--package) with_package=1 ;;
*)
  echo "usage: install-deps.sh [--test | --package]" >&2
  exit 2
  ;;
esac

# Build and run: compiler and build tools, the Qt and media libraries the build links, the
# fonts standing in for the faces movies name (Chinese ones, and metric twins of the common
# Windows faces), Qt's own Chinese texts, xdg-open for links and folders, and the desktop tools
# the wallpaper and the file associations use (gsettings, the desktop entry and MIME caches).
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev liblzma-dev
  libsdl2-dev libxcb1-dev libx11-dev libxss-dev
  fonts-wqy-microhei fonts-wqy-zenhei fonts-arphic-uming fonts-liberation2 qt6-translations-l10n xdg-utils
  libglib2.0-bin desktop-file-utils shared-mime-info
)
# Tests: test and benchmark libraries, clang with its sanitizer runtimes for the fuzz targets,
# the format check, a private X server and the tools that drive it, a session bus, and ffmpeg,
# which makes the tests' media.
test_packages=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool x11-apps imagemagick dbus dbus-x11
)

# The package: dpkg-shlibdeps finds the libraries it depends on, lintian checks it.
package_packages=(dpkg-dev lintian)

packages=("${run_packages[@]}")
if [ "$with_tests" -eq 1 ]; then
  packages+=("${test_packages[@]}")
fi
if [ "$with_package" -eq 1 ]; then
  packages+=("${package_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Velumo needs these Debian packages; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
