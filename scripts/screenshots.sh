#!/usr/bin/env bash
# Writes a picture of each window of the program, filled with Persian and
# Latin contacts and reminders, into OUT_DIR (default build/screenshots), on
# the offscreen platform: for looking at the windows, not a test. The settings
# are those of a new installation, so the windows look as the program starts.
#
#   scripts/screenshots.sh [OUT_DIR] [--docs]
#
# --docs also puts the README's pictures into docs/: the main window after the
# login, the contact list as it opens and a reminder's pop-up.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build/screenshots
docs=false
for arg in "$@"; do
    case $arg in
        --docs) docs=true ;;
        *) out=$arg ;;
    esac
done
cmake --build "$root/build" --target app_screenshots
mkdir -p "$out"
out=$(cd "$out" && pwd)
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$root/build/tests/app_screenshots" "$out"
if $docs; then
    cp "$out/frm_Main.png" "$root/docs/main-window.png"
    cp "$out/frm_Contacts.png" "$root/docs/contact-list.png"
    cp "$out/frm_Reminder_On.png" "$root/docs/reminder-popup.png"
    echo "docs/main-window.png, docs/contact-list.png and docs/reminder-popup.png written"
fi
