#!/usr/bin/env bash
# Builds the Debian package of Velumo for /usr in build-package/ (a release build without tests)
# and checks it with lintian, which must report no errors. The package is
# build-package/velumo_<version>_<arch>.deb; install it with `apt install ./<file>`.
#   package.sh [--no-lintian]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=1
case "${1:-}" in
"") ;;
--no-lintian) check=0 ;;
*)
  echo "usage: package.sh [--no-lintian]" >&2
  exit 2
  ;;
esac
bash "$root/scripts/install-deps.sh" --package
jobs="${VELUMO_JOBS:-$(nproc)}"
build="$root/build-package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELUMO_WERROR=ON -DVELUMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/velumo_*.deb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/velumo_*.deb)"
echo "== $deb"
if [ "$check" -eq 1 ]; then
  # --fail-on error: warnings and notes are shown but do not fail the check.
  lintian --fail-on error --tag-display-limit 0 "$deb"
fi
