#!/usr/bin/env bash
# Installs the program folder from the build: executable, libraries, data folders,
# the installation values and the two databases. Program files are replaced on
# every run; the databases and the installation values are created once and never
# overwritten afterwards.
#
#   RURAR_HOME         the program folder (default: ~/.local/share/rurar-phone)
#   RURAR_VALUES       an existing installation's values file to install into a new
#                      folder instead of new random values; refused when the folder
#                      already has values of its own
#   RURAR_JOIN_SERVER  a contacts file shared by several PCs, to work on in network
#   RURAR_KEY_FROM     mode, and the values file of the installation that made it:
#                      only that installation's contacts key is taken, for that file
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="$root/build/bin"
dest=${RURAR_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/rurar-phone}

mkdir -p "$dest"
chmod 700 "$dest"
# One run at a time in a folder: a second one waits until the first is done
# (rurar-install also holds the folder itself locked while it works).
exec 9>>"$dest/.rurar-install.lock"
flock 9

# Program files.
install -m 755 "$bin/rurar-phone" "$bin/rurar-install" "$bin/regsvr" "$dest/"
for lib in "$bin"/lib*.so; do
    [ -e "$lib" ] && install -m 644 "$lib" "$dest/"
done

# Data folders beside the program: pictures, sounds, report layouts.
mkdir -p "$dest/Database/Data" "$dest/Database/Backup" "$dest/Database/Image" "$dest/Database/Sound" "$dest/Report"
cp -r "$root/data/Database/Image/." "$dest/Database/Image/"
cp -r "$root/data/Database/Sound/." "$dest/Database/Sound/"
if [ -d "$root/data/Report" ]; then cp -r "$root/data/Report/." "$dest/Report/"; fi
if [ -d "$root/data/DataBase-files" ]; then cp -r "$root/data/DataBase-files/." "$dest/Database/"; fi

# Installation values and databases: only what is missing.
values_args=()
if [ -n "${RURAR_VALUES:-}" ]; then values_args=(--values "$RURAR_VALUES"); fi
if [ -n "${RURAR_JOIN_SERVER:-}${RURAR_KEY_FROM:-}" ]; then
    values_args+=(--join-server "${RURAR_JOIN_SERVER:-}" --key-from "${RURAR_KEY_FROM:-}")
fi
"$dest/rurar-install" --folder "$dest" --data "$root/data" "${values_args[@]}"

# Register the three libraries.
for lib in libRevoduzu.so libVezidare.so libRerizez.so; do
    if [ -e "$dest/$lib" ]; then "$dest/regsvr" "$dest/$lib" >/dev/null; fi
done

echo "$dest"
