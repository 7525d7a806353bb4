#!/bin/sh
# Pictures of the driver UI plug-in's property pages: page-screenshots.sh BUILD_DIR OUTDIR
# Runs tnd-show-pages on an Xvfb display in the screenshot prefix (scripts/x11-prefix.sh; the test
# prefix draws nothing with its null display driver) and leaves one PNG per page in OUTDIR.
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
log="$build/page-screenshots.log"
: >"$log"
# (dash's "." passes no arguments: wine-env.sh reads this script's own $1.)
set -- "$build"
. "$here/wine-env.sh" "$build"
. "$here/x11-prefix.sh"
trap x11_stop EXIT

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

rm -f "$out"/page-*.bmp "$out"/page-*.png
# Z: is the root of the Linux file system in every prefix.
timeout 120 "$WINE" "$build/bin/tnd-show-pages.exe" "Z:$(echo "$out" | tr / '\\')" >>"$log" 2>&1
for bmp in "$out"/page-*.bmp; do
    convert "$bmp" "${bmp%.bmp}.png"
    rm -f "$bmp"
done
ls "$out"/page-*.png
