#!/bin/sh
# The main job: builds everything and prints a page on the private printers under Wine, then shows
# where the PDFs arrived and what they say.
set -e
cd "$(dirname "$0")/.."
scripts/build.sh
build=$(pwd)/build
status=0
for printer in Tnd-PDF-A Tnd-PDF-B; do
    before=$(ls "$build/cups/out/$printer" 2>/dev/null | wc -l)
    scripts/wine-run build build/bin/tnd-printpage.exe "$printer" "Tandora demo page for $printer" \
        >"$build/demo.log" 2>&1 || status=1
    i=0
    while [ "$(ls "$build/cups/out/$printer" | wc -l)" -le "$before" ] && [ $i -lt 100 ]; do
        sleep 0.2
        i=$((i + 1))
    done
    sleep 0.5
    pdf=$(ls -t "$build/cups/out/$printer"/*.pdf 2>/dev/null | head -1)
    if [ -n "$pdf" ]; then
        echo "$printer: $pdf"
        pdftotext "$pdf" - | sed 's/^/    /' | grep -v '^ *$' || true
    else
        echo "$printer: no PDF arrived" >&2
        status=1
    fi
done
scripts/wine-prefix.sh build stop
scripts/cups.sh build stop
exit $status
