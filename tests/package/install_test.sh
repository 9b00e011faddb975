#!/bin/bash
# `cmake --install` into a staging directory: every file an installed Hostwarden needs, each
# checked by the tool the desktop uses (desktop-file-validate, appstreamcli, man), and nothing
# else; every program built with Debian's hardening, the capture helper without Qt.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION FORTIFIED(ON|OFF)
set -u
export LC_ALL=C.UTF-8
build=$1 source=$2 version=$3 fortified=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
check() {  # name, condition...
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
has() { grep -Eq -- "$2" "$1"; }   # file, extended regular expression
not() { ! "$@"; }

cmake --install "$build" --prefix "$stage" >"$stage.log" 2>&1 ||
  { cat "$stage.log"; rm -f "$stage.log"; echo "FAIL cmake --install"; exit 1; }
rm -f "$stage.log"

sizes="16 22 24 32 48 64 128 256"
helper=libexec/hostwarden/hostwarden-capture
expected="bin/hostwarden bin/hostwarden-cli $helper share/applications/hostwarden.desktop
share/icons/hicolor/scalable/apps/hostwarden.svg
share/metainfo/io.github.hostwarden.hostwarden.metainfo.xml
share/man/man1/hostwarden.1.gz share/man/man1/hostwarden-cli.1.gz
share/doc/hostwarden/copyright share/doc/hostwarden/changelog.gz share/lintian/overrides/hostwarden
lib/systemd/system/hostwarden-watch@.service lib/sysusers.d/hostwarden.conf
share/hostwarden/prometheus/hostwarden-rules.yml"
for s in $sizes; do expected+=" share/icons/hicolor/${s}x$s/apps/hostwarden.png"; done
check "exactly the expected files are installed" \
  [ "$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)" = "$(tr ' ' '\n' <<<"$expected" | sort)" ]

# The programs: one version, from CMake, on stdout.
for program in hostwarden hostwarden-cli; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$stage/bin/$program" --version 2>"$stage/err")
  code=$?
  check "$program --version prints \"$program $version\" and exits 0" \
    [ "$code" = 0 ] && [ "$out" = "$program $version" ] && [ ! -s "$stage/err" ]
done
rm -f "$stage/err"

# The capture helper holds the package's one capability, so it must not load Qt, whose plugins
# the user's environment names.
needed=$(readelf -dW "$stage/$helper" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
check "the capture helper links libpcap and no Qt library" \
  eval 'grep -q "^libpcap\.so" <<<"$needed" && ! grep -q "^libQt" <<<"$needed"'

# Debian's hardening, in every program: PIE, full RELRO (read-only after binding everything at
# start), a stack protector and, in optimised builds without sanitizers, fortified libc calls.
for program in bin/hostwarden bin/hostwarden-cli $helper; do
  file=$stage/$program
  check "$program is a position-independent executable" \
    eval 'readelf -hW "$file" | grep -q "Type: *DYN" && readelf -dW "$file" | grep -q "(FLAGS_1).* PIE"'
  check "$program has full RELRO" \
    eval 'readelf -lW "$file" | grep -q GNU_RELRO && readelf -dW "$file" | grep -Eq "\(FLAGS\).* BIND_NOW"'
  check "$program has a stack protector" eval 'readelf --dyn-syms -W "$file" | grep -q " __stack_chk_fail\b"'
done
if [ "$fortified" = ON ]; then
  commands=$(grep '"command":' "$build/compile_commands.json")
  check "every source file is compiled with -D_FORTIFY_SOURCE=2" \
    eval '[ -n "$commands" ] && ! grep -v -- " -D_FORTIFY_SOURCE=2 " <<<"$commands"'
  # The helper's one fortifiable call is proven safe at compile time (see dist/lintian-overrides).
  for program in bin/hostwarden bin/hostwarden-cli; do
    check "$program calls fortified libc functions" \
      eval 'readelf --dyn-syms -W "$stage/$program" | grep -Eq " __[a-z0-9_]+_chk\b"'
  done
fi

# The desktop entry.
desktop=$stage/share/applications/hostwarden.desktop
check "desktop-file-validate accepts the entry" desktop-file-validate "$desktop"
check "the entry's categories" has "$desktop" '^Categories=Network;Monitor;Qt;$'
check "the entry has a Japanese name and comment" \
  eval 'has "$desktop" "^Name\[ja\]=.+" && has "$desktop" "^Comment\[ja\]=.+"'
check "the entry starts an installed program" [ -x "$stage/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" ]
icon=$(sed -n 's/^Icon=//p' "$desktop")
check "the entry's icon is the installed one" [ -f "$stage/share/icons/hicolor/scalable/apps/$icon.svg" ]

# The icon: each PNG has the size of its folder (width and height from the IHDR chunk).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for s in $sizes; do
  png=$stage/share/icons/hicolor/${s}x$s/apps/hostwarden.png
  check "icon ${s}x$s is a PNG of that size" \
    eval '[ "$(head -c 8 "$png" | od -An -tx1 | tr -d " ")" = 89504e470d0a1a0a ] && [ "$(png_size "$png")" = "${s}x$s" ]'
done

# The AppStream data.
meta=$stage/share/metainfo/io.github.hostwarden.hostwarden.metainfo.xml
check "appstreamcli validates the metainfo" appstreamcli validate --no-net "$meta"
check "the metainfo's project licence is the GPL 3 or later" has "$meta" '<project_license>GPL-3.0-or-later</project_license>'
check "the metainfo launches the desktop entry" has "$meta" '<launchable type="desktop-id">hostwarden.desktop</launchable>'
check "the metainfo's release is the program's version" has "$meta" "<release version=\"$version\""
shots=$(sed -n 's|.*<image>.*/docs/screenshots/\([^<]*\)</image>.*|\1|p' "$meta")
check "the metainfo shows screenshots" [ -n "$shots" ]
for shot in $shots; do
  check "screenshot $shot is in docs/screenshots and the README" \
    eval '[ -f "$source/docs/screenshots/$shot" ] && has "$source/README.md" "docs/screenshots/$shot"'
done

# The manual pages: rendered without a warning, with what a reader looks for.
for page in hostwarden hostwarden-cli; do
  file=$stage/share/man/man1/$page.1.gz
  MANWIDTH=80 man --warnings -l "$file" >"$stage/$page.txt" 2>"$stage/$page.err"
  check "man renders $page(1) without warnings" eval '[ -s "$stage/$page.txt" ] && [ ! -s "$stage/$page.err" ]'
  cat "$stage/$page.err"
  # The checks below read each paragraph on one line: no breaks, no hyphens, no padding.
  MANWIDTH=2000 man -l "$file" >"$stage/$page.txt" 2>/dev/null
  zcat "$file" | groff -man -ww -z -Tutf8 2>"$stage/$page.err"
  check "groff finds nothing wrong in $page(1)" [ ! -s "$stage/$page.err" ]
  cat "$stage/$page.err"
  for section in NAME SYNOPSIS DESCRIPTION FILES PRIVILEGES "EXIT STATUS"; do
    check "$page(1) has the section $section" has "$stage/$page.txt" "^$section$"
  done
  check "$page(1) names the per-user data directory" has "$stage/$page.txt" '~/\.local/share/hostwarden/'
  check "$page(1) tells how to grant the capture helper its capability and take it back" \
    eval 'has "$stage/$page.txt" "setcap cap_net_raw\+ep /usr/$helper$" && has "$stage/$page.txt" "setcap -r /usr/$helper "'
  check "$page(1) grants nothing else" not has "$stage/$page.txt" "setcap [^-]*(cap_net_admin|/usr/bin)"
  check "$page(1) names the capture helper under FILES" \
    eval 'sed -n "/^FILES$/,/^[A-Z]/p" "$stage/$page.txt" | grep -q "^       /usr/$helper$"'
done
# Every command and option the CLI's usage lists, and every exit code it can end with.
cli_page=$stage/hostwarden-cli.txt
usage=$("$stage/bin/hostwarden-cli" --help)
commands=$(sed -n 's/^  \([a-z]\+\).*/\1/p' <<<"$usage")
check "the CLI lists its commands" [ "$(wc -w <<<"$commands")" -ge 10 ]
for command in $commands; do
  check "hostwarden-cli(1) describes $command" has "$cli_page" "^       $command( |$)"
  for option in $("$stage/bin/hostwarden-cli" "$command" --help | head -1 | sed "s/.*\] $command//" |
                  grep -o -- '--[a-z]\+'); do
    check "hostwarden-cli(1) gives $command its $option" has "$cli_page" "^       $command .*\[$option"
  done
done
for option in $(sed '/^commands:/q' <<<"$usage" | grep -o -- '--[a-z]\+' | sort -u); do
  check "hostwarden-cli(1) describes $option" has "$cli_page" "^       $option"
done
for code in 0 1 2 3 4 255; do
  check "hostwarden-cli(1) explains exit status $code" \
    eval 'sed -n "/^EXIT STATUS$/,/^[A-Z]/p" "$cli_page" | grep -Eq "^       $code( |$)"'
done

# The package's documents.
copyright=$stage/share/doc/hostwarden/copyright
check "the copyright file is machine-readable and names the GPL 3 or later" \
  eval 'has "$copyright" "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$" &&
        has "$copyright" "^License: GPL-3\+$" && has "$copyright" "/usr/share/common-licenses/GPL-3"'
check "LICENSE is the text of the GPL 3" cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3
check "the changelog's latest entry is this version" \
  eval 'zcat "$stage/share/doc/hostwarden/changelog.gz" | head -1 | grep -q "^hostwarden ($version) "'

# The segment watch as a system service, its user and the alert rules.
unit=$stage/lib/systemd/system/hostwarden-watch@.service
# systemd-analyze checks that ExecStart's program exists and that man finds Documentation=.
mkdir "$stage/units"
sed "s|/usr/bin/hostwarden-cli|$stage/bin/hostwarden-cli|" "$unit" >"$stage/units/hostwarden-watch@.service"
MANPATH=$stage/share/man systemd-analyze verify "$stage/units/hostwarden-watch@eth1.service" >"$stage/verify" 2>&1
code=$?
check "systemd-analyze verify accepts the unit without a remark" eval '[ $code = 0 ] && [ ! -s "$stage/verify" ]' ||
  cat "$stage/verify"
directives=$(grep -v '^#' "$unit")
check "the unit runs watch on the instance's interface, its files in its state directory" eval \
  'grep -qx "ExecStart=/usr/bin/hostwarden-cli --dir /var/lib/hostwarden/%I watch --iface %I --guard --save --save-every 300 --metrics \${METRICS}" <<<"$directives" &&
   grep -qx "StateDirectory=hostwarden/%I" <<<"$directives" && grep -qx "User=hostwarden" <<<"$directives"'
# The capture helper's file capability is void under NoNewPrivileges, which each of these
# implies for a service with User=, and outside the bounding set.
for directive in NoNewPrivileges DynamicUser PrivateDevices ProtectClock ProtectHostname ProtectKernelTunables \
  ProtectKernelModules ProtectKernelLogs RestrictAddressFamilies RestrictNamespaces RestrictRealtime \
  RestrictSUIDSGID LockPersonality MemoryDenyWriteExecute SystemCallFilter SystemCallArchitectures; do
  check "the unit leaves $directive alone (it would void the helper's capability)" not grep -q "^$directive=" <<<"$directives"
done
check "the unit's bounding set is CAP_NET_RAW alone" grep -qx "CapabilityBoundingSet=CAP_NET_RAW" <<<"$directives"
check "the package's user is a system user kept in /var/lib/hostwarden" \
  grep -Eqx 'u hostwarden - "[^"]+" /var/lib/hostwarden' "$stage/lib/sysusers.d/hostwarden.conf"
promtool check rules "$stage/share/hostwarden/prometheus/hostwarden-rules.yml" >"$stage/rules" 2>&1
check "promtool accepts the alert rules" has "$stage/rules" "SUCCESS: 4 rules found" || cat "$stage/rules"

exit $((failures > 0))
