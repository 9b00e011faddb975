#!/usr/bin/env bash
# The lab refuses a segment that one of this machine's own addresses lies in, and accepts the
# default one.
set -u
lab="$(dirname "$0")/lab"
[ "$(id -u)" -eq 0 ] || { echo "needs root; skipped"; exit 0; }
own=$(ip -4 -o addr show | awk '{print $4; exit}')  # 127.0.0.1/8 at least
if "$lab" --name segchk up --hosts 1 --segment "$own" 2>/dev/null; then
  "$lab" --name segchk down
  echo "FAIL: accepted $own"
  exit 1
fi
[ ! -e /run/netns/hw-segchk-br ] || { echo "FAIL: refused up left namespaces"; exit 1; }
"$lab" --name segchk up --hosts 1 || { echo "FAIL: refused 10.77.0.0/24"; exit 1; }
"$lab" --name segchk down
echo "refused $own, accepted 10.77.0.0/24"
