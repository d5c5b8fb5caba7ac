#!/usr/bin/env bash
# Sets up this machine (Debian 12), builds Velumo with warnings as errors and runs every test:
# unit and UI tests (offscreen), the fuzz targets for a short fixed time, the player built with
# clang and its sanitizers and started on hostile input, and the format check.
# The build is build-test/ (the tool build-test/swftool/velumo-swf). Tests that need the
# third-party media of ../shared beside the repository are skipped, with the reason, without it.
# VELUMO_JOBS sets the number of build and test jobs (default: one a processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" --test
jobs="${VELUMO_JOBS:-$(nproc)}"
export VELUMO_JOBS="$jobs"

echo "== format check"
bash "$root/scripts/check-format.sh"

echo "== build"
build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELUMO_WERROR=ON \
  -DVELUMO_BUILD_TESTS=ON -DVELUMO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"

echo "== tests"
# Tests get a private runtime folder and session bus, never the user's own.
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
dbus-run-session -- ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
# ctest names skipped tests without their output: give each distinct reason once.
grep -h "skipped: " "$build/Testing/Temporary/LastTest.log" 2>/dev/null | sort | uniq -c | sed 's/^ *\([0-9]*\) /\1 tests: /' || true

echo "== fuzz"
bash "$root/scripts/fuzz.sh" "${VELUMO_FUZZ_SECONDS:-15}"

echo "== sanitizers"
bash "$root/scripts/sanitize.sh"
