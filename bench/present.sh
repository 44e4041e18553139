#!/bin/sh
# ms per frame of the window's present at 854 x 480 and 1920 x 1080 on a
# virtual X server. A figure for the notes, never a pass/fail test.
#   bench/present.sh [BUILD_DIR] [FRAMES]
set -eu
build=${1:-build/release}
frames=${2:-300}
. "$(dirname "$0")/xvfb_display.sh"
"$build/bench/present_bench" 854 480 "$frames"
"$build/bench/present_bench" 1920 1080 "$frames"
