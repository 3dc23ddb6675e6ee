# Sourced: waiting for a condition with a deadline instead of for a fixed time.
#   wait_until SECONDS COMMAND...   runs COMMAND every 0.1 s until it succeeds
#                                   (status 0) or SECONDS have passed (status 1)

wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1 # the interval between two looks, not a wait for the condition
  done
}
