#!/bin/bash
# hostwarden-cli history: selection by node and date, the three formats, refused options, a
# missing and a damaged database.
set -u
export LC_ALL=C.UTF-8 TZ=UTC
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# case NAME EXIT STDOUT STDERR -- COMMAND...: STDOUT is the exact expected output ("*" any),
# STDERR an extended regular expression ("" means empty).
case_() {
  local name=$1 code=$2 out=$3 err=$4; shift 5
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$? bad=""
  [ "$got" = "$code" ] || bad="exit $got, not $code"
  [ "$out" = "*" ] || [ "$(cat "$tmp/out")" = "$out" ] || bad="$bad; stdout differs"
  if [ "$err" = "" ]; then [ -s "$tmp/err" ] && bad="$bad; stderr not empty"
  else grep -Eq -- "$err" "$tmp/err" || bad="$bad; stderr lacks /$err/"
  fi
  if [ -n "$bad" ]; then
    echo "FAIL $name: ${bad#; }"; sed 's/^/  out| /' "$tmp/out"; sed 's/^/  err| /' "$tmp/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

dir=$tmp/d && mkdir "$dir"
case_ "no history yet: nothing, and no file made" 0 "" "" -- "$cli" --dir "$dir" history
[ -e "$dir/history.db" ] && { echo "FAIL reading made history.db"; failures=$((failures + 1)); }

# Rows as the program writes them; times 2026-03-01 10:00, 2026-03-02 11:00 and 12:00 UTC.
python3 - "$dir/history.db" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("CREATE TABLE events (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, kind TEXT NOT NULL, "
          "address TEXT NOT NULL, mac TEXT NOT NULL, detail TEXT NOT NULL)")
c.executemany("INSERT INTO events (time, kind, address, mac, detail) VALUES (?,?,?,?,?)", [
    (1772359200000, "down", "10.77.0.5", "02:48:57:4C:00:05", ""),
    (1772452800000, "service-stopped", "10.77.0.6", "02:48:57:4C:00:06", "80"),
    (1772449200000, "up", "10.77.0.5", "02:48:57:4C:00:05", ""),
    (1772456400000, "scan-finished", "", "", "2"),
])
c.commit()
PY
t1=2026-03-01T10:00:00+00:00 t2=2026-03-02T11:00:00+00:00 t3=2026-03-02T12:00:00+00:00 t4=2026-03-02T13:00:00+00:00
tab=$'\t'
case_ "everything, oldest first" 0 "$t1${tab}down${tab}10.77.0.5${tab}02:48:57:4C:00:05$tab
$t2${tab}up${tab}10.77.0.5${tab}02:48:57:4C:00:05$tab
$t3${tab}service-stopped${tab}10.77.0.6${tab}02:48:57:4C:00:06${tab}80
$t4${tab}scan-finished$tab$tab${tab}2" "" -- "$cli" --dir "$dir" history
case_ "--node MAC in lower case, one-digit bytes" 0 "$t1${tab}down${tab}10.77.0.5${tab}02:48:57:4C:00:05$tab
$t2${tab}up${tab}10.77.0.5${tab}02:48:57:4C:00:05$tab" "" -- "$cli" --dir "$dir" history --node 2:48:57:4c:0:5
case_ "--node MAC with dashes" 0 "$t1${tab}down${tab}10.77.0.5${tab}02:48:57:4C:00:05$tab
$t2${tab}up${tab}10.77.0.5${tab}02:48:57:4C:00:05$tab" "" -- "$cli" --dir "$dir" history --node 02-48-57-4c-00-05
case_ "--node IP" 0 "$t3${tab}service-stopped${tab}10.77.0.6${tab}02:48:57:4C:00:06${tab}80" "" \
  -- "$cli" --dir "$dir" history --node 10.77.0.6
case_ "--since a day, from its midnight" 0 "$t2${tab}up${tab}10.77.0.5${tab}02:48:57:4C:00:05$tab" "" \
  -- "$cli" --dir "$dir" history --since 2026-03-02 --node 10.77.0.5
case_ "--format csv" 0 "time,event,ip,mac,detail"$'\r'"
$t3,service-stopped,10.77.0.6,02:48:57:4C:00:06,80"$'\r' "" -- "$cli" --dir "$dir" history --node 10.77.0.6 --format csv
case_ "--format json" 0 '*' "" -- "$cli" --dir "$dir" history --format json
python3 -c 'import json,sys; rows=json.load(open(sys.argv[1])); assert [r["event"] for r in rows]==["down","up","service-stopped","scan-finished"], rows; assert rows[2]["detail"]=="80"' "$tmp/out" \
  && echo "ok   json rows" || { echo "FAIL json rows"; failures=$((failures + 1)); }

case_ "--node neither IP nor MAC" 2 "" "^hostwarden-cli history: --node wants an IPv4 address .* not \"10\.77\.0\.256\"$" \
  -- "$cli" --dir "$dir" history --node 10.77.0.256
case_ "--since not a date" 2 "" "^hostwarden-cli history: --since wants a date YYYY-MM-DD, not \"2026-02-30\"$" \
  -- "$cli" --dir "$dir" history --since 2026-02-30
case_ "--format unknown" 2 "" "--format must be tsv, csv or json" -- "$cli" --dir "$dir" history --format xml
case_ "stray argument" 2 "" "history: unexpected argument|usage: hostwarden-cli \[--dir DIR\] history" \
  -- "$cli" --dir "$dir" history now

# A directory that can be read but not written (as uid 65534 when run as root, whom no mode
# stops): the rows as the file holds them, a word that they may lag a writer, no file made.
chmod 755 "$tmp"
reader=()
skipped=""
if [ "$(id -u)" = 0 ]; then
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    reader=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  else
    skipped="setpriv cannot run a command as uid 65534"
  fi
fi
if [ -z "$skipped" ]; then
  ro=$tmp/ro && mkdir "$ro" && cp "$dir/history.db" "$ro/"
  cp "$cli" "$tmp/hostwarden-cli"
  python3 -c 'import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute("PRAGMA journal_mode=WAL")' "$ro/history.db"
  [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$ro"
  chmod 600 "$ro/history.db" && chmod 555 "$ro"
  case_ "a read-only directory: the rows as they lie" 0 "$t3${tab}service-stopped${tab}10.77.0.6${tab}02:48:57:4C:00:06${tab}80" \
    "^hostwarden-cli: history: $ro/ cannot be written, so the history is read as the file holds it; it may lag a watch or scan still writing it$" \
    -- "${reader[@]}" "$tmp/hostwarden-cli" --dir "$ro" history --node 10.77.0.6
  [ "$(ls -A "$ro")" = history.db ] && echo "ok   a read-only directory: no file made" \
    || { echo "FAIL a read-only directory: files made: $(ls -A "$ro")"; failures=$((failures + 1)); }
  chmod 755 "$ro"
fi

bad=$tmp/bad && mkdir "$bad" && head -c 4096 /dev/zero | tr '\0' 'x' > "$bad/history.db"
case_ "a damaged database" 1 "" "^hostwarden-cli: the history could not be read: $bad/history\.db: file is not a database$" \
  -- "$cli" --dir "$bad" history
if [ -n "$skipped" ]; then
  echo "SKIP read-only case: $skipped"
  [ "$failures" = 0 ] && exit 77
fi
exit $((failures > 0))
