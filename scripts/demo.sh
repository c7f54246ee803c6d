#!/usr/bin/env bash
# Builds the tool and opens it on the simulated default bus over loopback TCP, with English
# captions. It shares the Debug build of scripts/test.sh. The demo runs a copy of the tool from
# its own folder, so its Settings.ini never touches one you made beside your own build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j "$(nproc)" --target orvalis orvalis-sim

demo="$build/demo"
mkdir -p "$demo"
cp "$build/src/orvalis" "$demo/orvalis"
port="${ORVALIS_DEMO_PORT:-5025}"
cat > "$demo/Settings.ini" <<INI
[Connect]
Source=ETH
IP=127.0.0.1
Port=$port
[Language]
Active=ENG
INI

"$build/sim/orvalis-sim" --tcp "127.0.0.1:$port" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null || true' EXIT
sleep 0.5
"$demo/orvalis"
