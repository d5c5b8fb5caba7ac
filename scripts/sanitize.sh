#!/usr/bin/env bash
# Builds the player and velumo-swf with clang, AddressSanitizer and UBSan (build-sanitize/) and
# starts each on hostile input: a movie whose header claims a 40,000-pixel stage, a pipe named
# like a movie and a folder named like one. Any sanitizer report, or a player that does not
# close when asked, fails the run. VELUMO_JOBS sets the number of build jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELUMO_SANITIZE_BUILD:-$root/build-sanitize}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELUMO_WERROR=ON \
  -DVELUMO_BUILD_TESTS=OFF -DVELUMO_SANITIZE=ON >/dev/null
cmake --build "$build" -j "${VELUMO_JOBS:-$(nproc)}" --target velumo velumo-swf

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
# FWS, version 8, a 40,000 x 40,000 pixel stage, 24 frames a second, one frame, an End tag.
python3 - "$work/stage.swf" <<'PY'
import struct, sys
bits = 21
fields = [0, 40000 * 20, 0, 40000 * 20]
text = format(bits, "05b") + "".join(format(v & ((1 << bits) - 1), "0%db" % bits) for v in fields)
text += "0" * (-len(text) % 8)
rect = bytes(int(text[i:i + 8], 2) for i in range(0, len(text), 8))
body = rect + bytes([0, 24]) + struct.pack("<H", 1) + b"\x00\x00"
open(sys.argv[1], "wb").write(b"FWS\x08" + struct.pack("<I", 8 + len(body)) + body)
PY
mkfifo "$work/fifo.swf"
mkdir "$work/folder.swf"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:exitcode=99
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=99
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

echo "-- velumo-swf on a huge stage"
status=0
"$build/swftool/velumo-swf" render "$work/stage.swf" "$work/out.png" 2>"$work/swf.txt" || status=$?
cat "$work/swf.txt"
[ "$status" -eq 1 ] || { echo "velumo-swf: exit $status, expected a refusal"; exit 1; }

for movie in stage.swf fifo.swf folder.swf; do
  echo "-- velumo $movie"
  "$build/player/velumo" "$work/$movie" >"$work/player.txt" 2>&1 &
  player=$!
  sleep 5
  kill -TERM "$player" 2>/dev/null || true
  status=0
  # A window that answers its events closes within moments of being asked.
  for _ in $(seq 50); do
    kill -0 "$player" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$player" 2>/dev/null; then
    kill -KILL "$player"
    cat "$work/player.txt"
    echo "velumo $movie: did not close"
    exit 1
  fi
  wait "$player" || status=$?
  if [ "$status" -ne 0 ] || grep -qE "ERROR: AddressSanitizer|runtime error:" "$work/player.txt"; then
    cat "$work/player.txt"
    echo "velumo $movie: exit $status"
    exit 1
  fi
done
echo "sanitize: the player and velumo-swf ran clean"
