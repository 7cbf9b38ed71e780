# Sourced by the bench scripts that run the real program on an X server of their own: Xvfb at
# 1280x1024 with openbox, DISPLAY set for them, SDL's dummy sound and the software renderer. Needs
# $work (the script's own folder, removed at the end); the program started later goes in $pid and is
# stopped at the end, then the window manager and the X server.
# start_desktop [N]: the X server on display :N, else on one it picks free.
start_desktop() {
    if [ -n "${1:-}" ]; then
        Xvfb ":$1" -screen 0 1280x1024x24 >/dev/null 2>&1 &
        echo "$1" >"$work/display"; sleep 1
    else
        Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
    fi
    xvfb=$!
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
    openbox >/dev/null 2>&1 &
    wm=$!
    trap stop_desktop EXIT
}
stop_desktop() { [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; sleep 1; kill "$wm" "$xvfb" 2>/dev/null; rm -rf "$work"; }
