#!/bin/sh
# Screenshots of the settings window, Japanese and English, under Xvfb: BUILD_DIR/screenshots/*.png.
# A Wine prefix of its own (BUILD_DIR/screenshot-prefix) draws with the X11 driver in a virtual desktop;
# the test prefix keeps its null driver. Usage: screenshots.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
. "$here/wine-env.sh" "$build"
export WINEPREFIX="$build/screenshot-prefix"
out="$build/screenshots"
log="$build/screenshots.log"
mkdir -p "$out"
: >"$log"

for tool in Xvfb import; do
    command -v $tool >/dev/null || { echo "screenshots: $tool is missing (scripts/install-packages.sh)" >&2; exit 1; }
done

rm -f "$build/xvfb.display"
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$build/xvfb.display" 2>>"$log" &
xvfb=$!
cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    kill $xvfb 2>/dev/null || true
}
trap cleanup EXIT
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

# A small installation and a settings folder that looks like a user's.
install="$WINEPREFIX/drive_c/Tandora"
mkdir -p "$install/Output"
cp "$build/bin/Tnd3UI.exe" "$install/"
"$WINE" reg add 'HKLM\Software\Ombrix\Tandora' /v 'Installation Directory' /d 'C:\Tandora' /f >>"$log" 2>&1
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Tandora"

shoot() { # language LANG default-group other-group memo1 memo2
    rm -rf "$settings"
    mkdir -p "$settings/$3" "$settings/$4"
    {
        printf '[Printers]\r\nPrinter1=Tnd-PDF-A\r\nAvailable1=1\r\nprop1=1\r\n'
        printf 'Printer2=Tnd-PDF-B\r\nAvailable2=1\r\nprop2=0\r\nPrinter3=Tnd-Margins\r\nAvailable3=0\r\n'
        printf '[Memo]\r\n'
        printf 'Printer1=%s\r\nPrinter2=%s\r\n' "$5" "$6"
        printf '[Print Group]\r\nCurrent Selected=%s\r\n' "$3"
        printf '[PDF File]\r\nyes=1\r\nFolder=C:\\users\\Public\\Documents\r\n'
        printf '[Interactive Mode]\r\nEnable=1\r\n'
    } | iconv -f UTF-8 -t CP932 >"$settings/Tandi.ini"
    rm -f "$build/window.rect"
    LANG=$2 LC_ALL=$2 "$WINE" 'C:\Tandora\Tnd3UI.exe' /m >>"$log" 2>&1 &
    LANG=$2 LC_ALL=$2 "$WINE" "$build/bin/tnd-wait-window.exe" "$1" >"$build/window.rect" 2>>"$log" || true
    rect=$(tr -d '\r' <"$build/window.rect" | head -1)
    if [ -z "$rect" ]; then
        echo "screenshots: the $1 window did not appear (see $log)" >&2
        return 1
    fi
    import -display "$DISPLAY" -window root "$out/window-$1-full.png"
    convert "$out/window-$1-full.png" -crop "$rect" +repage "$out/window-$1.png"
    rm -f "$out/window-$1-full.png"
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    echo "screenshot: $out/window-$1.png"
}

shoot ja ja_JP.UTF-8 既定 経理部 "2階 カラー" "1階 モノクロ"
shoot en C.UTF-8 Default Accounting "2nd floor, colour" "1st floor, mono"
