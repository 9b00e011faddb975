#!/bin/bash
# Runs hostwarden-cli's profile commands on a profile written byte by byte here.
set -u
export LC_ALL=C
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

b() { for x in "$@"; do printf "\\x$(printf %02x "$x")"; done; }
i32() { b $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
int() { b "$1"; i32 4; i32 "$2"; }       # tag, int32 value
flag() { b "$1"; i32 1; b "$2"; }         # tag, uint8 value
int64() { b "$1"; i32 8; i32 $(($2 & 0xFFFFFFFF)); i32 $(($2 >> 32)); }  # tag, int64 value
text() { b "$1"; i32 $((${#2} + 1)); printf '%s' "$2"; b 0; }

expect() {  # name, expected text, actual text
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"; diff <(printf '%s\n' "$2") <(printf '%s\n' "$3"); failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

memo=$(printf '\x8c\x6f\x97\x9d\x95\x94\x82\xcc\x95\xa1\x8d\x87\x8b\x40')  # 経理部の複合機 in code page 932
{
  i32 3
  i32 13; int 1 5; text 2 10.77.0.7; text 3 00:1B:21:0A:0B:0C; text 4 MFP-2F; text 5 OFFICE
  text 6 "$memo"; text 7 'xdg-open http://%IP/'; flag 8 1; flag 9 1; flag 11 0; flag 12 0
  b 13; i32 6; b 1 3 2 0 139 35                              # 515 on, 9099 off
  text 10 'an unknown tag'
  i32 2; text 2 10.77.0.8; text 5 ''
  i32 12; text 2 10.77.0.9                                   # cut short
} > "$dir/node.hwd"
{
  i32 2
  i32 3; int 255 1; text 128 10.77.0.0; text 129 255.255.255.0
  i32 3; int 255 2; text 128 10.77.0.0; text 129 255.255.0.0  # same network: not kept
} > "$dir/ipseg.hwd"
printf '\x01\x00\x00\x00\x04\x00\x00\x00\x90\x04\x00\x00\x00\x07\x00\x00\x00\x91\x01\x00\x00\x00\x01\x92\x05\x00\x00\x00echo\x00\x93\x05\x00\x00\x00Echo\x00' > "$dir/service.hwd"

tab=$'\t'
expect nodes "10.77.0.7${tab}00:1B:21:0A:0B:0C${tab}MFP-2F${tab}OFFICE${tab}5${tab}1${tab}1${tab}0${tab}経理部の複合機${tab}xdg-open http://%IP/${tab}515:1,9099:0${tab}Intel Corporate${tab}${tab}
10.77.0.8${tab}${tab}${tab}${tab}0${tab}0${tab}0${tab}1${tab}${tab}xfreerdp /v:%IP${tab}${tab}${tab}${tab}" "$("$cli" --dir "$dir" nodes)"
expect segments "10.77.0.0${tab}255.255.255.0" "$("$cli" --dir "$dir" segments)"
expect services "7${tab}1${tab}echo${tab}Echo" "$("$cli" --dir "$dir" services)"

expect repair "nodes 2
segments 1
services 1" "$("$cli" --dir "$dir" repair 2>"$dir/stderr")"
expect "repair names the damaged file" 1 "$(grep -c 'node.hwd was cut short' "$dir/stderr")"
expect "repaired nodes load whole" "nodes 2
segments 1
services 1" "$("$cli" --dir "$dir" repair 2>&1)"

# Stored texts come out as stored, with their escapes; a rewrite leaves the file as it was.
texts="$dir/texts"
mkdir "$texts"
memo=$(printf '2F\tprinter\r\nrack 4 \\ left')
command=$(printf 'ssh %%IP\nexit')
name=$(printf 'PC\033[2J')                                # an escape sequence is masked
{
  i32 1
  i32 15; int 1 0; text 2 10.77.0.5; text 3 02:48:57:4C:00:05; text 4 "$name"; text 5 ''
  text 6 "$memo"; text 7 "$command"; flag 8 0; flag 9 0; flag 11 1; flag 12 0; b 13; i32 0
  text 14 nas-2f.local; int64 15 1700000000; text 16 'fe80::5 fd77::5'
} > "$texts/node.hwd"
cp "$texts/node.hwd" "$dir/texts.node.hwd"
expect "nodes escapes stored texts" "10.77.0.5${tab}02:48:57:4C:00:05${tab}PC?[2J${tab}${tab}0${tab}0${tab}0${tab}1${tab}2F\\tprinter\\r\\nrack 4 \\\\ left${tab}ssh %IP\\nexit${tab}${tab}ランダムMAC${tab}nas-2f.local${tab}fe80::5 fd77::5" \
  "$("$cli" --dir "$texts" nodes)"
expect "nodes as json keep stored texts" "$memo|ランダムMAC|PC?[2J|nas-2f.local" "$("$cli" --dir "$texts" nodes --format json |
  python3 -c 'import json,sys; n=json.load(sys.stdin)[0]; print(n["memo"]+"|"+n["vendor"]+"|"+n["name"]+"|"+n["hostName"], end="")')"
expect "nodes show the stored last reply time" "2023-11-14T22:13:20+00:00" "$("$cli" --dir "$texts" nodes --format json |
  python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["lastReply"], end="")')"
expect "nodes as json list the IPv6 addresses" '["fe80::5", "fd77::5"]' "$("$cli" --dir "$texts" nodes --format json |
  python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)[0]["ipv6"]), end="")')"
expect "nodes as csv end in the IPv6 addresses" "ipv6|fe80::5 fd77::5" "$("$cli" --dir "$texts" nodes --format csv |
  python3 -c 'import csv,sys; r=list(csv.reader(sys.stdin)); print(r[0][-1]+"|"+r[1][-1], end="")')"
expect "nodes as csv keep stored texts" "$memo" "$("$cli" --dir "$texts" nodes --format csv |
  python3 -c 'import csv,sys; print(list(csv.DictReader(sys.stdin))[0]["memo"], end="")')"
"$cli" --dir "$texts" repair >/dev/null 2>&1
expect "rewritten texts are byte-identical" 0 "$(cmp -s "$texts/node.hwd" "$dir/texts.node.hwd"; echo $?)"

# MACs written by a script, in lower case or with dashes, are listed and repaired canonical.
macs="$dir/macs"
mkdir "$macs"
{
  i32 2
  i32 2; text 2 10.77.0.5; text 3 02:48:57:4c:00:0a
  i32 2; text 2 10.77.0.6; text 3 02-48-57-4c-00-0b
} > "$macs/node.hwd"
expect "nodes lists MACs canonical" "02:48:57:4C:00:0A
02:48:57:4C:00:0B" "$("$cli" --dir "$macs" nodes | cut -f2)"
"$cli" --dir "$macs" repair >/dev/null 2>&1
expect "repair writes MACs canonical" "02:48:57:4C:00:0A
02:48:57:4C:00:0B" "$(strings -n 17 "$macs/node.hwd")"

rm "$dir/ipseg.hwd" && mkdir "$dir/ipseg.hwd"    # a folder where the file must go
"$cli" --dir "$dir" repair >/dev/null 2>"$dir/stderr"
code=$?
expect "failed write exits non-zero" 1 "$((code != 0))"
expect "failed write names the file" 1 "$(grep -c 'could not be written: .*ipseg.hwd' "$dir/stderr")"

exit $((failures > 0))
