#!/bin/bash
# `cmake --install` into a staging directory: every file an installed Hostwarden needs, each
# checked by the tool the desktop uses (desktop-file-validate, appstreamcli, man), and nothing
# else.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
export LC_ALL=C.UTF-8
build=$1 source=$2 version=$3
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
expected="bin/hostwarden bin/hostwarden-cli share/applications/hostwarden.desktop
share/icons/hicolor/scalable/apps/hostwarden.svg
share/metainfo/io.github.hostwarden.hostwarden.metainfo.xml
share/man/man1/hostwarden.1.gz share/man/man1/hostwarden-cli.1.gz
share/doc/hostwarden/copyright share/doc/hostwarden/changelog.gz"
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
  check "$page(1) tells how to grant and take back the capabilities" \
    eval 'has "$stage/$page.txt" "setcap cap_net_raw,cap_net_admin\+ep /usr/bin/$page" && has "$stage/$page.txt" "setcap -r /usr/bin/$page"'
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
check "the changelog's latest entry is this version" \
  eval 'zcat "$stage/share/doc/hostwarden/changelog.gz" | head -1 | grep -q "^hostwarden ($version) "'

exit $((failures > 0))
