# Orca started for a test run; sourced by screen_reader.sh (the desktop) and
# page_screen_reader.sh (the page), each of which defines `driver` and `fail`.
#
# Orca allows one instance per user: it looks for others by name among all
# the machine's processes and, with --replace, kills them (another run's, or
# the user's own screen reader). Our runs take turns on a lock, held until
# the sourcing script ends; and where unshare can make one, Orca runs in a
# process namespace of its own, where it sees no other Orca to kill.
#
# There is no speech synthesiser: Orca's debug file records every phrase it
# would speak ("SPEECH OUTPUT: '...'"), to be read once Orca has stopped,
# since it writes it in blocks. Its attempt to start speech-dispatcher fails
# at once instead of waiting for an audio device.

# start_orca WORK: Orca on the accessibility bus, its log in WORK/orca.log;
# sets orca_pid (Orca itself, to be signalled) and orca_job (to wait for).
# Commands started afterwards should not hold the lock: give them
# {orca_lock}>&-.
start_orca() {
  local work=$1 isolated=()
  exec {orca_lock}>"${TMPDIR:-/tmp}/sumora-orca-$(id -u).lock"
  flock "$orca_lock"
  # A shell is the namespace's first process, Orca its child: the first
  # process of a namespace cannot be killed from inside it, and Orca, when
  # its shutdown goes wrong, kills itself.
  unshare --pid --fork --mount-proc true 2>/dev/null &&
    isolated=(unshare --pid --fork --mount-proc --kill-child /bin/sh -c '"$@" & wait $!' orca-namespace)
  SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$work/no-speech-dispatcher" "${isolated[@]}" \
    orca --replace --user-prefs="$work/prefs" --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 {orca_lock}>&- &
  orca_job=$!
  driver on-bus orca || fail "Orca did not come onto the accessibility bus: $(tail -n 5 "$work/orca.out")"
  orca_pid=$orca_job
  ((${#isolated[@]} == 0)) || orca_pid=$(pgrep -x orca -P "$(pgrep -P "$orca_job")")
}
