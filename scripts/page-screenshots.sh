#!/bin/sh
# Pictures of the driver UI plug-in's property pages: page-screenshots.sh BUILD_DIR OUTDIR
# Runs tnd-show-pages on an Xvfb display in a Wine prefix of its own (the test prefix draws nothing
# with its null display driver) and leaves one PNG per page in OUTDIR.
set -e
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh" "$1"
out=$(mkdir -p "$2" && cd "$2" && pwd)
export WINEPREFIX="$TND_BUILD_DIR/wineprefix-x11"
log="$TND_BUILD_DIR/page-screenshots.log"

display=:$((90 + $(id -u) % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >>"$log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
trap '"$WINESERVER" -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
sleep 1

if [ ! -f "$WINEPREFIX/.tnd-ready" ]; then
    "$WINE" wineboot --init >>"$log" 2>&1
    "$WINESERVER" -w
    "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$log" 2>&1
    # The keys an installation leaves, so that the pages show its values.
    key='HKLM\Software\Ombrix\Tandora'
    for group in 'Application\Postconverter' Converter 'Converter\EMF' 'Converter\PDF'; do
        "$WINE" reg add "$key\\$group" /f >>"$log" 2>&1
    done
    "$WINE" reg add "$key" /v Version /d 11.00 /f >>"$log" 2>&1
    "$WINE" reg add "$key\Application\Postconverter" /v Enabled /t REG_DWORD /d 1 /f >>"$log" 2>&1
    "$WINE" reg add "$key\Application\Postconverter" /v "Executable File" \
        /d 'C:\Program Files\Tandora\Tandora.exe' /f >>"$log" 2>&1
    "$WINE" reg add "$key\Converter" /v "Output Directory" /d 'C:\Program Files\Tandora\Output' /f >>"$log" 2>&1
    "$WINE" reg add "$key\Converter\PDF" /v Enabled /t REG_DWORD /d 1 /f >>"$log" 2>&1
    touch "$WINEPREFIX/.tnd-ready"
fi

rm -f "$out"/page-*.bmp "$out"/page-*.png
# Z: is the root of the Linux file system in every prefix.
timeout 120 "$WINE" "$TND_BUILD_DIR/bin/tnd-show-pages.exe" "Z:$(echo "$out" | tr / '\\')" >>"$log" 2>&1
for bmp in "$out"/page-*.bmp; do
    convert "$bmp" "${bmp%.bmp}.png"
    rm -f "$bmp"
done
ls "$out"/page-*.png
