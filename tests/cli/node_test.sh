#!/bin/bash
# hostwarden-cli node: what it sets is saved and shown by nodes, what it refuses leaves the
# profile alone. Then watch, in a network namespace of its own (root only; skipped otherwise,
# exit 77): the line on stderr when no node is watched, and the same local time with its offset
# in watch's and history's rows.
#   node_test.sh HOSTWARDEN_CLI
set -u
export LC_ALL=C.UTF-8 TZ=Asia/Tokyo
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

. "$(dirname "$0")/cases.sh"
tab=$'\t'
# The nodes line's fields: 6 dhcp, 7 watched, 9 memo, 11 the watch items.
field() { "$cli" --dir "$dir" nodes | cut -f"$1"; }
is() { [ "$1" = "$2" ] || { echo "  got \"$1\", not \"$2\""; false; }; }

dir=$tmp/p && profile "$dir" 10.77.0.7
rm "$dir/service.hwd"  # the default service list: 80 and 443 are on it, 9999 is not
before=$(sums "$dir")
case_ "no options: the node's line, as nodes prints it" 0 "^10\.77\.0\.7$tab" "" -- "$cli" --dir "$dir" node 10.77.0.7
check "no options: nothing written" [ "$before" = "$(sums "$dir")" ]
check "no options: the same line as nodes" is "$(cat "$tmp/out")" "$("$cli" --dir "$dir" nodes)"

case_ "set all four" 0 "^10\.77\.0\.7$tab" "" \
  -- "$cli" --dir "$dir" node 10.77.0.7 --watch on --items 80,443 --dhcp on --memo "サーバー室 A"
check "set all four: nodes shows them" is "$(field 6,7,9,11)" "1${tab}1${tab}サーバー室 A${tab}80:1,443:1"
check "set all four: saved with the service list it was checked against" [ -s "$dir/service.hwd" ]
case_ "--items sets exactly that list" 0 "*" "" -- "$cli" --dir "$dir" node 10.77.0.7 --items 443,22
check "--items sets exactly that list: nodes shows it" is "$(field 11)" "443:1,22:1"
case_ "off, and no port" 0 "*" "" -- "$cli" --dir "$dir" node 10.77.0.7 --watch off --dhcp off --items ""
check "off, and no port: nodes shows it, the memo kept" is "$(field 6,7,9,11)" "0${tab}0${tab}サーバー室 A$tab"
memo255="$(printf '表%.0s' $(seq 127))x"  # 127 double-byte characters and one byte
case_ "a memo of 255 bytes in code page 932" 0 "*" "" -- "$cli" --dir "$dir" node 10.77.0.7 --memo "$memo255"
check "a memo of 255 bytes: nodes shows it whole" is "$(field 9)" "$memo255"

usage='^usage: hostwarden-cli \[--dir DIR\] node ADDRESS \[--watch on\|off\] \[--items PORT,\.\.\.\] \[--dhcp on\|off\] \[--memo TEXT\]$'
before=$(sums "$dir")
while IFS='|' read -r name error args; do
  # shellcheck disable=SC2086
  case_ "refused: $name" 2 "" "$error" -- "$cli" --dir "$dir" node 10.77.0.7 $args
  check "refused: $name: the usage follows" grep -Eq "$usage" "$tmp/err"
done <<'EOF'
--watch yes|^hostwarden-cli node: --watch must be on or off \(not "yes"\)$|--watch yes
--dhcp 1|^hostwarden-cli node: --dhcp must be on or off \(not "1"\)$|--dhcp 1
--items 0|^hostwarden-cli node: --items wants ports 1-65535 separated by commas, not "0"$|--items 0
--items 65536|not "65536"$|--items 80,65536
--items by name|not "http"$|--items http
--items twice|^hostwarden-cli node: --items names port 80 twice$|--items 80,443,80
--items with an empty place|not ""$|--items 80,,443
--items ending in a comma|^hostwarden-cli node: --items ends in a comma$|--items 80,
--items not a service|^hostwarden-cli node: --items: port 9999 is no service of the profile's service list|--items 80,9999
an unknown option|^hostwarden-cli node: unknown option --name$|--name x
a stray argument|^hostwarden-cli node: unexpected argument "again"$|--watch on again
EOF
case_ "refused: --memo of 256 bytes" 2 "" "^hostwarden-cli node: --memo is 256 bytes in code page 932; at most 255 fit$" \
  -- "$cli" --dir "$dir" node 10.77.0.7 --memo "${memo255}y"
