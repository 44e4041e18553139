# Sourced by the window benchmarks: starts a virtual X server of size
# ${XVFB_SCREEN:-1920x1080x24} on a free display, exports DISPLAY and stops
# the server when the script exits.
xvfb_fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$xvfb_fd_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -f "$xvfb_fd_file"' EXIT
i=0
while [ ! -s "$xvfb_fd_file" ]; do
  i=$((i + 1))
  [ "$i" -gt 200 ] && { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
DISPLAY=":$(head -n1 "$xvfb_fd_file")"
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
