#!/usr/bin/env bash
# The instrument's share with the real parts: a Samba server on 127.0.0.1 alone sharing "waveform" to guests,
# and a D-Bus session of its own whose gvfs mounts it over FUSE, the way a desktop's file manager does.
#
#   smb_share.sh run COMMAND [ARG...]
#       Sets it all up in a new temporary folder, mounts the share with "gio mount", runs COMMAND, then stops
#       every process and mount it started (also when COMMAND or the set-up fails) and removes the folder.
#       Exits with COMMAND's code. COMMAND gets XDG_RUNTIME_DIR (gvfs mounts the share under its gvfs/),
#       DBUS_SESSION_BUS_ADDRESS, TORVEX_SMB_SHARE_FOLDER (the folder Samba serves) and TORVEX_SMB_CONTROL
#       (this script). Where FUSE is missing it runs COMMAND with TORVEX_SMB_SKIP set to the reason instead.
#   smb_share.sh mount | unmount | stop-server | start-server | read-only yes|no
#       Changes the running set-up; for COMMAND (it finds the set-up through TORVEX_SMB_FIXTURE).
set -euo pipefail

script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
PATH="$PATH:/usr/sbin:/sbin"

fail() {
  echo "smb_share: $*" >&2
  exit 1
}

# Waits up to $1 seconds until the command after it succeeds.
wait_until() {
  local tries=$(($1 * 10))
  shift
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

uri() {
  local port
  port="$(cat "$fixture/port")"
  if [ "$port" = 445 ]; then echo "smb://127.0.0.1/waveform"; else echo "smb://127.0.0.1:$port/waveform"; fi
}

mount_entry() {
  local entry
  for entry in "$XDG_RUNTIME_DIR"/gvfs/smb-share:*; do
    [ -d "$entry" ] && return 0
  done
  return 1
}
no_mount_entry() { ! mount_entry; }

gio_mount() {
  timeout 60 gio mount --anonymous "$(uri)" </dev/null >>"$fixture/gio.log" 2>&1 ||
    fail "gio mount $(uri) failed: $(tail -n 5 "$fixture/gio.log")"
  wait_until 10 mount_entry || fail "gvfs shows no mount of $(uri) under $XDG_RUNTIME_DIR/gvfs"
}

gio_unmount() {
  timeout 60 gio mount --unmount "$(uri)" </dev/null >>"$fixture/gio.log" 2>&1 ||
    fail "gio mount --unmount $(uri) failed: $(tail -n 5 "$fixture/gio.log")"
  wait_until 10 no_mount_entry || fail "the mount of $(uri) stays under $XDG_RUNTIME_DIR/gvfs"
}

# Stops the process group whose leader's id is in the file $1 (TERM, then KILL after 5 s) and removes the file.
stop_group() {
  [ -f "$1" ] || return 0
  local group
  group="$(cat "$1")"
  kill -TERM -- "-$group" 2>/dev/null || true
  if ! wait_until 5 eval "! kill -0 -- -$group 2>/dev/null"; then kill -KILL -- "-$group" 2>/dev/null || true; fi
  rm -f "$1"
}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Starts smbd in a process group of its own on the port in $fixture/port and waits until it answers there. An
# smbd that cannot bind the port ends at once; the caller then tries another port.
start_smbd() {
  local port
  port="$(cat "$fixture/port")"
  sed -i "s/^  smb ports = .*/  smb ports = $port/" "$fixture/smb.conf"
  setsid smbd --foreground --no-process-group --debug-stdout --debuglevel=1 --configfile="$fixture/smb.conf" \
    </dev/null >>"$fixture/smbd.log" 2>&1 &
  echo $! >"$fixture/smbd.group"
  local pid=$!
  wait_until 15 eval "! kill -0 $pid 2>/dev/null || listening $port" || true
  if ! kill -0 "$pid" 2>/dev/null || ! listening "$port"; then
    stop_group "$fixture/smbd.group"
    return 1
  fi
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cleanup() {
  local code=$?
  trap - EXIT INT TERM HUP
  stop_group "$fixture/bus.group"
  stop_group "$fixture/smbd.group"
  if grep -qs " $fixture/run/gvfs " /proc/self/mounts; then
    fusermount3 -u -z "$fixture/run/gvfs" 2>/dev/null || umount -l "$fixture/run/gvfs" 2>/dev/null || true
  fi
  rm -rf "$fixture"
  exit "$code"
}

set_up() {
  for tool in smbd smbcontrol dbus-daemon gio fusermount3 python3 setsid; do
    command -v "$tool" >/dev/null || fail "$tool not found; install the test's packages with scripts/install-deps.sh --tests"
  done
  [ -x /usr/libexec/gvfsd-fuse ] && [ -x /usr/libexec/gvfsd-smb ] ||
    fail "gvfs's FUSE daemon or SMB backend is missing; install gvfs-fuse and gvfs-backends (scripts/install-deps.sh --tests)"

  mkdir -p "$fixture"/{share,run,home,samba/{lock,state,cache,private,pid,ncalrpc}}
  chmod 700 "$fixture/run"
  # Samba gives guests the rights of nobody, so the served folder is nobody's.
  chown nobody:nogroup "$fixture/share"
  cat >"$fixture/smb.conf" <<EOF
[global]
  server role = standalone server
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  map to guest = Bad User
  guest account = nobody
  lock directory = $fixture/samba/lock
  state directory = $fixture/samba/state
  cache directory = $fixture/samba/cache
  private dir = $fixture/samba/private
  pid directory = $fixture/samba/pid
  ncalrpc dir = $fixture/samba/ncalrpc
  log file = $fixture/samba/log.%m
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
[waveform]
  path = $fixture/share
  read only = no
  guest ok = yes
  guest only = yes
EOF
  # The share's usual port where it is free, else one of its own (gvfs takes smb://host:port/share).
  local started=false
  for attempt in 1 2 3; do
    if [ "$attempt" = 1 ] && ! listening 445; then echo 445; else free_port; fi >"$fixture/port"
    if start_smbd; then
      started=true
      break
    fi
  done
  $started || fail "smbd did not start: $(tail -n 5 "$fixture/smbd.log")"

  # gvfsd and its FUSE daemon are started by the bus on demand and inherit its environment and process group.
  HOME="$fixture/home" XDG_CONFIG_HOME="$fixture/home/.config" XDG_DATA_HOME="$fixture/home/.local/share" \
    XDG_CACHE_HOME="$fixture/home/.cache" \
    setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$fixture/bus" \
    </dev/null >>"$fixture/dbus.log" 2>&1 &
  echo $! >"$fixture/bus.group"
  wait_until 10 test -S "$fixture/bus" || fail "dbus-daemon did not start: $(tail -n 5 "$fixture/dbus.log")"
  gio_mount
}

case "${1:-}" in
run)
  shift
  [ $# -gt 0 ] || fail "usage: smb_share.sh run COMMAND [ARG...]"
  if ! [ -c /dev/fuse ] || ! { : <>/dev/fuse; } 2>/dev/null; then
    TORVEX_SMB_SKIP="FUSE is missing here (no usable /dev/fuse), so gvfs cannot mount the share" "$@"
    exit
  fi
  if [ "$(id -u)" -ne 0 ]; then
    TORVEX_SMB_SKIP="the Samba server of this test needs root" "$@"
    exit
  fi
  fixture="$(mktemp -d "${TMPDIR:-/tmp}/torvex-smb.XXXXXX")"
  chmod 755 "$fixture"
  export TORVEX_SMB_FIXTURE="$fixture"
  export XDG_RUNTIME_DIR="$fixture/run"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$fixture/bus"
  export GIO_USE_VOLUME_MONITOR=unix
  export TORVEX_SMB_SHARE_FOLDER="$fixture/share"
  export TORVEX_SMB_CONTROL="$script"
  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  set_up
  # The command is stopped after four minutes, so that this script outlives it and cleans up even when the
  # command hangs (CTest ends the test after five).
  set +e
  timeout --kill-after=10 240 "$@"
  exit
  ;;
mount | unmount | stop-server | start-server | read-only)
  fixture="${TORVEX_SMB_FIXTURE:?smb_share.sh: run this inside smb_share.sh run}"
  case "$1" in
  mount) gio_mount ;;
  unmount) gio_unmount ;;
  stop-server) stop_group "$fixture/smbd.group" ;;
  start-server) start_smbd || fail "smbd did not start again: $(tail -n 5 "$fixture/smbd.log")" ;;
  read-only)
    [ "${2:-}" = yes ] || [ "${2:-}" = no ] || fail "usage: smb_share.sh read-only yes|no"
    sed -i "s/^  read only = .*/  read only = $2/" "$fixture/smb.conf"
    smbcontrol --configfile="$fixture/smb.conf" smbd reload-config >/dev/null
    # Samba applies a share's new rights to new connections only.
    gio_unmount
    gio_mount
    ;;
  esac
  ;;
*) fail "usage: smb_share.sh run COMMAND [ARG...] | mount | unmount | stop-server | start-server | read-only yes|no" ;;
esac
