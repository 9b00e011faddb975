#!/bin/bash
# The engine knows no window: outside src/ui no source includes a view or window header or
# names a command id, tab, message box or progress window, and the console has no stand-in
# for the window. A wrong include or call fails here with the lines that broke the rule.
set -u
root=${1:?usage: engine_without_window_test.sh SOURCE_DIR}
cd "$root" || exit 2
status=0

report() {  # what was found, and why it is wrong
  if [ -n "$1" ]; then
    printf '%s\n%s\n\n' "$2" "$1" >&2
    status=1
  fi
}

engine=$(find src -name '*.h' -o -name '*.cpp' | grep -v '^src/ui/' | sort)
report "$(grep -nE '#include +"(ui/|core/views\.h)' $engine)" \
  "engine sources include a window header:"
report "$(grep -nwE 'IMainFrame|IProgressWindow|INodeListView|INodeTreeView|INewNodeListView|MessageIcon|MessageButtons|ShowMessage|ShowOutputTab|SetCommandEnabled|SetStatusText|OpenProgressWindow' $engine)" \
  "engine sources reach for the window:"
report "$(grep -nE 'cmd::|kTab[A-Z]|\bmainFrame\b|\bnodeList\b|\bnodeTree\b|\bnewNodeList\b' $engine)" \
  "engine sources name a command id, a tab or a view:"
report "$(find src app -name 'views.h' -o -name 'messageframe.h')" \
  "a window stand-in is back:"
report "$(grep -rnwE 'IMainFrame|IProgressWindow|CMessageFrame|mainFrame' app/cli)" \
  "the console pretends to be a window:"
exit $status
