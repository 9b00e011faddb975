#!/bin/bash
# hostwarden-cli's command lines and data directories: each case's exit code and messages.
# Read-only cases run the program as an unprivileged user when run as root (root ignores
# permission bits); where that cannot be done they are skipped and the test says so (exit 77).
set -u
export LC_ALL=C.UTF-8
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
cd "$tmp" || exit 1
failures=0
skipped=""

. "$(dirname "$0")/cases.sh"

rw=$tmp/rw && profile "$rw" 10.77.0.7
tab=$'\t'

# Usage: refused before anything is read or written.
case_ "no command" 2 "" "no command given" -- "$cli"
case_ "unknown command" 2 "" 'unknown command "frobnicate"' -- "$cli" --dir "$rw" frobnicate
case_ "unknown option before the command" 2 "" "unknown option --bogus" -- "$cli" --bogus nodes
case_ "--dir without its value" 2 "" "--dir needs a value \(DIR\)" -- "$cli" --dir
case_ "--dir after the command" 2 "" "nodes: unknown option --dir" -- "$cli" nodes --dir "$rw"
case_ "scan: unknown option" 2 "" "^usage: hostwarden-cli \[--dir DIR\] scan \[--iface NAME\] \[--save\] \[--format tsv\|csv\|json\]$" \
  -- "$cli" --dir "$rw" scan --bogus
case_ "scan: --iface without its value" 2 "" "scan: --iface needs a value \(NAME\)" -- "$cli" --dir "$rw" scan --iface
case_ "scan: --save with a value" 2 "" "scan: --save takes no value" -- "$cli" --dir "$rw" scan --save=yes
case_ "scan: an interface that does not exist" 2 "" '^hostwarden-cli: no interface named "hw-no-such"; the interfaces are: ' \
  -- "$cli" --dir "$rw" scan --iface hw-no-such
case_ "scan: stray argument after its options" 2 "" 'scan: unexpected argument "now"' -- "$cli" --dir "$rw" scan --save now
before=$(sums "$rw")
for command in settings interfaces nodes segments services repair; do
  case_ "$command: stray argument" 2 "" "^usage: hostwarden-cli \[--dir DIR\] $command( \[--format tsv\|csv\|json\])?$" -- "$cli" --dir "$rw" "$command" extra
  case_ "$command: unknown option" 2 "" "$command: unknown option --all" -- "$cli" --dir "$rw" "$command" --all
done
guard_usage='^usage: hostwarden-cli \[--dir DIR\] guard \[--iface NAME\] \[--seconds N\] \[--format tsv\|csv\|json\] \[--save\]$'
case_ "guard: unknown option" 2 "" "$guard_usage" -- "$cli" --dir "$rw" guard --cycles 3
check "guard: unknown option is named" grep -q "^hostwarden-cli guard: unknown option --cycles$" "$tmp/err"
for seconds in 0 86401 -1 1.5 ten ""; do
  case_ "guard: --seconds \"$seconds\"" 2 "" "^hostwarden-cli guard: --seconds must be a whole number from 1 to 86400 \(not \"$seconds\"\)$" \
    -- "$cli" --dir "$rw" guard --seconds "$seconds"
  check "guard: --seconds \"$seconds\" is followed by the usage" grep -Eq "$guard_usage" "$tmp/err"
done
case_ "guard: --seconds without its value" 2 "" "guard: --seconds needs a value \(N\)" -- "$cli" --dir "$rw" guard --seconds
check "refused commands leave the profile alone" [ "$before" = "$(sums "$rw")" ]
case_ "--help" 0 "^  scan \[--iface NAME\] \[--save\] \[--format tsv\|csv\|json\]$" "" -- "$cli" --help
case_ "a command's --help" 0 "^usage: hostwarden-cli \[--dir DIR\] repair$" "" -- "$cli" repair --help
case_ "--help lists guard" 0 "^  guard \[--iface NAME\] \[--seconds N\] \[--format tsv\|csv\|json\] \[--save\]$" "" -- "$cli" --help

