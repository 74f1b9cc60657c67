#!/usr/bin/env bash
# Drives helixor on a real terminal: starts it in a tmux pane in a scratch
# directory whose INPUT holds only a title, types at the main menu and the
# prompts, and checks what the screen shows after each answer.
#
#   tests/input/tmux_test.sh PATH_TO_HELIXOR
#
# Exits 0 when every check passes; on a failure prints the check and the
# screen it saw, and exits 1.
set -uo pipefail

helixor=${1:?usage: tmux_test.sh PATH_TO_HELIXOR}
helixor=$(cd "$(dirname "$helixor")" && pwd)/$(basename "$helixor")
[ -x "$helixor" ] || { echo "tmux_test: $helixor is not an executable" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux_test: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d)
socket="helixor-test-$$"
session=helixor
tmx() { tmux -L "$socket" "$@"; }
cleanup() {
  tmx kill-session -t "$session" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

printf 'TERMINAL TEST RUN\n' >"$work/INPUT"

failures=0
screen() { tmx capture-pane -p -t "$session"; }
fail() {
  echo "FAIL: $1" >&2
  echo "---- screen ----" >&2
  screen >&2
  echo "----------------" >&2
  failures=$((failures + 1))
}
# Waits up to 10 s for a text to be on the screen.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "expected on screen: $text"
  [ -n "${TMUX_TEST_DEBUG:-}" ] && screen >&2
  return 1
}
expect_absent() {
  if screen | grep -qF -- "$1"; then fail "not expected on screen: $1"; fi
}
# Row n (1-based) of the screen must read exactly text (trailing blanks aside).
expect_row() {
  local row
  row=$(screen | sed -n "$1p" | sed 's/[[:space:]]*$//')
  [ "$row" = "$2" ] || fail "row $1 is '$row', expected '$2'"
}
# Types a line and Enter. A semicolon is sent by its code: tmux would take a
# literal one as the end of its own command.
type_line() {
  local rest=$1 part
  while [ -n "$rest" ]; do
    part=${rest%%;*}
    [ -n "$part" ] && tmx send-keys -t "$session" -l -- "$part"
    [ "$part" = "$rest" ] && break
    tmx send-keys -t "$session" -H 3b
    rest=${rest#*;}
  done
  tmx send-keys -t "$session" Enter
}

tmx new-session -d -s "$session" -x 120 -y 50 -c "$work" \
  "'$helixor'; echo HELIXOR-EXIT=\$?; sleep 60"

# The INPUT holds only the title: the main menu comes at once, on a cleared
# screen (its first row is the menu's empty line).
wait_for "INPUT COMMANDER MAIN MENU"
wait_for "5 - Write input data definitions to file INPUT.DEF"
expect_row 1 ""
expect_row 2 "INPUT COMMANDER MAIN MENU"
expect_row 6 "0 - Exit this run immediately"

# An answer out of range is reported and asked again without the menu.
type_line "7"
wait_for "** Error.. Enter a valid number from 0 to 6 **"

# User-choice mode: the numbered group menu; group 7 of 6 is refused.
type_line "3"
wait_for "SELECTABLE INPUT AND DEFINITION MODE"
wait_for " 1 CONTROL           2 DESVAR            3 LIMITS            4 TABLES"
wait_for " 5 BLADE             6 SHOP"
expect_absent "INPUT COMMANDER MAIN MENU"
wait_for "or Enter 0 to return to the main menu:"
type_line "7"
wait_for "** Error.. Enter a number from 0 to   6 **"
type_line "2"
wait_for "DESVAR              MENU:"
wait_for " 1 ADRAG             2 ALT               3 DIAM              4 NB"
wait_for "or Enter 0 to exit this input group:"
type_line "3"
wait_for "DIAM    Initial propeller diameter, inches"
wait_for "Enter decimal numeric data."
wait_for "DIAM="
# The variable is offered on a cleared screen, its definition first.
expect_row 1 ""
expect_row 2 " DIAM    Initial propeller diameter, inches"
type_line "61.5"
wait_for "DESVAR              MENU:"
type_line "0"
wait_for "SELECTABLE INPUT AND DEFINITION MODE"
type_line "0"
wait_for "INPUT COMMANDER MAIN MENU"

# Free command mode: its screen, the pause, then the group menu and the
# keyboard announcement on a cleared screen.
type_line "4"
wait_for "INTERACTIVE COMMAND/VARIABLE INPUT MODE - BASIC DEFINITIONS"
wait_for "Press Enter to Continue."
type_line ""
wait_for "Ready for keyboard input (CAPS):"
wait_for "MENU:"
wait_for "CONTROL"
expect_absent "INTERACTIVE COMMAND/VARIABLE INPUT MODE"
type_line "DESVAR"
wait_for "DESVAR              MENU:"
type_line "VALU"
wait_for "DIAM            ="
wait_for "61.5"
type_line "MAIN"
wait_for "INPUT COMMANDER MAIN MENU"

# Option 0 quits: the closing screens follow, each ended by Enter.
type_line "0"
for _ in $(seq 1 12); do
  if screen | grep -qF "HELIXOR-EXIT="; then break; fi
  sleep 0.3
  tmx send-keys -t "$session" Enter
done
wait_for "HELIXOR-EXIT=0"

# OUTPUT holds the title and the transcript of the entries.
if ! grep -qF "TERMINAL TEST RUN" "$work/OUTPUT"; then fail "OUTPUT lacks the title"; fi
if ! grep -qF "61.5" "$work/OUTPUT"; then fail "OUTPUT lacks the DIAM entry"; fi
if ! grep -qF "DESVAR" "$work/OUTPUT"; then fail "OUTPUT lacks the DESVAR entry"; fi

# A second run: the sequential walk enters RPMREF, skips the rest, and
# option 1 starts the design run, which ends with the elapsed time.
tmx kill-session -t "$session" 2>/dev/null
rm -f "$work/OUTPUT"
tmx new-session -d -s "$session" -x 120 -y 50 -c "$work" \
  "'$helixor'; echo HELIXOR-EXIT=\$?; sleep 60"
wait_for "INPUT COMMANDER MAIN MENU"
type_line "2"
wait_for "SKIP THIS GROUP OF INPUT DATA: Y/N/0 ?"
expect_row 1 "   CONTROL"
type_line "Y"
wait_for "   DESVAR"
expect_row 1 "   DESVAR"
type_line "N"
for name in ADRAG ALT DIAM NB PITCH; do
  wait_for "$name="
  if [ "$name" = NB ]; then type_line ";"; else type_line ""; fi
done
wait_for "RPMREF="
type_line "2600"
for name in TDMAX GEAR ALTCRT VELREF TPMACH ALTS WEIGHT SPAN EOSW VSTALL MUROLL; do
  wait_for "$name="
  type_line ""
done
for group in LIMITS TABLES BLADE SHOP; do
  wait_for "   $group"
  type_line "Y"
done
wait_for "INPUT COMMANDER MAIN MENU"
type_line "1"
for _ in $(seq 1 40); do
  if screen | grep -qF "HELIXOR-EXIT="; then break; fi
  sleep 0.3
  tmx send-keys -t "$session" Enter
done
wait_for "HELIXOR-EXIT="
if ! grep -qF "ELAPSED TIME=" "$work/OUTPUT"; then fail "OUTPUT lacks the elapsed time"; fi
if ! grep -qF " RPMREF= " "$work/OUTPUT"; then fail "OUTPUT lacks the RPMREF prompt"; fi
if ! grep -qxF " 2600" "$work/OUTPUT"; then fail "OUTPUT lacks the RPMREF entry"; fi

# A third run: escape sequences in the title are shown as text (the screen
# is not cleared by them), and closing the terminal (SIGHUP) at a pause
# ends the run as SIGTERM does, its stop line on OUTPUT, no partial file.
tmx kill-session -t "$session" 2>/dev/null
rm -f "$work/OUTPUT"
printf 'ESC\033[2J\033]0;OWNED\007 TITLE\nCONTROL\nIOPT= 3 NPAYOFF= 2\nDESVAR\nRPMREF= 2600.\nEOF\n' \
  >"$work/INPUT"
tmx new-session -d -s "$session" -x 120 -y 50 -c "$work" "'$helixor'"
wait_for "Press Enter to Continue."
type_line ""
wait_for "ESC^[[2J^[]0;OWNED^G TITLE"
tmx kill-session -t "$session" 2>/dev/null
for _ in $(seq 1 50); do
  if grep -qF "RUN INTERRUPTED BY SIGHUP" "$work/OUTPUT" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! grep -qF " *** RUN INTERRUPTED BY SIGHUP: OUTPUT HOLDS THE RUN UP TO HERE ***" "$work/OUTPUT"; then
  fail "OUTPUT lacks the SIGHUP stop line"
fi
if ! tail -n 1 "$work/OUTPUT" | grep -qF "ELAPSED TIME="; then fail "OUTPUT not closed after SIGHUP"; fi
if ls "$work" | grep -qF ".part"; then fail "a partial file was left after SIGHUP"; fi
# A fourth run: a variable that takes one value ends its entry with it, so
# the next answer is a menu choice again; option 6 saves the inputs; at the
# first pause the hint for c is shown, a line typed there is ignored, and c
# skips every later pause. The saved file run in batch gives the same
# design.
tmx kill-session -t "$session" 2>/dev/null
rm -f "$work/OUTPUT" "$work/RESULT.JSON" "$work/INPUT.SAVED" "$work/INPUT.TYPED"
printf 'TERMINAL TEST RUN\n' >"$work/INPUT"
tmx new-session -d -s "$session" -x 120 -y 50 -c "$work" \
  "'$helixor'; echo HELIXOR-EXIT=\$?; sleep 60"
wait_for "INPUT COMMANDER MAIN MENU"
type_line "3"
wait_for "or Enter 0 to return to the main menu:"
type_line "2"
wait_for " 1 ADRAG             2 ALT               3 DIAM              4 NB"
type_line "4"
wait_for "NB takes 1 value: the entry ends with it."
type_line "2"
wait_for "or Enter 0 to exit this input group:"
expect_absent "TOTAL DIMENSION"
type_line "6"
wait_for "RPMREF takes 1 value: the entry ends with it."
type_line "2600"
wait_for "or Enter 0 to exit this input group:"
type_line "0"
wait_for "or Enter 0 to return to the main menu:"
type_line "0"
wait_for "6 - Save the current inputs to file INPUT.SAVED"
type_line "6"
wait_for "THE CURRENT INPUTS ARE SAVED IN THE FILE INPUT.SAVED"
wait_for "(Type c and Enter at a pause to skip the remaining pauses;"
wait_for "helixor --batch runs without any.)"
type_line ""
wait_for "INPUT COMMANDER MAIN MENU"
type_line "1"
wait_for "Press Enter to Continue."
expect_absent "(Type c and Enter"
type_line "DESVAR"
sleep 0.5
type_line "c"
wait_for "HELIXOR-EXIT=0"
wait_for "ARE SAVED IN INPUT.TYPED"
grep -qxF " NB= 2" "$work/OUTPUT" || grep -qxF " 2" "$work/OUTPUT" || fail "OUTPUT lacks the NB entry"
grep -qF " ! typed at a pause and ignored: DESVAR" "$work/OUTPUT" || fail "OUTPUT lacks the pause echo"
grep -qxF "NB= 2" "$work/INPUT.SAVED" || fail "INPUT.SAVED lacks NB= 2"
grep -qxF "RPMREF= 2600." "$work/INPUT.SAVED" || fail "INPUT.SAVED lacks RPMREF= 2600."
cmp -s "$work/INPUT.SAVED" "$work/INPUT.TYPED" || fail "INPUT.TYPED differs from INPUT.SAVED"
mkdir "$work/again"
cp "$work/INPUT.SAVED" "$work/again/INPUT"
"$helixor" --batch "$work/again" </dev/null >/dev/null || fail "the saved INPUT did not run"
python3 - "$work/RESULT.JSON" "$work/again/RESULT.JSON" <<'PY' || fail "the saved INPUT gives another design"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
for s in (a["summary"], b["summary"]):
    s.pop("files")
assert a["summary"] == b["summary"], (a["summary"], b["summary"])
assert a["final_design"]["performance"] == b["final_design"]["performance"]
PY

if [ "$failures" -gt 0 ]; then
  echo "tmux_test: $failures check(s) failed" >&2
  exit 1
fi
echo "tmux_test: all checks passed"
