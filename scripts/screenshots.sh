#!/bin/sh
# Screenshots of the settings window, Japanese and English, under Xvfb: BUILD_DIR/screenshots/*.png.
# A Wine prefix of its own (BUILD_DIR/screenshot-prefix) draws with the X11 driver in a virtual desktop;
# the test prefix keeps its null driver. Usage: screenshots.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
set -- "$build"
. "$here/wine-env.sh" "$build"
out="$build/screenshots"
log="$build/screenshots.log"
mkdir -p "$out"
: >"$log"
. "$here/x11-prefix.sh"
trap x11_stop EXIT
settings=$x11_settings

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
    shoot_window "$1" "$2" "$out/window-$1.png"
    echo "screenshot: $out/window-$1.png"
}

shoot ja ja_JP.UTF-8 既定 経理部 "2階 カラー" "1階 モノクロ"
shoot en C.UTF-8 Default Accounting "2nd floor, colour" "1st floor, mono"