# A missing --dir is an error, never a reason to look elsewhere.
case_ "missing --dir: nodes" 2 "" "^hostwarden-cli: --dir \"$tmp/absent\": No such file or directory$" -- "$cli" --dir "$tmp/absent" nodes
case_ "missing --dir: repair" 2 "" "No such file or directory" -- "$cli" --dir "$tmp/absent" repair
check "missing --dir is not created" [ ! -e "$tmp/absent" ]
case_ "--dir naming a file" 2 "" "--dir \"$rw/node.hwd\": Not a directory" -- "$cli" --dir "$rw/node.hwd" nodes

# A writable --dir is read and written.
case_ "writable --dir: nodes" 0 "^10\.77\.0\.7$tab" "" -- "$cli" --dir "$rw" nodes
case_ "writable --dir: repair" 0 "^nodes 1$" "" -- "$cli" --dir "$rw" repair
case_ "writable --dir with a trailing slash: no note of another directory" 0 "^10\.77\.0\.7$tab" "" -- "$cli" --dir "$rw/" nodes

# Table shapes: tsv stays the default; csv and json carry a header or keys.
case_ "nodes --format csv" 0 "^ip,mac,vendor,name,workgroup,type,dhcp,watched,state,lastReply,memo,items,hostName,ipv6.$" "" \
  -- "$cli" --dir "$rw" nodes --format csv
case_ "nodes --format json" 0 '"ip": "10\.77\.0\.7"' "" -- "$cli" --dir "$rw" nodes --format=json
check "nodes --format json parses" python3 -c 'import json,sys; r=json.load(sys.stdin); assert r[0]["ip"]=="10.77.0.7" and r[0]["dhcp"] is False' <"$tmp/out"
case_ "services --format csv" 0 '^port,enabled,name,description.$' "" -- "$cli" --dir "$rw" services --format csv
case_ "segments --format json with none" 0 '^\[\]$' "" -- "$cli" --dir "$rw" segments --format json
for command in nodes segments services scan watch guard; do
  case_ "$command: unknown format" 2 "" "^hostwarden-cli $command: --format must be tsv, csv or json \(not \"xml\"\)$" \
    -- "$cli" --dir "$rw" "$command" --format xml
done

# Operations that fail say so, each in a network namespace of its own where nothing can leave
# the machine: 10.77.0.99 on its segment is held by nobody, and no resolver can be reached
# there for the reserved .invalid names.
netns_skipped=""
if unshare -n true 2>/dev/null; then
  in_netns() {
    unshare -n sh -c 'ip link set lo up && ip link add hw0 type veth peer name hw1 &&
                      ip addr add 10.77.0.1/24 dev hw0 && ip link set hw0 up && ip link set hw1 up &&
                      exec "$@"' sh "$@"
  }
  svc=$tmp/svc && profile "$svc" 10.77.0.7
  { i32 1; i32 2; b 144; i32 4; i32 7; b 145; i32 1; b 1; } > "$svc/service.hwd"  # port 7, enabled
  case_ "ping: an address that answers" 0 "4 packets transmitted, 4 received" "" \
    -- in_netns "$cli" --dir "$rw" ping 10.77.0.1
  case_ "ping: no reply" 4 "100% packet loss" "^hostwarden-cli: ping: no reply from 10\.77\.0\.99$" \
    -- in_netns "$cli" --dir "$rw" ping 10.77.0.99
  case_ "ping: a name that does not resolve" 4 "hw-nosuch\.invalid" "^hostwarden-cli: ping: ping ended with exit status 2" \
    -- in_netns "$cli" --dir "$rw" ping hw-nosuch.invalid
  case_ "portscan: a name that does not resolve" 4 "" "^hostwarden-cli: portscan: the name does not resolve: hw-nosuch\.invalid: .+" \
    -- in_netns "$cli" --dir "$svc" portscan hw-nosuch.invalid
  case_ "wake: an interface that does not exist" 2 "" '^hostwarden-cli: no interface named "hw-no-such"; the interfaces are: ' \
    -- in_netns "$cli" --dir "$rw" wake --iface hw-no-such 02:00:00:00:00:01
  # A PSCAN_MAXTHREADS far above the settings sheet's 60 is used, with a worker per service at
  # most: the scan stays within 4 GiB of address space (not under a sanitizer, which needs more).
  printf '[COMM]\nPSCAN_MAXTHREADS=2147483647\n' > "$svc/hostwarden.ini"
  limit='ulimit -v 4194304;'
  ldd "$cli" | grep -Eq 'lib[at]san' && limit=''
  case_ "portscan: PSCAN_MAXTHREADS=2147483647" 0 "" "" \
    -- in_netns sh -c "$limit"' exec "$@"' sh "$cli" --dir "$svc" portscan 10.77.0.1
