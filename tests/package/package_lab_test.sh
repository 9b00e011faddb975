#!/bin/bash
# The Debian package on this machine: installed with dpkg -i, the capture helper is its only
# file with a capability, and that is cap_net_raw alone; an ordinary user (uid 65534) scans and
# watches the namespace lab with the installed hostwarden-cli and finds every host; without the
# helper's capability the same user gets the message and exit code 3. The package is removed
# afterwards, whatever happened. Needs root; skipped otherwise (exit 77).
#   package_lab_test.sh BUILD_DIR LAB_SCRIPT VERSION
set -u
# Japanese first: the messages asserted are the Japanese ones.
export LC_ALL=C.UTF-8 LANGUAGE=ja
build=$1 lab=$2 version=$3
[ "$(id -u)" = 0 ] && ip netns list >/dev/null 2>&1 || { echo "SKIP: needs root and network namespaces"; exit 77; }
if dpkg-query -W -f='${Status}' hostwarden 2>/dev/null | grep -q "ok installed"; then
  echo "SKIP: a hostwarden package is installed on this machine; this test would replace and remove it"
  exit 77
fi
name=$(tr -cd 'a-z0-9' <<<"${HW_LAB_TAG:-}")pkg
labc() { "$lab" --name "$name" "$@"; }
work=$(mktemp -d)
chmod 755 "$work"
installed=""
service_pid=""
had_user=$(getent passwd hostwarden)
cleanup() {
  [ -n "$service_pid" ] && kill -TERM "$service_pid" 2>/dev/null && wait "$service_pid"
  [ -n "$installed" ] && { dpkg -r hostwarden >"$work/remove.log" 2>&1 || cat "$work/remove.log"; }
  # The package leaves its system user, as Debian packages do; this test does not.
  [ -z "$had_user" ] && getent passwd hostwarden >/dev/null && { userdel hostwarden; rm -rf /var/lib/hostwarden; }
  labc down 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # name, condition...; fails as the condition does, so that callers can add details
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); return 1; fi
}
has() { grep -Eq -- "$2" "$1"; }

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL cpack"; exit 1; }
deb=$work/pkg/hostwarden_${version}_amd64.deb
check "cpack built hostwarden_${version}_amd64.deb" [ -f "$deb" ] || exit 1
check "the package depends on ieee-data, iputils-ping, libcap2-bin and the Qt and pcap libraries" eval \
  'dpkg-deb -f "$deb" Depends | tr -d " " | tr , "\n" |
   grep -Ec "^(ieee-data|iputils-ping|libcap2-bin|libqt6core6.*|libqt6widgets6.*|libpcap0.8.*)$" | grep -qx 6'

helper=/usr/libexec/hostwarden/hostwarden-capture
# The capabilities of every file the package installed, one "PATH CAPS" line each.
package_capabilities() {
  dpkg -L hostwarden | while read -r file; do
    [ -f "$file" ] && [ ! -L "$file" ] && getcap "$file"
  done
}
installed=yes
dpkg -i "$deb" >"$work/install.log" 2>&1
code=$?
check "dpkg -i installs the package" [ $code = 0 ] || { cat "$work/install.log"; exit 1; }
check "the post-install step says how to take the capability back" has "$work/install.log" "setcap -r $helper$"
check "the capture helper alone holds a capability, cap_net_raw=ep" \
  [ "$(package_capabilities)" = "$helper cap_net_raw=ep" ] || package_capabilities
check "the installed capture helper links libpcap and no Qt library" \
  eval 'ldd "$helper" >"$work/ldd" && has "$work/ldd" "libpcap\.so" && ! has "$work/ldd" "libQt"'
# An upgrade from a package that granted the programs in /usr/bin their own capabilities.
old_caps=cap_net_admin,cap_net_raw+ep
check "the programs get the capabilities an older package gave them" \
  setcap "$old_caps" /usr/bin/hostwarden "$old_caps" /usr/bin/hostwarden-cli
dpkg -i "$deb" >"$work/install.log" 2>&1
code=$?
check "installed again over programs with capabilities, the helper alone keeps one" \
  eval '[ $code = 0 ] && [ "$(package_capabilities)" = "$helper cap_net_raw=ep" ]' || cat "$work/install.log"
check "the installed hostwarden-cli is this version" [ "$(/usr/bin/hostwarden-cli --version)" = "hostwarden-cli $version" ]

