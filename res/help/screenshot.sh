#!/bin/sh
# Takes the help's picture of the window, quillarbor-window.png, from the program in a build
# folder, on a private X server (Xvfb), optionally after typing a search and pressing Enter.
# Needs Xvfb, xdotool and ImageMagick's import.
#
#   res/help/screenshot.sh BUILD_DIR [SEARCH]      e.g. res/help/screenshot.sh build 'light*'
set -eu

build=$(cd "${1:?usage: screenshot.sh BUILD_DIR [SEARCH]}" && pwd)
search=${2:-}
out=$(cd "$(dirname "$0")" && pwd)/quillarbor-window.png

work=$(mktemp -d)
# The program's cache goes to the scratch folder, not the user's.
XDG_CACHE_HOME=$work/cache
export XDG_CACHE_HOME
server=
program=
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || :
    [ -z "$server" ] || kill "$server" 2>/dev/null || :
    rm -rf -- "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
XDG_RUNTIME_DIR=$work
QT_QPA_PLATFORM=xcb
export DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM

# The program reads termData.lzma in its working directory.
(cd "$build" && exec ./quillarbor) >"$work/program.log" 2>&1 &
program=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillarbor$' | head -n 1)
[ -n "$window" ] || { cat "$work/program.log" >&2; exit 1; }
xdotool windowfocus --sync "$window"
if [ -n "$search" ]; then
    xdotool type --delay 50 -- "$search"
    xdotool key Return
fi
sleep 1
import -window "$window" "PNG24:$out"
echo "$out"
