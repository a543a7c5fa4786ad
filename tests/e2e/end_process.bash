# end_process PID: ends a child process by its pid and waits for it (a hard
# kill after 5 s). Shared by the end-to-end tests and bench/peers.sh.
end_process() {
  kill "$1" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
