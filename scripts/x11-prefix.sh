# The screenshot prefix of the pictures (settings window, plug-in pages, the demo's window). Sourced
# after wine-env.sh, with $build (the build tree) and $log (a log file) set: starts Xvfb and
# points Wine at the screenshot prefix BUILD_DIR/screenshot-prefix, made once: the X11 driver, one
# virtual desktop for all its programs, Wine's fonts and a Japanese dialog font, and a small
# installation of the settings window in C:\Tandora. The test prefix keeps its null driver.
# Afterwards: DISPLAY, WINEPREFIX, x11_settings (the user's settings folder of that prefix), and the
# functions shoot_window and x11_stop.

for tool in Xvfb import convert; do
    command -v $tool >/dev/null || { echo "screenshots: $tool is missing (scripts/install-packages.sh)" >&2; exit 1; }
done
export WINEPREFIX="$build/screenshot-prefix"

rm -f "$build/xvfb.display"
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$build/xvfb.display" 2>>"$log" &
x11_xvfb=$!
x11_stop() {
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    kill $x11_xvfb 2>/dev/null || true
}
i=0
while [ ! -s "$build/xvfb.display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=":$(head -1 "$build/xvfb.display")"

if [ ! -f "$WINEPREFIX/.tnd-ready" ]; then
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot --init >>"$log" 2>&1
    "$WINESERVER" -w
    "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$log" 2>&1
    # Every program of this prefix draws into one virtual desktop, whose frame Wine paints itself.
    "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$log" 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 760x700 /f >>"$log" 2>&1
    # Wine's own fonts (the caption buttons' symbols, Tahoma), and a Japanese font under the file name
    # to which Windows links its dialog font, so that Japanese texts show in any session as on Windows.
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$fonts/" 2>>"$log" || true
    ipa=$(fc-match -f '%{file}' 'IPAGothic' 2>/dev/null || true)
    [ -f "$ipa" ] && cp "$ipa" "$fonts/msgothic.ttc"
    "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAGothic /f >>"$log" 2>&1
    touch "$WINEPREFIX/.tnd-ready"
fi

# A small installation and the settings folder of the prefix's user.
mkdir -p "$WINEPREFIX/drive_c/Tandora/Output"
cp "$build/bin/Tnd3UI.exe" "$WINEPREFIX/drive_c/Tandora/"
"$WINE" reg add 'HKLM\Software\Ombrix\Tandora' /v 'Installation Directory' /d 'C:\Tandora' /f >>"$log" 2>&1
x11_settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Tandora"

# shoot_window ja|en LOCALE PNG: the settings window of that language, started with "/m" on what the
# settings folder holds now, as a picture of its frame; the prefix's programs end afterwards.
shoot_window() {
    rm -f "$build/window.rect"
    LANG=$2 LC_ALL=$2 "$WINE" 'C:\Tandora\Tnd3UI.exe' /m >>"$log" 2>&1 &
    LANG=$2 LC_ALL=$2 "$WINE" "$build/bin/tnd-wait-window.exe" "$1" >"$build/window.rect" 2>>"$log" || true
    rect=$(tr -d '\r' <"$build/window.rect" | head -1)
    if [ -z "$rect" ]; then
        echo "screenshots: the $1 window did not appear (see $log)" >&2
        "$WINESERVER" -k 2>/dev/null || true
        return 1
    fi
    import -display "$DISPLAY" -window root "$3.full.png"
    convert "$3.full.png" -crop "$rect" +repage "$3"
    rm -f "$3.full.png"
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
}
