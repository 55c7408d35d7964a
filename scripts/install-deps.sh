#!/usr/bin/env bash
# Installs what the build, the tests and the program need on a fresh Debian 12 machine.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config python3 \
  libgtest-dev libgmock-dev googletest libbenchmark-dev libssl-dev \
  qt6-base-dev qt6-base-dev-tools libgl-dev libglx-dev \
  libqt6widgets6 qt6-qpa-plugins xauth xvfb locales >/dev/null
# A locale with a decimal comma, so the tests can show that no file ever takes one.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
