#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds everything and runs every
# test (offscreen); then builds the tests of crafted database files and of
# schemas changed while the program runs under AddressSanitizer and
# UndefinedBehaviorSanitizer (the database engine included, in build-sanitize/)
# and runs them there too.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRURAR_SANITIZE=ON >/dev/null
cmake --build "$root/build-sanitize" --target test_contacts test_app test_platform_data
cd "$root/build-sanitize"
# Leaks are not what these runs look for; any other report fails the test.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" \
    -R '^(CraftedIndex|PlantedSchema|EarlierEngine|ForeignObjects|SchemaScript|SchemaObjects|SqlAsRead|Authorizer|IndexBuild|Database_)\.'
