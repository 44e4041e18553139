#!/bin/sh
# Runs a command and checks its exit status and one whole line of its
# standard error (empty: not checked), and that it ends within 10 s.
#   expect_exit.sh STATUS LINE COMMAND [ARGS...]
status=$1
line=$2
shift 2
err=$(mktemp)
timeout 10 "$@" >/dev/null 2>"$err"
rc=$?
if [ "$rc" -ne "$status" ]; then
  echo "exit status $rc, expected $status" >&2
  cat "$err" >&2
  rm -f "$err"
  exit 1
fi
if [ -n "$line" ] && ! grep -qxF -- "$line" "$err"; then
  echo "standard error lacks the line: $line" >&2
  cat "$err" >&2
  rm -f "$err"
  exit 1
fi
rm -f "$err"
