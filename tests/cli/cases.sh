# The case runner of the command-line tests and the profile files they run on, sourced by them:
# each case's exit code and messages, counted in $failures; the streams are kept in $tmp.
# case NAME EXIT STDOUT STDERR -- COMMAND...: STDOUT and STDERR are extended regular
# expressions that some line must match; "" means the stream must be empty, "*" any.
case_() {
  local name=$1 code=$2 out=$3 err=$4; shift 5
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$? bad=""
  [ "$got" = "$code" ] || bad="exit $got, not $code"
  for s in "out:$out" "err:$err"; do
    local file=$tmp/${s%%:*} want=${s#*:}
    if [ "$want" = "" ]; then [ -s "$file" ] && bad="$bad; std${s%%:*} not empty"
    elif [ "$want" != "*" ]; then grep -Eq -- "$want" "$file" || bad="$bad; std${s%%:*} lacks /$want/"
    fi
  done
  if [ -n "$bad" ]; then
    echo "FAIL $name: ${bad#; }"; sed 's/^/  out| /' "$tmp/out"; sed 's/^/  err| /' "$tmp/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
check() {  # name, condition...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
not() { ! "$@"; }

# Profile files as the program writes them.
b() { for x in "$@"; do printf "\\x$(printf %02x "$x")"; done; }
i32() { b $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
text() { b "$1"; i32 $((${#2} + 1)); printf '%s' "$2"; b 0; }
profile() {  # directory, node address: a one-node profile
  mkdir -p "$1"
  { i32 1; i32 1; text 2 "$2"; } > "$1/node.hwd"
  i32 0 > "$1/ipseg.hwd"
  i32 0 > "$1/service.hwd"
}
sums() { (cd "$1" && md5sum ./* 2>/dev/null); }
