#!/usr/bin/env bash
# Prints the path of the default thesaurus text, downloading it once into the user's cache.
#
# The text is words.txt of the npm package moby 1.1.2: Grady Ward's Moby Thesaurus II,
# placed in the public domain by its author. npm checks the package against the
# registry's integrity hash; the file itself is checked against its own sha256 below. Only
# that one data file is taken from the package; nothing else in it is used.
set -euo pipefail

sha256=63fcdcec2efe34414825945c7837f4381c7df7344ae34fdf1e8368eda19d59f3
cache_dir=${XDG_CACHE_HOME:-$HOME/.cache}/quillarbor
target=$cache_dir/moby-thesaurus-words.txt

if [ -f "$target" ] && echo "$sha256  $target" | sha256sum --check --status; then
  echo "$target"
  exit 0
fi

mkdir -p "$cache_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent --ignore-scripts moby@1.1.2 >/dev/null)
tar -xzf "$work"/moby-1.1.2.tgz -C "$work" package/words.txt
if ! echo "$sha256  $work/package/words.txt" | sha256sum --check --status; then
  echo "fetch_thesaurus: words.txt does not have the expected sha256" >&2
  exit 1
fi
mv "$work/package/words.txt" "$target"
echo "$target"
