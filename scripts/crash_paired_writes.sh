#!/usr/bin/env bash
# Kills a writer of reminder pairs (one transaction across the local contacts
# file and the settings file) with SIGKILL at random moments, again and again,
# and after every kill checks the program folder as the next start-up finds it:
# leftover super-journals removed, PRAGMA integrity_check "ok" on both files,
# and no half-written pair. Not a CI test: run it by hand after a build.
#
#   scripts/crash_paired_writes.sh [ROUNDS]     (default 200)
#
# Exit status 0 when every round was clean.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-200}
writer="$root/build/tests/paired_writer"
installer="$root/build/bin/rurar-install"
for tool in "$writer" "$installer"; do
    [ -x "$tool" ] || { echo "crash_paired_writes: $tool is missing; build first (cmake --build build)" >&2; exit 2; }
done

folder=$(mktemp -d "${TMPDIR:-/tmp}/rurar-crash-XXXXXX")
trap 'rm -rf "$folder"' EXIT
"$installer" --folder "$folder" --data "$root/data"

bad=0
left=0
orphans=0
for ((round = 1; round <= rounds; round++)); do
    "$writer" write "$folder" 2>/dev/null &
    pid=$!
    # Somewhere between 20 and 400 ms into the writing.
    sleep "0.$(printf '%03d' $((20 + RANDOM % 380)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if compgen -G "$folder/Database/Data/*-mj*" >/dev/null; then left=$((left + 1)); fi
    if ! out=$("$writer" check "$folder"); then
        bad=$((bad + 1))
        echo "round $round: $out"
    fi
    removed=$(sed -n 's/.*super-journals removed \([0-9]*\).*/\1/p' <<<"$out")
    orphans=$((orphans + ${removed:-0}))
done
echo "last check: $out"
echo "crash_paired_writes: $rounds rounds; $left kills left a super-journal, $orphans of them orphaned" \
     "(removed by the start-up's clean-up, the others by the engine's rollback); $bad rounds found a fault"
[ "$bad" -eq 0 ]
