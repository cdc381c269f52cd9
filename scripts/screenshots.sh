#!/usr/bin/env bash
# Writes a picture of each window of the program, filled with Persian
# contacts and reminders, into OUT_DIR (default build/screenshots), on the
# offscreen platform: for looking at the windows, not a test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/screenshots}
cmake --build "$root/build" --target app_screenshots
mkdir -p "$out"
out=$(cd "$out" && pwd)
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$root/build/tests/app_screenshots" "$out"
