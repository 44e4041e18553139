#!/bin/sh
# The game in a real window on a virtual X server: it opens, draws, runs,
# pauses on F1, asks before closing and closes on the second request.
#   window_test.sh TETSURO WINDOW_PROBE OUTDIR
# Pictures and the game's output are left in OUTDIR.
set -u
tetsuro=$1
probe=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png

xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -f "$out/display"
}
trap cleanup EXIT
fail() {
  echo "window test: $*" >&2
  [ -f "$out/tetsuro.log" ] && sed 's/^/  tetsuro: /' "$out/tetsuro.log" >&2
  exit 1
}

# A server of our own on a display number it picks itself (no clash with
# other runs on the machine).
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
i=0
while [ ! -s "$out/display" ]; do
  i=$((i + 1))
  [ "$i" -gt 200 ] && fail "Xvfb did not start"
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$out/xvfb.log")"
  sleep 0.05
done
DISPLAY=":$(head -n1 "$out/display")"
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$tetsuro" -w640 -h400 >"$out/tetsuro.log" 2>&1 &
game_pid=$!

# The window, found by its class, within 10 s.
win=""
i=0
while [ -z "$win" ]; do
  i=$((i + 1))
  [ "$i" -gt 100 ] && fail "no window of class kvr4q6 within 10 s"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
  win=$(xdotool search --onlyvisible --class kvr4q6 2>/dev/null | head -n1)
  [ -z "$win" ] && sleep 0.1
done
size=$("$probe" size "$win") || fail "cannot read the window"
[ "$size" = "640 400" ] || fail "client area $size, expected 640 400"

n=0
# grab NAME: a picture; sets $hash, $colours, $away.
grab() {
  n=$((n + 1))
  line=$("$probe" grab "$win" "$out/$n-$1.png") || fail "cannot read the window back"
  colours=$(echo "$line" | awk '{print $2}')
  away=$(echo "$line" | awk '{print $4}')
  hash=$(echo "$line" | awk '{print $6}')
  map=$(echo "$line" | awk '{print $8}')
}

# The first paint may take a moment on a busy machine.
i=0
while :; do
  grab first
  [ "$colours" -ge 2 ] && awk "BEGIN{exit !($away > 0.005)}" && break
  i=$((i + 1))
  [ "$i" -gt 50 ] && fail "the window shows no content ($colours colours, $away away from the commonest)"
  sleep 0.2
done

# The shuttle's map: vacant lots, white track and the train's colour.
[ "$map" = 1 ] || fail "the first picture does not show the shuttle's map ($out/$n-first.png)"

# The clock runs: a picture a second later differs.
first=$hash
sleep 1
grab running
[ "$hash" != "$first" ] || fail "the picture did not change in 1 s: the game does not run"

# F1 pauses: once the 500 ms message is gone, two pictures 1 s apart are equal.
xdotool windowfocus --sync "$win" || fail "cannot focus the window"
xdotool key F1 || fail "xdotool key failed"
sleep 0.8
i=0
while :; do
  grab paused-a
  a=$hash
  sleep 1
  grab paused-b
  [ "$hash" = "$a" ] && break
  i=$((i + 1))
  [ "$i" -gt 5 ] && fail "still changing after F1: not paused"
done
paused=$hash

# The first close request asks to save (the picture changes, the game stays).
"$probe" close "$win" || fail "cannot send the close request"
i=0
while :; do
  sleep 0.2
  kill -0 "$game_pid" 2>/dev/null || fail "the first close request ended the game"
  grab asking
  [ "$hash" != "$paused" ] && break
  i=$((i + 1))
  [ "$i" -gt 25 ] && fail "the first close request showed nothing"
done

# The second ends it, with status 0, within 5 s.
"$probe" close "$win" || fail "cannot send the second close request"
i=0
while kill -0 "$game_pid" 2>/dev/null; do
  i=$((i + 1))
  [ "$i" -gt 50 ] && fail "the game did not end within 5 s of the second close request"
  sleep 0.1
done
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the game ended with status $rc"
echo "window test: passed; pictures in $out"
