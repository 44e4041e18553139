#!/bin/sh
# CPU seconds the game uses in 10 s of play: paused (F1), and running the
# shuttle at speed 5, on a virtual X server. Figures for the notes.
#   bench/idle.sh [BUILD_DIR]
set -eu
build=${1:-build/release}
. "$(dirname "$0")/xvfb_display.sh"

# utime + stime of a process, in seconds.
cpu() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.2f", ($14 + $15) / hz}' "/proc/$1/stat"; }

measure() {
  name=$1
  "$build/apps/tetsuro" >/dev/null 2>&1 &
  pid=$!
  win=""
  while [ -z "$win" ]; do
    sleep 0.2
    win=$(xdotool search --onlyvisible --class kvr4q6 2>/dev/null | head -n1)
  done
  sleep 2  # past the start-up work
  if [ "$name" = paused ]; then
    xdotool windowfocus --sync "$win" key F1
    sleep 1
  fi
  before=$(cpu "$pid")
  sleep 10
  after=$(cpu "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "{\"name\":\"idle_$name\",\"value\":$(awk "BEGIN{printf \"%.2f\", $after - $before}"),\"unit\":\"cpu s per 10 s\"}"
}

measure paused
measure speed5
