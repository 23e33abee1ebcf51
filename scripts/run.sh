#!/usr/bin/env bash
# Sets everything up and opens Quillarbor's window on the default thesaurus (it needs a
# display; the program says so if there is none).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" "$root/build"
cd "$root/build"
exec ./quillarbor
