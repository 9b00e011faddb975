#!/bin/bash
# Prometheus scrapes a sensor: the real Prometheus server runs in the lab's scanner namespace,
# scraping hostwarden-cli watch --metrics there every second with the package's alert rules
# loaded. A watched host taken off the segment and put back reads 1 -> 0 -> 1 through the query
# API while the other hosts read 1 throughout; a second watch on the taken port is refused;
# the exposition passes promtool's lint. Processes are ended by PID and the lab is removed
# whatever happened. Needs root (skipped otherwise, exit 77).
#   prometheus_lab_test.sh HOSTWARDEN_CLI LAB_SCRIPT RULES_FILE
set -u
export LC_ALL=C.UTF-8
cli=$1 lab=$2
rules=$(realpath "$3")  # Prometheus reads a relative one from the configuration's directory
[ "$(id -u)" = 0 ] && ip netns list >/dev/null 2>&1 || { echo "SKIP: needs root and network namespaces"; exit 77; }
for tool in prometheus promtool; do
  command -v "$tool" >/dev/null || { echo "FAIL $tool is missing (scripts/setup installs it)"; exit 1; }
done
name=$(tr -cd 'a-z0-9' <<<"${HW_LAB_TAG:-}")prom
labc() { "$lab" --name "$name" "$@"; }
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  done
  labc down 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # name, condition...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); return 1; fi
}
# until SECONDS COMMAND...: runs the command every half second until it succeeds; false at the deadline.
until_() {
  local end=$((SECONDS + $1))
  shift
  while ! "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.5
  done
}

labc up --hosts 3 >"$work/lab.log" 2>&1 || { cat "$work/lab.log"; echo "FAIL lab up"; exit 1; }
ns=hw-$name-scan
in_ns() { ip netns exec "$ns" "$@"; }
mapfile -t hosts < <(labc status | awk -F'\t' '$1 > 0 {print $3}')
check "the lab has three hosts" [ "${#hosts[@]}" = 3 ] || exit 1
down=${hosts[0]}

# The profile: a scan, every host watched, a cycle a second after the last node, down after two
# missed cycles.
dir=$work/hw && mkdir "$dir"
printf '[WATCHING]\nIDLE_TIME=1\nOFFLINE_CNT=2\n[NOTIFICATIONS]\nHIDE=1\n' >"$dir/hostwarden.ini"
in_ns timeout 120 "$cli" --dir "$dir" scan --iface scan0 --save >"$work/scan.out" 2>"$work/scan.err"
check "the scan exits 0" [ $? = 0 ] || cat "$work/scan.err"
for ip in "${hosts[@]}"; do
  "$cli" --dir "$dir" node "$ip" --watch on >/dev/null 2>"$work/node.err" || { cat "$work/node.err"; echo "FAIL node $ip --watch on"; exit 1; }
done

# get URL [FILE]: the body of an HTTP GET inside the namespace, into FILE or onto stdout.
get() { in_ns curl -fs --max-time 5 -o "${2:-/dev/stdout}" "$1"; }
metrics=127.0.0.1:9464
# Started without a function, so that $! is the program itself (ip netns exec execs it).
ip netns exec "$ns" "$cli" --dir "$dir" watch --iface scan0 --guard --metrics "$metrics" >"$work/watch.out" 2>"$work/watch.err" &
pids+=($!)
check "the watch serves /metrics" until_ 30 get "http://$metrics/metrics" "$work/metrics.txt" || cat "$work/watch.err"
check "the watch says where it serves them" grep -qx "hostwarden-cli watch: metrics at http://$metrics/metrics" "$work/watch.err"
check "the exposition passes promtool's lint" eval 'promtool check metrics <"$work/metrics.txt" >"$work/lint" 2>&1 && [ ! -s "$work/lint" ]' ||
  cat "$work/lint"