case_ "refused: --memo of 128 double-byte characters" 2 "" "^hostwarden-cli node: --memo is 256 bytes" \
  -- "$cli" --dir "$dir" node 10.77.0.7 --memo "$(printf '表%.0s' $(seq 128))"
case_ "refused: --memo code page 932 cannot hold" 2 "" '^hostwarden-cli node: --memo holds "😀", which code page 932 cannot hold$' \
  -- "$cli" --dir "$dir" node 10.77.0.7 --memo "a😀"
case_ "refused: no address" 2 "" "^hostwarden-cli node: missing ADDRESS$" -- "$cli" --dir "$dir" node --watch on
case_ "an address not in the profile" 3 "" "^hostwarden-cli node: the profile has no node at 10\.77\.0\.99$" \
  -- "$cli" --dir "$dir" node 10.77.0.99 --watch on
check "refused edits leave the profile alone" [ "$before" = "$(sums "$dir")" ]
case_ "--help lists node" 0 "^  node ADDRESS \[--watch on\|off\] \[--items PORT,\.\.\.\] \[--dhcp on\|off\] \[--memo TEXT\]$" "" \
  -- "$cli" --help

if [ "$(id -u)" != 0 ] || ! unshare -n true 2>/dev/null; then
  echo "SKIP watch cases: they need root and network namespaces"
  [ "$failures" = 0 ] && exit 77
  exit 1
fi
# watch in a namespace of its own where 10.77.0.7 is held by nobody, so a watched node there
# goes down within two cycles; a run that hangs ends after two minutes.
in_lab() {
  unshare -n sh -c 'ip link add hw0 type veth peer name hw1 && ip addr add 10.77.0.1/24 dev hw0 &&
                    ip link set hw1 up && ip link set hw0 up && exec "$@"' sh timeout 120 "$cli" "$@"
}
time='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\+09:00'
idle=$tmp/idle && profile "$idle" 10.77.0.8
for format in tsv json; do
  mkdir "$tmp/$format" && cp "$dir"/*.hwd "$tmp/$format/"
  "$cli" --dir "$tmp/$format" node 10.77.0.7 --watch on >/dev/null
  in_lab --dir "$tmp/$format" watch --iface hw0 --cycles 2 --format "$format" >"$tmp/$format.out" 2>"$tmp/$format.err" &
done
case_ "watch with no node watched says so" 0 "" \
  "^hostwarden-cli watch: no node of the profile is watched; mark one with: hostwarden-cli node ADDRESS --watch on \[--items PORT,\.\.\.\]$" \
  -- in_lab --dir "$idle" watch --iface hw0 --cycles 1
wait
check "watch with a node watched says nothing of it" not grep -q "no node" "$tmp/tsv.err"
check "watch tsv: the local time with its offset, then the row as before" grep -Eq "^$time${tab}down${tab}10\.77\.0\.7$tab$" "$tmp/tsv.out"
check "watch json: the same time" grep -Eq "\"time\": \"$time\", \"event\": \"down\"" "$tmp/json.out"
dir=$tmp/tsv
case_ "history tsv: the same time" 0 "^$time${tab}down${tab}10\.77\.0\.7$tab$tab$" "" -- "$cli" --dir "$dir" history
case_ "history csv: the same time" 0 "^$time,down,10\.77\.0\.7,," "" -- "$cli" --dir "$dir" history --format csv
case_ "history json: the same time" 0 "\"time\": \"$time\", \"event\": \"down\"" "" -- "$cli" --dir "$dir" history --format json

exit $((failures > 0))
