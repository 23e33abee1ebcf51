#!/usr/bin/env bash
# Sets everything up and runs Quillarbor's main job on the default thesaurus.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" "$root/build"
cd "$root/build"
exec ./quillarbor-cli info
