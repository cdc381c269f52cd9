#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds everything and runs every
# test (offscreen).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
