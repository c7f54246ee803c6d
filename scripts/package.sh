#!/usr/bin/env bash
# Builds the tool and the simulator in Release and makes the Debian package of them:
# build-release/orvalis_<version>_amd64.deb, to install with `sudo apt install ./orvalis_…deb`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
dir="$root/build-release"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB)
ls "$dir"/orvalis_*.deb
