# End-to-end cases that run alike on the Linux launcher and on the Windows one under Wine: both
# end-to-end scripts source this file after tests/e2e/harness.sh, and each registers these cases
# under its own group (add_end_to_end_cases ... SHARED this file).

# Enter pressed four times as fast as keys go, with launcher.ini read-only: the game starts once,
# and the box of the failed save waits for a key pressed on it, not one typed before it showed.
# Writable again, Close saves.
case_fast_enter_with_read_only_file() {
    printf '%s' "$DEFAULTS" >"$game/launcher.ini"
    chmod 444 "$game/launcher.ini"
    open_window
    xdo key --delay 0 Return Return Return Return
    answer_box
    still_running
    chmod 644 "$game/launcher.ini"
    focus "$main"
    close_saves "$DEFAULTS"
    wait_games_ended
    expect_eq "game starts" "-w1024|-h768|-f2" "$(starts)"
}