else
  netns_skipped="unshare -n cannot make a network namespace"
fi

# Read-only cases: a reader who may read the directories but not write them.
reader=()
if [ "$(id -u)" = 0 ]; then
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    reader=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  else
    skipped="setpriv cannot run a command as uid 65534"
  fi
fi
inst=$tmp/inst && profile "$inst" 10.77.0.7
printf '[COMM]\nARP_DELAY=77\n' > "$inst/hostwarden.ini"
cp "$cli" "$inst/hostwarden-cli"
ro=$tmp/ro && profile "$ro" 10.77.0.7
export XDG_DATA_HOME=$tmp/xdg
mkdir -p "$XDG_DATA_HOME"
if [ "$(id -u)" = 0 ]; then
  chown 65534:65534 "$XDG_DATA_HOME"
else
  chmod 555 "$inst" "$ro"
fi
if [ -z "$skipped" ] && "${reader[@]}" touch "$ro/probe" 2>/dev/null; then
  rm -f "$ro/probe"
  skipped="the reader can write $ro"
fi

if [ -z "$skipped" ]; then
  as_reader() { "${reader[@]}" "$inst/hostwarden-cli" "$@"; }
  before=$(sums "$ro")
  case_ "read-only --dir: nodes" 0 "^10\.77\.0\.7$tab" "" -- as_reader --dir "$ro" nodes
  case_ "read-only --dir: repair" 1 "" "^hostwarden-cli: the profile could not be written: $ro/node\.hwd: .+" \
    -- as_reader --dir "$ro" repair
  check "read-only --dir: repair names every file" [ "$(grep -c '^hostwarden-cli: the profile could not be written' "$tmp/err")" = 3 ]
  check "read-only --dir: the files are unchanged" [ "$before" = "$(sums "$ro")" ]
  check "read-only --dir: nothing goes to the per-user directory" [ ! -e "$XDG_DATA_HOME/hostwarden" ]

  locked=$tmp/locked && profile "$locked" 10.77.0.8
  chmod 755 "$locked" && chmod 000 "$locked/node.hwd"
  case_ "unreadable profile file" 1 "" "^hostwarden-cli: the profile could not be read: $locked/node\.hwd: Permission denied$" \
    -- as_reader --dir "$locked" nodes
  chmod 700 "$locked"
  case_ "unreadable --dir" 2 "" "^hostwarden-cli: --dir \"$locked\": Permission denied$" -- as_reader --dir "$locked" nodes

  # Without --dir: the program's directory cannot be written, so the per-user one is used,
  # the files found beside the program are read, and the log says so (in Japanese first).
  export LANGUAGE=ja
  data=$XDG_DATA_HOME/hostwarden/
  case_ "installed copy: nodes read beside it" 0 "^10\.77\.0\.7$tab" "^データファイルの保存先: $data$" -- as_reader nodes
  check "installed copy: the log names the profile read" grep -q "^  プロファイルは $inst/ から読み込みました$" "$tmp/err"
  case_ "installed copy: settings read beside it" 0 "^COMM/ARP_DELAY=77$" "^  設定は $inst/hostwarden.ini から読み込みました$" -- as_reader settings
  before=$(sums "$inst")
  case_ "installed copy: repair writes per user" 0 "^nodes 1$" "*" -- as_reader repair
  check "installed copy: the profile is now per user" [ -s "$data/node.hwd" ]
  check "installed copy: the files beside it are unchanged" [ "$before" = "$(sums "$inst")" ]
  profile "$inst" 10.77.0.9  # an update of the shipped profile no longer hides the user's own
  case_ "installed copy: the per-user profile is read once it exists" 0 "^10\.77\.0\.7$tab" "*" -- as_reader nodes
  check "installed copy: the log no longer names a profile beside it" not grep -q "プロファイルは" "$tmp/err"
fi

[ -n "$netns_skipped" ] && echo "SKIP operation cases: $netns_skipped"
[ -n "$skipped" ] && echo "SKIP read-only cases: $skipped"
[ -n "$skipped$netns_skipped" ] && [ "$failures" = 0 ] && exit 77
exit $((failures > 0))
