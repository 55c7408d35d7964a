#!/usr/bin/env bash
# Installs what the build and the program need on a fresh Debian 12 machine, and with --tests what the tests
# need besides. When everything is already there it does nothing, so that a user who is not root and has no
# sudo can still build and test.
#   bash scripts/install-deps.sh [--tests]
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev libssl-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev
  libqt6widgets6 qt6-qpa-plugins xauth xvfb locales
  fuse3 libfuse3-dev libacl1-dev
)
# The test that saves into a real share: a Samba server, and gvfs mounting it over FUSE in a D-Bus session of
# its own. Only for the tests, so that building the program installs no file server.
if [ "${1:-}" = --tests ]; then
  packages+=(samba smbclient gvfs-backends gvfs-fuse dbus libglib2.0-bin)
fi
# A locale with a decimal comma, so the tests can show that no file ever takes one.
has_comma_locale() { grep -qix 'de_DE.utf8' <<<"$(locale -a 2>/dev/null)"; }

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]; then missing+=("$p"); fi
done
if [ ${#missing[@]} -eq 0 ] && has_comma_locale; then exit 0; fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    has_comma_locale || missing+=("the de_DE.UTF-8 locale")
    echo "install-deps: not installed: ${missing[*]}; run as root: bash $0" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if ! has_comma_locale; then
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
