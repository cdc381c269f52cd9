#!/usr/bin/env bash
# Sets everything up on a Debian 12 machine, builds what the program folder
# holds (the program, the installer and their libraries; ./test.sh builds the
# rest), installs the program folder and starts the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh" rurar_program
dest=$("$root/scripts/install.sh" | tail -n 1)
echo "run: program folder $dest"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat <<MSG
run: this machine has no display, so the program cannot be shown here.
     It is installed in $dest. To see it, start it on a desktop session:
         $dest/rurar-phone
     or under a virtual X server with a screenshot, for example:
         Xvfb :99 -screen 0 1366x768x24 & DISPLAY=:99 $dest/rurar-phone &
         sleep 8; DISPLAY=:99 import -window root shot.png
     (apt-get install xvfb imagemagick for Xvfb and import).
MSG
    exit 1
fi

exec "$dest/rurar-phone"
