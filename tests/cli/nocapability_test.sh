#!/bin/bash
# hostwarden-cli run by an ordinary user (uid 65534) whose capture helper lacks CAP_NET_RAW:
# scan, watch and guard say once that the helper misses it and the command that grants it,
# and exit 3; everything else works. Both programs are laid out as installed (bin/ and
# libexec/). It runs in a network namespace of its own holding one veth pair, so that nothing
# could leave even if the check failed. Needs root (skipped otherwise, exit 77).
#   nocapability_test.sh HOSTWARDEN_CLI HOSTWARDEN_CAPTURE
set -u
export LC_ALL=C.UTF-8
if [ "$(id -u)" != 0 ] || ! unshare -n true 2>/dev/null; then
  echo "SKIP: needs root and network namespaces"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
cli=$tmp/bin/hostwarden-cli
helper=$tmp/libexec/hostwarden/hostwarden-capture
mkdir -p "$tmp/bin" "$tmp/libexec/hostwarden"
cp "$1" "$cli"
cp "$2" "$helper"
mkdir "$tmp/dir" && chown 65534:65534 "$tmp/dir"
failures=0

. "$(dirname "$0")/cases.sh"
# The ordinary user, in a namespace of its own.
as_user() {
  unshare -n sh -c 'ip link add hw0 type veth peer name hw1 && ip addr add 10.77.0.1/24 dev hw0 &&
                    ip link set hw0 up && exec "$@"' sh \
    setpriv --reuid=65534 --regid=65534 --clear-groups -- env -i HOME="$tmp" LC_ALL=C.UTF-8 \
    "$cli" --dir "$tmp/dir" "$@"
}
one_line() { check "$1: one line on stderr" [ "$(wc -l <"$tmp/err")" = 1 ]; }

missing() { echo "^hostwarden-cli: $1 needs the capture helper to hold CAP_NET_RAW, which it lacks; grant it with: sudo setcap cap_net_raw\+ep ${helper//./\\.}$"; }
for command in "scan" "scan --iface hw0 --save" "watch --cycles 1" "guard --seconds 1"; do
  # shellcheck disable=SC2086
  case_ "$command: exit 3" 3 "" "$(missing "${command%% *}")" -- as_user $command
  one_line "$command"
done
check "refused scans, watches and guards write nothing" [ -z "$(ls -A "$tmp/dir")" ]
# Bad command lines are usage errors first.
case_ "scan: an unknown interface is still a usage error" 2 "" "*" -- as_user scan --iface hw-none
case_ "watch: a count out of range is still a usage error" 2 "" "*" -- as_user watch --cycles 0
case_ "guard: a time out of range is still a usage error" 2 "" "*" -- as_user guard --seconds 0
# The rest works without the capability.
case_ "interfaces" 0 $'^\\*?[01]\thw0\thw0\thw0\t10\\.77\\.0\\.1\t' "" -- as_user interfaces
case_ "settings" 0 "^[A-Z_]+/[A-Z_0-9]+=" "" -- as_user settings
case_ "repair" 0 "^[a-z]+ [0-9]+$" "" -- as_user repair
case_ "nodes" 0 "" "" -- as_user nodes
case_ "--version" 0 "^hostwarden-cli [0-9]+\.[0-9]+\.[0-9]+$" "" -- as_user --version

exit $((failures > 0))
