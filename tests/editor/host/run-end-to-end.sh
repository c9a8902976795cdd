#!/usr/bin/env bash
# The editor as a user meets it: the built VST3 bundle loaded by our test host under Xvfb, real mouse
# events sent to the open window with xdotool, and the results read back through the host.
#
# Usage: run-end-to-end.sh <test host> <Pardune.vst3 bundle> <build folder for the screenshot>
set -euo pipefail

host=$1
bundle=$2
outdir=$3

if [ -z "${PARDUNE_E2E_DISPLAY_UP:-}" ]; then
    exec env PARDUNE_E2E_DISPLAY_UP=1 xvfb-run -a -s "-screen 0 400x700x24" bash "$0" "$@"
fi

# An empty home, so that no skins folder of the user's changes what the window shows.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home

failures=0
passes=0

check() # name expected actual
{
    if [ "$2" == "$3" ]; then
        echo "ok:   $1"
        passes=$((passes + 1))
    else
        echo "FAIL: $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}

mkfifo "$home/to-host" "$home/from-host"
"$host" "$bundle" < "$home/to-host" > "$home/from-host" 2> "$home/host.log" &
host_pid=$!
exec 3> "$home/to-host" 4< "$home/from-host"

ask() # command -> the answer without its first two words
{
    echo "$1" >&3
    local answer
    read -r -t 10 answer <&4 || { echo "no answer to '$1'" >&2; cat "$home/host.log" >&2; exit 1; }
    echo "$answer" | cut -d' ' -f3-
}

if ! read -r -t 30 word ex ey ew eh window <&4 || [ "$word" != "editor" ]; then
    echo "the host did not open the editor" >&2
    cat "$home/host.log" >&2
    exit 1
fi

check "editor size" "150x525" "${ew}x${eh}"

# Points on the panel, relative to the editor's top left corner.
at() { echo $((ex + $1)) $((ey + $2)); }

# Let the first refresh ticks run, keep the mouse away from the controls, then take the picture.
xdotool mousemove $(at 75 515)
sleep 0.5
import -window "$window" "$outdir/pardune-window.png"

check "Cut starts off" "0" "$(ask 'text 0')"
check "Pre Gain starts at 0" "0" "$(ask 'text 1')"
check "Post Gain starts at -0.01" "-0.01" "$(ask 'text 3')"

# A click on the Cut switch (102, 426, 41 x 41).
xdotool mousemove $(at 122 446) click 1
sleep 0.3
check "a click on Cut sets Cut" "1" "$(ask 'text 0')"

xdotool mousemove $(at 122 446) click 1
sleep 0.3
check "a second click on Cut clears it" "0" "$(ask 'text 0')"

drag_up() # x y pixels
{
    xdotool mousemove $(at "$1" "$2") mousedown 1
    for step in $(seq 1 "$3"); do
        xdotool mousemove $(at "$1" $(($2 - step)))
        sleep 0.01
    done
    xdotool mouseup 1
    sleep 0.3
}

# Dragging up turns a knob up; the Pre Gain knob's rotary area is centred at (84, 100).
drag_up 84 100 40
pre_gain=$(ask 'text 1')
check "a drag up on Pre Gain raises it" "raised" "$(awk -v v="$pre_gain" 'BEGIN { print (v > 0.5 ? "raised" : v) }')"

# Post Gain (centred at 84, 344): move it away from its default, then double-click it back.
drag_up 84 344 30
post_gain=$(ask 'text 3')
check "a drag up on Post Gain raises it" "raised" "$(awk -v v="$post_gain" 'BEGIN { print (v > 0.5 ? "raised" : v) }')"

xdotool mousemove $(at 84 344) click --repeat 2 --delay 80 1
sleep 0.5
check "a double click returns Post Gain to -0.01" "-0.01" "$(ask 'text 3')"

check "the host was told of no change" "0" "$(ask 'changes')"

echo quit >&3
exec 3>&-
wait "$host_pid" || true

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