labc up --hosts 8 --netbios 2 >"$work/lab.log" 2>&1 || { cat "$work/lab.log"; echo "FAIL lab up"; exit 1; }
scan_ns=hw-$name-scan
home=$work/home
mkdir -p "$home" && chown 65534:65534 "$home" && chmod 700 "$home"
# The ordinary user, inside the lab's scanner namespace, with its own home.
as_user() {
  ip netns exec "$scan_ns" setpriv --reuid=65534 --regid=65534 --clear-groups -- \
    env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 LANGUAGE=ja "$@"
}

as_user /usr/bin/hostwarden-cli scan --iface scan0 --save >"$work/out" 2>"$work/err"
code=$?
check "the user's scan exits 0" [ "$code" = 0 ] || { cat "$work/out" "$work/err"; }
while IFS=$'\t' read -r index _ ip mac netbios _; do
  [ "$index" = 0 ] && continue
  check "the scan finds host $index ($ip)" has "$work/out" "^(up|new)	$ip	"
  [ "$netbios" != - ] && check "the scan learns host $index's name $netbios" has "$work/out" "^name	$ip	computer	$netbios$"
done < <(labc status)
check "the sweep completes" has "$work/out" "^sweep	complete$"
data=$home/.local/share/hostwarden
check "the profile is saved in ~/.local/share/hostwarden/" [ -s "$data/node.hwd" ]
check "the log says where the files live" has "$work/err" "^データファイルの保存先: $data/$"

# The CLI has no command that marks a node watched: the user sets each saved node's watch flag
# in place (tag 9, one byte, followed by tag 11), and lets a cycle follow the last after a second.
as_user perl -0777 -pi -e 's/\x09\x01\0\0\0\0(?=\x0b\x01\0\0\0)/\x09\x01\0\0\0\x01/g' "$data/node.hwd"
as_user sh -c 'printf "[WATCHING]\nIDLE_TIME=1\n[NOTIFICATIONS]\nHIDE=1\n" >"$0"' "$data/hostwarden.ini"
as_user /usr/bin/hostwarden-cli nodes --format json >"$work/out" 2>"$work/err"
check "every saved node is now watched" \
  eval '[ "$(grep -o "\"watched\": *true" "$work/out" | wc -l)" = "$(grep -o "\"ip\":" "$work/out" | wc -l)" ] &&
        has "$work/out" "\"watched\": *true"'
# Killed rather than stopped at the deadline: a watch ends cleanly on SIGTERM.
as_user timeout -s KILL 120 /usr/bin/hostwarden-cli watch --iface scan0 --cycles 2 >"$work/out" 2>"$work/err"
code=$?
check "the user's watch runs two cycles and exits 0" [ "$code" = 0 ] || { cat "$work/out" "$work/err"; }
while IFS=$'\t' read -r index _ ip _; do
  [ "$index" = 0 ] && continue
  check "the watch sees host $index ($ip) up" has "$work/out" "	up	$ip	"
done < <(labc status)
# Root can write /usr/bin, and still gets a data directory of its own.
mkdir -p "$work/root"
env -i HOME="$work/root" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 /usr/bin/hostwarden-cli repair >"$work/out" 2>"$work/err"
code=$?
check "root's repair writes to its own ~/.local/share/hostwarden/" \
  eval '[ $code = 0 ] && [ -s "$work/root/.local/share/hostwarden/node.hwd" ]'
check "nothing is written beside the installed program" \
  eval '[ -z "$(find /usr/bin -maxdepth 1 \( -name "*.hwd" -o -name hostwarden.ini \))" ]'

# The segment watch service as far as it runs without systemd as the manager: the package's
# system user, and the unit's own command line for scan0 run as that user with the unit's
# capability bounding set, in a state directory made as StateDirectory= makes it. Its metrics
# answer, and it saves the profile on SIGTERM.
user=$(getent passwd hostwarden)
check "the package made the system user hostwarden, at home in /var/lib/hostwarden" \
  eval '[ -n "$user" ] && [ "$(cut -d: -f3 <<<"$user")" -lt 1000 ] && [ "$(cut -d: -f6 <<<"$user")" = /var/lib/hostwarden ]'
state=/var/lib/hostwarden/scan0
install -d -m 0700 -o hostwarden -g hostwarden /var/lib/hostwarden "$state"
service_env=(ip netns exec "$scan_ns" setpriv --reuid=hostwarden --regid=hostwarden --clear-groups
             --bounding-set=-all,+net_raw -- env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8)
