# The case runner of the command-line tests, sourced by them: each case's exit code and
# messages, counted in $failures; the streams are kept in $tmp.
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
