#!/usr/bin/env bash
# quillarbor-cli.exe on a console: Wine makes a terminal its console, so under script(1)
# standard output is a console and the program writes UTF-16 through WriteConsoleW, with
# CR LF line ends and control bytes shown as \xHH; the same output redirected is the UTF-8
# bytes as written, LF line ends and control bytes raw.
#
#   console_output.sh EMULATOR... PROGRAM.exe
set -euo pipefail
program=${*: -1}
emulator=("${@:1:$#-1}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One record, Windows-1252: café, ESC [31m (which would recolour a terminal) and the euro sign.
printf 'happy,caf\xe9,\x1b[31mred,\x80uro\n' >words.txt
"${emulator[@]}" "$program" build words.txt termData.lzma

# The tty adds no CR of its own (-onlcr); Wine hides and shows the cursor around the run.
printf -v command '%q ' stty -onlcr ';' "${emulator[@]}" "$program" synonyms happy
command=${command//\\;/;}
script -qec "$command" /dev/null </dev/null | sed 's/\x1b\[?25[lh]//g' >console.out
printf 'happy\r\ncaf\xc3\xa9\r\n\\x1b[31mred\r\n\xe2\x82\xacuro\r\n' >console.want
"${emulator[@]}" "$program" synonyms happy >redirected.out
printf 'happy\ncaf\xc3\xa9\n\x1b[31mred\n\xe2\x82\xacuro\n' >redirected.want

status=0
for name in console redirected; do
  if ! cmp -s "$name.out" "$name.want"; then
    echo "$name output differs; got:" >&2
    od -c "$name.out" >&2
    status=1
  fi
done
exit $status
