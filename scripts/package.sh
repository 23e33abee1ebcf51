#!/usr/bin/env bash
# Builds the Debian package of Quillarbor and prints its path. The build installs under /usr,
# as a Debian package should, so the desktop entry names /usr/bin/quillarbor and starts it in
# /usr/share/quillarbor.
#
#   scripts/package.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$root/build}")

"$root/scripts/setup.sh" "$build_dir" -DCMAKE_INSTALL_PREFIX=/usr >&2
cd "$build_dir"
log=$(cpack -G DEB) || { printf '%s\n' "$log" >&2; exit 1; }
# CPack ends with "CPack: - package: PATH generated."
deb=$(printf '%s\n' "$log" | sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' | tail -n 1)
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  printf '%s\n' "$log" >&2
  echo "package: cpack made no .deb" >&2
  exit 1
fi
echo "$deb"
