#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, only when one is missing,
# so a fresh Debian 12 machine needs nothing else.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    libhidapi-dev libftdi1-dev
    libmosquitto-dev mosquitto mosquitto-clients
    libgtest-dev libgmock-dev googletest
    clang-format
    clang libclang-rt-14-dev
    dpkg-dev file desktop-file-utils appstream lintian
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
