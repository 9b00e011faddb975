#!/bin/bash
# hostwarden-cli watch and guard end each way they can, and watch records its end in the
# history: on an interface that cannot be opened (down) they say why and exit 4 instead of
# hanging; after their cycles or seconds and on SIGTERM they exit 0; watch --save-every saves
# while it runs and names a save that fails. Each run has a network
# namespace of its own holding one veth pair, so nothing leaves this machine. Needs root
# (skipped otherwise, exit 77).
#   watchend_test.sh HOSTWARDEN_CLI
set -u
# Japanese first: the messages asserted are the Japanese ones.
export LC_ALL=C.UTF-8 LANGUAGE=ja
if [ "$(id -u)" != 0 ] || ! unshare -n true 2>/dev/null; then
  echo "SKIP: needs root and network namespaces"
  exit 77
fi
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

. "$(dirname "$0")/cases.sh"
# In a namespace of its own, with hw0 up or left down: lab up|down COMMAND...
lab=(unshare -n sh -c 'ip link add hw0 type veth peer name hw1 && ip addr add 10.77.0.1/24 dev hw0 &&
                       if [ "$0" = up ]; then ip link set hw1 up && ip link set hw0 up; fi && exec "$@"')
# hostwarden-cli there; a run that hangs ends after a minute.
in_lab() { local state=$1; shift; "${lab[@]}" "$state" timeout 60 "$cli" "$@"; }
# The watch's own rows of the history in DIR, one event name a line.
watch_rows() { "$cli" --dir "$1" history | cut -f2 | grep '^watch-'; }
rows_are() { [ "$(watch_rows "$1" | tr '\n' ' ')" = "$2" ]; }

dir=$tmp/down && mkdir "$dir"
case_ "watch on an interface that is down: exit 4" 4 "" "^hostwarden-cli: watch mode ended: " \
  -- in_lab down --dir "$dir" watch --iface hw0 --cycles 1
check "watch on an interface that is down: the open failure is named" \
  grep -q "ARP送信スレッドでPcapデバイスのオープンに失敗しました" "$tmp/err"
check "watch on an interface that is down: its end is recorded" rows_are "$dir" "watch-started watch-stopped "

dir=$tmp/cycles && mkdir "$dir"
case_ "watch --cycles 1: exit 0" 0 "" "*" -- in_lab up --dir "$dir" watch --iface hw0 --cycles 1
check "watch --cycles 1: its end is recorded" rows_are "$dir" "watch-started watch-stopped "

dir=$tmp/signal && mkdir "$dir"
"${lab[@]}" up timeout 60 "$cli" --dir "$dir" watch --iface hw0 >"$tmp/out" 2>"$tmp/err" &
pid=$!
for _ in $(seq 300); do watch_rows "$dir" 2>/dev/null | grep -q started && break; sleep 0.1; done
kill -TERM "$pid"
wait "$pid"
check "watch ended by SIGTERM: exit 0" [ $? = 0 ]
check "watch ended by SIGTERM: its end is recorded" rows_are "$dir" "watch-started watch-stopped "

# --save-every writes the profile while the watch runs, and names a write that fails without
# ending the watch: node.hwd swapped for a directory, which no rename can replace.
dir=$tmp/periodic && profile "$dir" 10.77.0.9
touch -d '2001-01-01' "$dir/node.hwd"
"${lab[@]}" up timeout 300 "$cli" --dir "$dir" watch --iface hw0 --save-every 10 >"$tmp/out" 2>"$tmp/err" &
pid=$!
saved() { [ "$(stat -c %Y "$dir/node.hwd")" -gt "$(date -d 2002-01-01 +%s)" ]; }
# Each wait is for one save, due within 10 s.
for _ in $(seq 1000); do saved && break; sleep 0.1; done
check "watch --save-every 10: the profile is written" saved
rm "$dir/node.hwd" && mkdir "$dir/node.hwd"
for _ in $(seq 1000); do grep -q "^hostwarden-cli: the profile could not be written: .*node.hwd" "$tmp/err" && break; sleep 0.1; done
check "watch --save-every 10: a failed write is named on stderr" \
  grep -q "^hostwarden-cli: the profile could not be written: .*node.hwd" "$tmp/err"
check "watch --save-every 10: the watch goes on after it" kill -0 "$pid"
kill -TERM "$pid"
wait "$pid"
check "watch --save-every 10 ended by SIGTERM: exit 0" [ $? = 0 ]

# The guard records no start or end of its own; its run is timed instead.
dir=$tmp/guard && mkdir "$dir"
case_ "guard on an interface that is down: exit 4" 4 "" "^hostwarden-cli: the ARP guard ended: the interface could not be opened$" \
  -- in_lab down --dir "$dir" guard --iface hw0 --seconds 50
start=$(date +%s%N)
case_ "guard --seconds 2: exit 0" 0 "" "*" -- in_lab up --dir "$dir" guard --iface hw0 --seconds 2
took_ms=$((($(date +%s%N) - start) / 1000000))
check "guard --seconds 2: ends after 2 s, not much later ($took_ms ms)" eval '[ "$took_ms" -ge 2000 ] && [ "$took_ms" -lt 20000 ]'

# SIGTERM once the program (timeout's child) catches it.
catches_term() {
  local child mask
  child=$(cat "/proc/$1/task/$1/children" 2>/dev/null) && [ -n "$child" ] || return 1
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/${child%% *}/status" 2>/dev/null) && [ -n "$mask" ] &&
    (((0x$mask >> 14) & 1))
}
"${lab[@]}" up timeout 60 "$cli" --dir "$dir" guard --iface hw0 >"$tmp/out" 2>"$tmp/err" &
pid=$!
for _ in $(seq 300); do catches_term "$pid" && break; sleep 0.1; done
kill -TERM "$pid"
wait "$pid"
check "guard ended by SIGTERM: exit 0" [ $? = 0 ]

exit $((failures > 0))
