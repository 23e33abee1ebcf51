#!/usr/bin/env bash
# Makes `apt-get source` work: when no deb-src entry is configured, writes one in a file of
# its own, derived from the machine's own Debian archive entries (same mirror, suites,
# components and key), so that apt checks the source's signature as it does the binaries'.
# Entries for other repositories are left out: they need not carry sources at all.
#
#   scripts/add_deb_src.sh        (as root, or through sudo)
set -euo pipefail

target=/etc/apt/sources.list.d/quillarbor-deb-src.sources
lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)

# Already there, ours or the machine's own: nothing to do.
if grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${lists[@]}"; then
  exit 0
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Debian's archive is the one whose URI ends in /debian or /debian-security.
archive='/debian(-security)?/?$'
entries=$(
  # One-line entries: "deb [options] URI suite components..." becomes a deb822 paragraph.
  awk -v archive="$archive" '$1 == "deb" {
      opts = ""; i = 2
      if ($2 ~ /^\[/) {
        while ($i !~ /\]$/) { opts = opts " " $i; i++ }
        opts = opts " " $i; i++
      }
      if ($i !~ archive) next
      printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
      for (j = i + 2; j <= NF; j++) printf " %s", $j
      printf "\n"
      if (match(opts, /signed-by=[^] ]+/))
        printf "Signed-By: %s\n", substr(opts, RSTART + 10, RLENGTH - 10)
      printf "\n"
    }' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
  # deb822 paragraphs: copy those of type deb for the archive, with the type changed.
  awk -v archive="$archive" 'BEGIN { RS = ""; FS = "\n" }
    {
      deb = 0; uri = 0; enabled = 1; out = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^#/) continue
        if ($i ~ /^Types:/) { deb = ($i ~ /[[:space:]]deb([[:space:]]|$)/); $i = "Types: deb-src" }
        if ($i ~ /^URIs:/) {
          n = split(substr($i, 6), u, " ")
          for (k = 1; k <= n; k++) if (u[k] ~ archive) uri = 1
        }
        if ($i ~ /^Enabled:[[:space:]]*no/) enabled = 0
        out = out $i "\n"
      }
      if (deb && uri && enabled) printf "%s\n", out
    }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true
)
if [ -z "$entries" ]; then
  echo "add_deb_src: no Debian archive entry to derive a deb-src entry from" >&2
  exit 1
fi
echo "add_deb_src: writing $target"
printf '# Added by Quillarbor'"'"'s scripts/add_deb_src.sh for apt-get source.\n%s\n' "$entries" |
  "${sudo[@]}" tee "$target" >/dev/null
"${sudo[@]}" apt-get update -q
