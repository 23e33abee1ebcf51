#!/usr/bin/env bash
# Sets up what the window needs and opens Quillarbor's window on the default thesaurus (it
# needs a display; the program says so if there is none). It builds only the window,
# quillarbor-cli and the data; scripts/test.sh sets up and builds the rest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" --for window "$root/build"
cd "$root/build"
exec ./quillarbor
