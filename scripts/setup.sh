#!/usr/bin/env bash
# Installs the missing Debian packages of packages.txt, then configures the
# project with CMake and Ninja in build/ and builds the targets named as
# arguments, or everything without any. Safe to run again.
#
#   scripts/setup.sh                  # everything: the program, the tests, their tools
#   scripts/setup.sh rurar_program    # the program, the installer and their libraries
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

missing=()
while read -r pkg _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < packages.txt

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# npm fetches the database engine's source; Debian's nodejs comes without it.
if ! command -v npm >/dev/null; then
    echo "setup: installing npm"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
fi

build_type=${RURAR_BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${RURAR_CMAKE_ARGS:-} >/dev/null
if (($#)); then
    cmake --build build --target "$@"
else
    cmake --build build
fi
