#!/usr/bin/env bash
# Sets the tester-mode access code of an installation: asks for six decimal digits twice and writes their salted
# hash to "tester_access_code" in the program's folder (default: build/bin). Run it as the user who runs the
# program: the file is readable by its owner alone. Without that file tester mode cannot be switched on.
# The hash is made by the small tool torvex_access_code, taken from beside the program or else from the build
# (build/bin) of the source tree that holds this script.
#   bash scripts/set-access-code.sh [program folder]
set -euo pipefail
build="$(cd "$(dirname "$0")/.." && pwd)/build/bin"
folder="${1:-$build}"
if [ ! -d "$folder" ]; then
  echo "set-access-code: $folder is not a folder; give the folder that holds 3GPP_TORVEX." >&2
  exit 2
fi
tool="$folder/torvex_access_code"
[ -x "$tool" ] || tool="$build/torvex_access_code"
if [ ! -x "$tool" ]; then
  echo "set-access-code: torvex_access_code is neither in $folder nor in $build; build the program first" \
    "(cmake --build build), or copy torvex_access_code from the build beside the program." >&2
  exit 2
fi

IFS= read -r -s -p "New tester-mode access code (six digits): " code
echo >&2
IFS= read -r -s -p "The same code again: " again
echo >&2
if [ "$code" != "$again" ]; then
  unset code again
  echo "set-access-code: the two entries differ; nothing was changed." >&2
  exit 1
fi
unset again
if ! [[ "$code" =~ ^[0123456789]{6}$ ]]; then
  unset code
  echo "set-access-code: the access code must be exactly six decimal digits; nothing was changed." >&2
  exit 1
fi
# printf is a shell builtin, so the code never shows on a command line.
printf '%s\n' "$code" | "$tool" "$folder/tester_access_code"
unset code
echo "set-access-code: written $folder/tester_access_code" >&2
