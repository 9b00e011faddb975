#!/bin/bash
# hostwarden-cli in English and in Japanese: a scan of the same lab hosts, the profile's nodes
# and the history, run once with the system locale C.UTF-8 and once with Japanese as the first
# UI language. Messages on stderr follow the language (and the settings' [Window] LANGUAGE over
# the locale); stdout is the same bytes in both once the times are masked. Needs root (exit 77).
#   language_lab_test.sh HOSTWARDEN_CLI LAB_SCRIPT
set -u
export LC_ALL=C.UTF-8 TZ=UTC
unset LANGUAGE LANG LC_MESSAGES
cli=$1 lab=$2
[ "$(id -u)" = 0 ] && ip netns list >/dev/null 2>&1 || { echo "SKIP: needs root and network namespaces"; exit 77; }
name=$(tr -cd 'a-z0-9' <<<"${HW_LAB_TAG:-}")lang
labc() { "$lab" --name "$name" "$@"; }
work=$(mktemp -d)
trap 'labc down 2>/dev/null; rm -rf "$work"' EXIT
failures=0
check() {  # name, condition...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); return 1; fi
}
japanese() { grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}\x{FF61}-\x{FF9F}]' "$1"; }
# Times and durations differ between two runs; nothing else may.
masked() { sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}([T ][0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?([+-][0-9]{2}:?[0-9]{2}|Z)?)?/TIME/g' "$1"; }
same() { cmp -s <(masked "$1") <(masked "$2") || { diff <(masked "$1") <(masked "$2") | head -20; false; }; }

labc up --hosts 3 --netbios 2 --segment 10.77.0.0/28 >"$work/lab.log" 2>&1 || { cat "$work/lab.log"; echo "FAIL lab up"; exit 1; }
ns=hw-$name-scan
memo_ip=$(labc status | awk -F'\t' '$1 == 1 {print $3}')

for language in en ja; do
  dir=$work/$language && mkdir "$dir"
  env=() && [ "$language" = ja ] && env=(LANGUAGE=ja)
  ip netns exec "$ns" env "${env[@]}" timeout 120 "$cli" --dir "$dir" scan --iface scan0 --save --format json \
    >"$work/$language.scan" 2>"$work/$language.scan.err"
  check "$language: the scan exits 0" [ $? = 0 ] || cat "$work/$language.scan.err"
  env "${env[@]}" "$cli" --dir "$dir" node "$memo_ip" --memo "2F サーバー室" --watch on >/dev/null 2>&1
  env "${env[@]}" "$cli" --dir "$dir" nodes >"$work/$language.nodes" 2>"$work/$language.nodes.err"
  env "${env[@]}" "$cli" --dir "$dir" history --format csv >"$work/$language.history" 2>"$work/$language.history.err"
done

check "the scan found the three hosts" [ "$(grep -o '"ip"' "$work/en.scan" | wc -l)" -ge 3 ]
check "scan --format json: the same in both languages" same "$work/en.scan" "$work/ja.scan"
check "nodes: the same in both languages, the memo as stored" same "$work/en.nodes" "$work/ja.nodes"
check "nodes: the memo is there" grep -q "2F サーバー室" "$work/en.nodes"
check "history --format csv: the same in both languages" same "$work/en.history" "$work/ja.history"
check "history: the scan is in it" grep -q scan-finished "$work/en.history"
check "C.UTF-8: the scan's messages are English" bash -c "[ -s '$work/en.scan.err' ] && ! grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}\x{FF61}-\x{FF9F}]' '$work/en.scan.err'" \
  || cat "$work/en.scan.err"
check "Japanese first: the scan's messages are Japanese" japanese "$work/ja.scan.err" || cat "$work/ja.scan.err"

# The settings' choice goes over the locale, either way.
printf '[Window]\nLANGUAGE=ja\n' >>"$work/en/hostwarden.ini"
printf '[Window]\nLANGUAGE=en\n' >>"$work/ja/hostwarden.ini"
ip netns exec "$ns" timeout 120 "$cli" --dir "$work/en" scan --iface scan0 >/dev/null 2>"$work/en.chosen.err"
ip netns exec "$ns" env LANGUAGE=ja timeout 120 "$cli" --dir "$work/ja" scan --iface scan0 >/dev/null 2>"$work/ja.chosen.err"
check "LANGUAGE=ja in the settings under C.UTF-8: Japanese" japanese "$work/en.chosen.err" || cat "$work/en.chosen.err"
check "LANGUAGE=en in the settings under a Japanese locale: English" bash -c "! grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]' '$work/ja.chosen.err'" \
  || cat "$work/ja.chosen.err"

[ "$failures" = 0 ] && echo "all passed" || { echo "$failures failed"; exit 1; }
