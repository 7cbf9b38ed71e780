# Sourced by the install tests. Needs $work, where each start <name> left its messages in
# $work/<name>.messages and its home in $work/<name>-home, $status (how that start ended) and fail.

# A damaged install is told in one message, naming what and where and saying what to do; the
# program ends with status 1 before it writes anything into the user's folders.
expect_refused() {
  local name=$1 words=$2
  [ "$status" -eq 1 ] || { tail -n 20 "$work/$name.messages" >&2; fail "$name: status $status, not 1"; }
  local boxes
  boxes=$(grep -c "^\[message\]" "$work/$name.messages" || true)
  [ "$boxes" -eq 1 ] || { cat "$work/$name.messages" >&2; fail "$name: told in $boxes messages, not one"; }
  grep -qF "$words" "$work/$name.messages" || { cat "$work/$name.messages" >&2; fail "$name: the message lacks \"$words\""; }
  grep -q "install the program again" "$work/$name.messages" || fail "$name: the message does not say what to do"
  [ ! -e "$work/$name-home/Documents/Zuva4Std" ] && [ ! -e "$work/$name-home/Documents/Zuva4Pro" ] || \
    fail "$name: the damaged install wrote into the user's documents folder"
}