as_service() { "${service_env[@]}" "$@"; }
as_service sh -c 'printf "[WATCHING]\nIDLE_TIME=1\n[NOTIFICATIONS]\nHIDE=1\n" >"$0/hostwarden.ini"' "$state"
as_service /usr/bin/hostwarden-cli --dir "$state" scan --iface scan0 --save >"$work/out" 2>"$work/err" ||
  { cat "$work/err"; echo "FAIL the service user's scan"; failures=$((failures + 1)); }
watched=$(labc status | awk -F'\t' '$1 == 1 {print $3}')
as_service /usr/bin/hostwarden-cli --dir "$state" node "$watched" --watch on >/dev/null 2>"$work/err" || cat "$work/err"
command=$(sed -n 's/^ExecStart=//p' /lib/systemd/system/hostwarden-watch@.service |
  sed 's/%I/scan0/g; s/${METRICS}/127.0.0.1:9464/')
check "the unit's command line watches scan0 in its state directory" \
  [ "$command" = "/usr/bin/hostwarden-cli --dir $state watch --iface scan0 --guard --save --save-every 300 --metrics 127.0.0.1:9464" ]
before=$(stat -c %Y "$state/node.hwd")
# Started without a function between, so that $! is the program (each step execs the next).
# shellcheck disable=SC2086
"${service_env[@]}" $command >"$work/service.out" 2>"$work/service.err" &
service_pid=$!
up_metric() { ip netns exec "$scan_ns" curl -fs --max-time 5 http://127.0.0.1:9464/metrics | grep -qx "hostwarden_node_up{ip=\"$watched\",.*} 1"; }
for _ in $(seq 120); do up_metric && break; sleep 0.5; done
check "the service's metrics read the watched host $watched up" up_metric || cat "$work/service.err"
sleep 1.1  # a save a second later has a later time stamp
kill -TERM "$service_pid"
wait "$service_pid"
code=$?
service_pid=""
check "the service ends on SIGTERM with exit 0 and saves the profile" \
  eval '[ $code = 0 ] && [ "$(stat -c %Y "$state/node.hwd")" -gt "$before" ]' || cat "$work/service.err"
check "the service printed the host's change" grep -q "	up	$watched	" "$work/service.out"

# Without the helper's capability: one line naming it and the command, exit 3; the rest still
# works.
setcap -r "$helper"
for command in "scan --iface scan0" "watch --iface scan0 --cycles 1"; do
  # shellcheck disable=SC2086
  as_user /usr/bin/hostwarden-cli $command >"$work/out" 2>"$work/err"
  code=$?
  check "without the capability, $command exits 3" [ "$code" = 3 ]
  check "without the capability, $command prints nothing on stdout" [ ! -s "$work/out" ]
  check "without the capability, $command names it and the command that grants it" eval \
    '[ "$(grep -c "CAP_NET_RAW" "$work/err")" = 1 ] && grep -Fqx "hostwarden-cli: ${command%% *} needs the capture helper to hold CAP_NET_RAW, which it lacks; grant it with: sudo setcap cap_net_raw+ep $helper" "$work/err"'
  cat "$work/err"
done
as_user /usr/bin/hostwarden-cli interfaces >"$work/out" 2>"$work/err"
code=$?
check "without the capability, the interface list works" eval '[ $code = 0 ] && has "$work/out" "^\*0	scan0	"'
as_user /usr/bin/hostwarden-cli nodes >"$work/out" 2>"$work/err"
code=$?
check "without the capability, the saved profile is listed" eval '[ $code = 0 ] && [ "$(wc -l <"$work/out")" -ge 8 ]'
# The installed desktop program starts for the same user (offscreen) and keeps running.
ip netns exec "$scan_ns" setpriv --reuid=65534 --regid=65534 --clear-groups -- \
  env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  /usr/bin/hostwarden >"$work/gui.log" 2>&1 &
gui=$!
sleep 3
check "the installed hostwarden starts and keeps running" kill -0 "$gui" || cat "$work/gui.log"
kill "$gui" 2>/dev/null
wait "$gui" 2>/dev/null
# Wake-on-LAN is a UDP broadcast: no capability needed.
as_user /usr/bin/hostwarden-cli wake --iface scan0 02:48:57:4c:00:01 >"$work/out" 2>"$work/err"
code=$?
check "without the capability, wake still sends" eval '[ $code = 0 ] && has "$work/out" "^sent	scan0	"'

dpkg -r hostwarden >"$work/remove.log" 2>&1
code=$?
check "dpkg -r removes the package" eval '[ $code = 0 ] && [ ! -e /usr/bin/hostwarden-cli ]'
installed=""
exit $((failures > 0))
