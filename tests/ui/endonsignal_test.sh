#!/bin/bash
# The desktop program ends on SIGTERM, SIGINT or SIGHUP as a confirmed exit would: the profile and
# the settings are written, and no box waits for an answer that nobody will give (the capture
# notice may be open when the signal comes). A damaged profile is left as it was.
set -u
export LANGUAGE=ja  # the message asserted is the Japanese one
program=$1
tmp=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# Runs a copy of the program in dir (so that its files lie there) until it has caught the
# signals, then sends sig; prints its exit code, or "hung" after 20 s.
run_and_signal() {
  local dir=$1 sig=$2
  cp "$program" "$dir/hostwarden"
  HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_RUNTIME_DIR=$dir/run \
    QT_QPA_PLATFORM=offscreen "$dir/hostwarden" >"$dir/out" 2>"$dir/err" &
  pid=$!
  local bit=$(( 1 << ($(kill -l "$sig") - 1) ))
  for _ in $(seq 200); do
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$caught" ] && (( 0x$caught & bit )) && break
    sleep 0.1
  done
  sleep 1  # the window is built and the loop runs (a signal before that waits too)
  kill -s "$sig" "$pid"
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then echo hung; return; fi
  wait "$pid"
  echo $?
  pid=""
}

for sig in TERM INT HUP; do
  dir=$tmp/$sig && mkdir -p "$dir/run" && chmod 700 "$dir/run"
  code=$(run_and_signal "$dir" "$sig")
  [ "$code" = 0 ] || { fail "SIG$sig: exit $code, not 0"; sed 's/^/  err| /' "$dir/err"; }
  for f in node.hwd ipseg.hwd service.hwd hostwarden.ini; do
    [ -s "$dir/$f" ] || fail "SIG$sig: $f was not written"
  done
  [ "$failures" = 0 ] && echo "ok   SIG$sig ends the program with its profile and settings written"
done

# A node file that does not read whole is not written over on a signal.
dir=$tmp/damaged && mkdir -p "$dir/run" && chmod 700 "$dir/run"
printf 'garbage that is no node file\r\n' >"$dir/node.hwd"
before=$(sha256sum <"$dir/node.hwd")
code=$(run_and_signal "$dir" TERM)
[ "$code" = 0 ] || fail "damaged: exit $code, not 0"
[ "$before" = "$(sha256sum <"$dir/node.hwd")" ] || fail "damaged: the node file was written over"
grep -q "プロファイルを保存せずに終了します" "$dir/err" || fail "damaged: stderr does not say the profile was not saved"
[ "$failures" = 0 ] && echo "ok   a damaged profile is left as it was, and stderr says so"
exit $((failures > 0))
