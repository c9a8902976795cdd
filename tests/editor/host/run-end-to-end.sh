#!/usr/bin/env bash
# The editor as a user meets it: the built VST3 bundle loaded by our test host under Xvfb, real mouse
# events sent to the open window with xdotool, and the results read back through the host.
#
# Usage: run-end-to-end.sh <test host> <Pardune.vst3 bundle> <folder for the screenshots>
#
# Every wait polls for the state it needs with a bounded timeout. Xvfb and the host are this script's own
# children, stopped by their process ids on every way out.
set -euo pipefail

host=$1
bundle=$2
outdir=$3

work=$(mktemp -d)
xvfb_pid=
host_pid=

cleanup()
{
    exec 3>&- 4<&- 2> /dev/null || true

    for pid in $host_pid $xvfb_pid; do
        kill "$pid" 2> /dev/null || true
    done

    for pid in $host_pid $xvfb_pid; do
        wait "$pid" 2> /dev/null || true
    done

    rm -rf "$work"
}

trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() # message: stops the run, with what the host said
{
    echo "FAIL: $1"
    [ -s "$work/host.log" ] && sed 's/^/host: /' "$work/host.log"
    exit 1
}

# A display of our own: Xvfb picks a free number and writes it to fd 5 once it takes connections.
Xvfb -displayfd 5 -screen 0 400x700x24 -nolisten tcp 5> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!

for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2> /dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done

[ -s "$work/display" ] || fail "Xvfb did not report its display"
export DISPLAY=":$(head -n 1 "$work/display")"

# An empty home, so that no skins folder of the user's changes what the window shows.
export HOME=$work/home
mkdir -p "$HOME"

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

mkfifo "$work/to-host" "$work/from-host"
"$host" "$bundle" < "$work/to-host" > "$work/from-host" 2> "$work/host.log" &
host_pid=$!
exec 3> "$work/to-host" 4< "$work/from-host"

ask() # command -> the answer without its first two words
{
    echo "$1" >&3
    local answer
    read -r -t 10 answer <&4 || fail "no answer to '$1'"
    echo "$answer" | cut -d' ' -f3-
}

# Polls a command's output until it equals the wanted text or the time is up; prints what it saw last.
poll() # seconds wanted command...
{
    local seconds=$1 wanted=$2
    shift 2
    local deadline=$((SECONDS + seconds)) seen

    while :; do
        seen=$("$@")
        if [ "$seen" == "$wanted" ] || [ "$SECONDS" -ge "$deadline" ]; then
            echo "$seen"
            return
        fi
        sleep 0.05
    done
}

saved() { ask "saved $1"; }

# Whether a value text is above a bound, or the text itself when it is not.
above() # bound text
{
    awk -v bound="$1" -v v="$2" 'BEGIN { print (v + 0 > bound + 0 ? "above" : v) }'
}

saved_above() { above "$2" "$(saved "$1")"; }

if ! read -r -t 30 word ex ey ew eh window <&4 || [ "$word" != "editor" ]; then
    fail "the host did not open the editor"
fi

check "editor size" "150x525" "${ew}x${eh}"

# The plug-in's own X window: the one 150 x 525 window inside the host's window once it is embedded.
plugin_window()
{
    xwininfo -tree -id "$window" 2> /dev/null | awk '/ 150x525\+0\+0 / { print $1; exit }'
}

map_state() # window id
{
    xwininfo -id "$1" 2> /dev/null | awk '/Map State:/ { print $3 }'
}

plugin_mapped()
{
    local id
    id=$(plugin_window)
    [ -n "$id" ] && map_state "$id" || echo "-"
}

check "the plug-in's window is mapped in the host's" "IsViewable" "$(poll 20 IsViewable plugin_mapped)"

# Points on the panel, relative to the editor's top left corner.
at() { echo $((ex + $1)) $((ey + $2)); }

# The faceplate is drawn once the panel has painted: its mean brightness is far from the black of an
# empty window.
painted()
{
    import -window "$window" "$work/shot.png" 2> /dev/null || { echo "-"; return; }
    convert "$work/shot.png" -colorspace Gray -format "%[fx:mean > 0.15 ? 1 : 0]" info: 2> /dev/null || echo "-"
}

# Keep the mouse away from the controls, so no hover highlight is in the picture.
xdotool mousemove $(at 75 515)
check "the panel is painted" "1" "$(poll 20 1 painted)"
cp "$work/shot.png" "$outdir/pardune-window.png"

# A tip that has gone leaves no trace on the panel. The plug-in's window is one of the screen's own depth,
# whose pixels under the tip are lost until the plug-in paints them again. A tip shows only while the
# process has the focus.
panel_shot() { import -window root -crop "${ew}x${eh}+${ex}+${ey}" "$1" 2> /dev/null; }

# How many of the panel's pixels differ from those before the tip showed.
changed_pixels()
{
    panel_shot "$work/now.png" || { echo "-"; return; }
    compare -metric AE "$work/before.png" "$work/now.png" null: 2>&1 || true
}

shown()
{
    local changed
    changed=$(changed_pixels)
    [ "$changed" != "-" ] && [ "$changed" != "0" ] && echo "yes" || echo "no"
}

xdotool windowfocus "$window"
panel_shot "$work/before.png"
xdotool mousemove $(at 33 40)
check "hovering the link shows its tip over the panel" "yes" "$(poll 10 yes shown)"
xdotool mousemove $(at 75 515)
check "the panel shows no trace of the tip once it has gone" "0" "$(poll 10 0 changed_pixels)"

check "Cut starts off" "0" "$(saved Cut)"
check "Pre Gain starts at 0" "0" "$(saved PreGain)"
check "Post Gain starts at -0.01" "-0.01" "$(saved PostGain)"

# A click on the Cut switch (102, 426, 41 x 41).
xdotool mousemove $(at 122 446) click 1
check "a click on Cut sets Cut" "1" "$(poll 5 1 saved Cut)"
check "the host's own value of Cut stays as it was" "0" "$(ask 'text 0')"

xdotool mousemove $(at 122 446) click 1
check "a second click on Cut clears it" "0" "$(poll 5 0 saved Cut)"

drag_up() # x y pixels
{
    xdotool mousemove $(at "$1" "$2") mousedown 1
    for step in $(seq 1 "$3"); do
        xdotool mousemove $(at "$1" $(($2 - step)))
    done
    xdotool mouseup 1
}

# Dragging up turns a knob up; the Pre Gain knob's rotary area is centred at (84, 100).
drag_up 84 100 40
check "a drag up on Pre Gain raises it" "above" "$(poll 5 above saved_above PreGain 0.5)"

# Post Gain (centred at 84, 344): move it off its default first, so that the reset can be seen. The drag
# starts well away from the point of the double click, so that its press cannot make a double click with
# the first press there.
drag_up 84 380 30
check "a drag up on Post Gain raises it" "above" "$(poll 5 above saved_above PostGain 0.5)"

xdotool mousemove $(at 84 344) click --repeat 2 --delay 80 1
check "a double click returns Post Gain to -0.01" "-0.01" "$(poll 5 -0.01 saved PostGain)"

check "the host was told of no change" "0" "$(ask 'changes')"

echo quit >&3
exec 3>&-

for _ in $(seq 1 100); do
    kill -0 "$host_pid" 2> /dev/null || break
    sleep 0.1
done

if kill -0 "$host_pid" 2> /dev/null; then
    echo "FAIL: the host did not quit"
    failures=$((failures + 1))
else
    host_status=0
    wait "$host_pid" || host_status=$?
    host_pid=
    check "the host quit cleanly" "0" "$host_status"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