in_ns timeout 60 "$cli" --dir "$dir" watch --iface scan0 --metrics "$metrics" >"$work/second.out" 2>"$work/second.err"
code=$?
check "a second watch on the taken port exits 2" [ $code = 2 ]
check "... and says the address is in use" \
  grep -qx "hostwarden-cli watch: --metrics $metrics: the bound address is already in use" "$work/second.err" || cat "$work/second.err"

cat >"$work/prometheus.yml" <<YAML
global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - $rules
scrape_configs:
  - job_name: hostwarden
    static_configs:
      - targets: ['$metrics']
YAML
api=http://127.0.0.1:9490/api/v1
ip netns exec "$ns" prometheus --config.file="$work/prometheus.yml" --storage.tsdb.path="$work/tsdb" \
  --web.listen-address=127.0.0.1:9490 >"$work/prometheus.log" 2>&1 &
pids+=($!)
check "Prometheus is ready" until_ 60 get http://127.0.0.1:9490/-/ready /dev/null || tail -20 "$work/prometheus.log"

# query EXPR: "ip value" per series of an instant query, sorted.
query() {
  in_ns curl -fsS --max-time 5 --data-urlencode "query=$1" "$api/query" |
    python3 -c 'import json, sys
for r in json.load(sys.stdin)["data"]["result"]:
    print(r["metric"].get("ip", "-"), r["value"][1])' | sort
}
reads() { [ "$(query "$1" | tr '\n' ' ')" = "$2" ]; }
all_up="${hosts[0]} 1 ${hosts[1]} 1 ${hosts[2]} 1 "
check "Prometheus reads every host up" until_ 90 reads hostwarden_node_up "$all_up" || query hostwarden_node_up
start=$(date +%s)
labc link-down 1
check "$down reads 0 once it is off the segment" until_ 120 reads "hostwarden_node_up{ip=\"$down\"}" "$down 0 "
labc link-up 1
check "$down reads 1 again once it is back" until_ 120 reads "hostwarden_node_up{ip=\"$down\"}" "$down 1 "
window=$(($(date +%s) - start + 1))s
check "the other hosts read 1 throughout" \
  reads "min_over_time(hostwarden_node_up{ip!=\"$down\"}[$window])" "${hosts[1]} 1 ${hosts[2]} 1 "
# The down host's samples in order, each run of one value once.
runs=$(in_ns curl -fsS --max-time 5 --data-urlencode "query=hostwarden_node_up{ip=\"$down\"}[$window]" "$api/query" |
  python3 -c 'import json, sys
values = [v for _, v in json.load(sys.stdin)["data"]["result"][0]["values"]]
print(" ".join(v for i, v in enumerate(values) if i == 0 or values[i - 1] != v))')
check "$down went 1 -> 0 -> 1 ($runs)" [ "$runs" = "1 0 1" ]
check "the down and up were printed" eval 'grep -q "	down	$down	" "$work/watch.out" && grep -q "	up	$down	" "$work/watch.out"'
# A guard alarm: host 2 claims host 3's address; the counter counts it and the rule fires.
labc claim 2 "${hosts[2]}" >/dev/null
taken='hostwarden_guard_alarms_total{kind="address-taken-over"}'
check "the guard's address-taken-over alarm is counted" until_ 60 reads "$taken" "- 1 " || query "$taken"
firing() {
  in_ns curl -fsS --max-time 5 "$api/alerts" |
    python3 -c 'import json, sys
print(" ".join(sorted(a["labels"]["alertname"] + ":" + a["state"] for a in json.load(sys.stdin)["data"]["alerts"])))'
}
check "the HostwardenGuardAlarm rule fires" until_ 60 eval 'firing | grep -q "HostwardenGuardAlarm:firing"' || firing
rules_ok() {
  in_ns curl -fsS --max-time 5 "$api/rules" |
    python3 -c 'import json, sys
print(sum(r["health"] == "ok" for g in json.load(sys.stdin)["data"]["groups"] for r in g["rules"]))'
}
check "Prometheus loaded and evaluates the four shipped rules" until_ 30 eval '[ "$(rules_ok)" = 4 ]' ||
  in_ns curl -fsS --max-time 5 "$api/rules"
exit $((failures > 0))
