# shellcheck shell=bash
# Shell functions shared by the Wine test runner and tools/run_installer.sh:
# a private Xvfb display, a template Wine prefix, and a Wine virtual desktop
# of the screen's size. Source it; it defines functions and sets nothing else.
#
# Why a virtual desktop: without a window manager, Wine's X11 driver leaves
# maximizing to the window manager, so a maximized window keeps its created
# size. Inside a Wine virtual desktop Wine itself maximizes and draws the
# title bars, as Windows does. The desktop is named "Default" and sized in
# the prefix's registry (HKCU\Software\Wine\Explorer "Desktop" and its
# "Desktops" subkey); a prefix copy can be resized with set_desktop_size.

# The environment every Wine process of ours runs with: no debug output, no
# Mono or Gecko prompts, nothing written to the real desktop or menus.
wine_bench_environment() {
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    export WINEARCH=win32
}

# start_xvfb WIDTHxHEIGHT LOG: starts Xvfb on a free display number (Xvfb
# picks it and tells it through -displayfd) and sets xvfb_pid and xvfb_display
# (":N"). Returns 1 when Xvfb did not come up within 10 s.
start_xvfb() {
    local size=$1 log=$2 display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$display_file" > "$log" 2>&1 &
    xvfb_pid=$!
    local _
    for _ in $(seq 1 200); do
        [ -s "$display_file" ] && break
        kill -0 "$xvfb_pid" 2> /dev/null || break
        sleep 0.05
    done
    xvfb_display=":$(head -n1 "$display_file")"
    rm -f "$display_file"
    [ "$xvfb_display" != ":" ] || { kill "$xvfb_pid" 2> /dev/null; xvfb_pid=""; return 1; }
}

# stop_xvfb PID: ends an Xvfb this script started, and waits for it.
stop_xvfb() {
    [ -n "${1:-}" ] || return 0
    kill "$1" 2> /dev/null
    wait "$1" 2> /dev/null
    return 0
}

# link_wine_fonts PREFIX: Wine's own fonts (Debian's fonts-wine: Marlett,
# which draws the title-bar buttons, Tahoma, MS Sans Serif, ...) in the
# prefix's C:\windows\Fonts, where Wine, like Windows, loads every font it
# finds. Without them Wine falls back to DejaVu Sans for every face and draws
# the title-bar buttons as letters ("r", "0", "1"): Debian's Wine 8 looks for
# its fonts at its data folder plus "\../fonts" (Z:\usr\share\wine\../fonts),
# a path with a slash inside one name that it never opens, while fonts-wine
# puts them in /usr/share/wine/fonts. Links, so a prefix copy stays small.
link_wine_fonts() {
    local fonts=$1/drive_c/windows/Fonts source=${WINE_FONTS_DIR:-/usr/share/wine/fonts} font
    if [ ! -d "$source" ]; then
        echo "warning: no $source (package fonts-wine): Wine will draw without its own fonts" >&2
        return 0
    fi
    mkdir -p "$fonts"
    for font in "$source"/*; do
        [ -e "$fonts/${font##*/}" ] || ln -s "$font" "$fonts/${font##*/}"
    done
}

# make_wine_template DIR [DESKTOP_SIZE]: a fresh prefix in DIR/prefix with
# its own HOME in DIR/home and Wine's own fonts (link_wine_fonts); with
# DESKTOP_SIZE (WIDTHxHEIGHT) every program in it runs on a virtual desktop
# of that size. Takes about 10 s.
make_wine_template() {
    local dir=$1 size=${2:-}
    mkdir -p "$dir/home"
    (
        export HOME="$dir/home" WINEPREFIX="$dir/prefix"
        unset DISPLAY
        wineboot -i > "$dir/wineboot.log" 2>&1 || exit 1
        if [ -n "$size" ]; then
            wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1 &&
                wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f > /dev/null 2>&1 ||
                exit 1
        fi
        # The registry reaches user.reg only when the server ends.
        wineserver -w
    ) || return 1
    # wineboot links Desktop, Documents, ... to HOME by absolute path, which
    # would make every copy of the template share the template's HOME as
    # its desktop. Plain folders keep each copy's shell folders its own.
    local link
    for link in "$dir"/prefix/drive_c/users/*/*; do
        [ -L "$link" ] || continue
        rm "$link" && mkdir "$link"
    done
    link_wine_fonts "$dir/prefix"
}

# set_desktop_size PREFIX WIDTHxHEIGHT: resizes the virtual desktop of a
# prefix whose server is not running (the registry files are plain text).
set_desktop_size() {
    local user_reg=$1/user.reg size=$2
    awk -v size="$size" '
        /^\[/ { in_desktops = ($0 ~ /^\[Software\\\\Wine\\\\Explorer\\\\Desktops\]/) }
        in_desktops && /^"Default"=/ { $0 = "\"Default\"=\"" size "\"" }
        { print }' "$user_reg" > "$user_reg.new" && mv "$user_reg.new" "$user_reg"
}

# remove_virtual_desktop PREFIX: programs of this prefix (its server not
# running) get windows of their own on the display again.
remove_virtual_desktop() {
    local user_reg=$1/user.reg
    awk '
        /^\[/ { in_explorer = ($0 ~ /^\[Software\\\\Wine\\\\Explorer\]/) }
        in_explorer && /^"Desktop"=/ { next }
        { print }' "$user_reg" > "$user_reg.new" && mv "$user_reg.new" "$user_reg"
}

# unix_to_wine_path PATH: the Z: drive's name for a Unix path.
unix_to_wine_path() {
    local path=$1
    printf 'Z:%s' "${path//\//\\}"
}
