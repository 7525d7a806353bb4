#!/bin/sh
# The main job: installs what is missing, builds, installs Tandora silently into the build tree's Wine
# prefix, sets up three printers of different papers and margins with PDF output and the job log,
# submits the sample document as the virtual printer would, waits for the engine and reports what
# each printer printed, where the PDF went and what the log says, with a screenshot of the settings
# window showing those slots (under Xvfb). Stops everything it started.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build"
demo="$build/demo"
mkdir -p "$demo"
log="$demo/demo.log"
: >"$log"

step() { echo "== $*"; }
fail() {
    echo "demo: $*" >&2
    echo "demo: the last lines of $log:" >&2
    tail -20 "$log" >&2
    exit 1
}

step "building (the first time installs packages and takes a while; output in $log)"
scripts/build.sh >>"$log" 2>&1 || fail "the build failed"

# The printers: name, default paper (a PPD PageSize) and printable-area margin in points, and a
# description for the report. "Tandora" is the virtual printer's own queue, which prints nothing here.
printers="Tnd-PDF-A Tnd-Margins Tnd-Letter"
describe() {
    case $1 in
    Tnd-PDF-A) echo "A4, no margin" ;;
    Tnd-Margins) echo "A4, margins 1/2 x 3/4 inch" ;;
    Tnd-Letter) echo "US Letter, margin 1/4 inch" ;;
    esac
}
added_queues="Tandora Tnd-Letter"

cleanup() {
    for queue in $added_queues; do
        scripts/cups.sh build remove-queue "$queue" >>"$log" 2>&1 || true
    done
    scripts/wine-prefix.sh build stop >>"$log" 2>&1 || true
    scripts/cups.sh build stop >>"$log" 2>&1 || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "printers: Tnd-PDF-A, Tnd-Margins, Tnd-Letter and the virtual printer's queue Tandora"
scripts/cups.sh build add-queue Tandora A4 0 >>"$log" 2>&1 || fail "cannot add the queue Tandora"
scripts/cups.sh build add-queue Tnd-Letter Letter 18 >>"$log" 2>&1 || fail "cannot add the queue Tnd-Letter"

wine_run() { scripts/wine-run build "$@"; }

step "installing build/bin/TandoraSetup.exe silently"
wine_run build/bin/TandoraSetup.exe /S >>"$log" 2>&1 || fail "the installer failed"

# The user's folders inside the prefix, as Windows paths and as Linux paths.
wine_run cmd /c 'echo %APPDATA%' >"$demo/appdata.txt" 2>>"$log" </dev/null || fail "no APPDATA"
appdata_windows=$(tr -d '\r' <"$demo/appdata.txt" | head -1)
# (printf, not echo: dash's echo reads "\r" in "C:\users\root" as a carriage return)
unix_of() { # a C: path of the prefix
    printf '%s/wineprefix/drive_c/%s\n' "$build" "$(printf '%s' "$1" | sed -e 's/^[Cc]://' -e 's|\\|/|g' -e 's|^/||')"
}
windows_of() { # a Linux path, as Wine's drive Z: shows it
    printf 'Z:%s\n' "$1" | tr / '\\'
}
settings="$(unix_of "$appdata_windows")/Tandora"
pdf_folder="$demo/PDF"
rm -rf "$pdf_folder"
mkdir -p "$settings" "$pdf_folder"

step "three printer slots, PDF output into $pdf_folder, job log on"
{
    printf '[Printers]\r\n'
    slot=0
    for printer in $printers; do
        slot=$((slot + 1))
        printf 'Printer%d=%s\r\nAvailable%d=1\r\nprop%d=0\r\n' $slot "$printer" $slot $slot
    done
    # The window takes a missing "Available" key as on, the engine as off: the other slots say off.
    while [ $slot -lt 10 ]; do
        slot=$((slot + 1))
        printf 'Available%d=0\r\n' $slot
    done
    # Each slot's memo tells its paper, as a user would note it.
    printf '[Memo]\r\n'
    slot=0
    for printer in $printers; do
        slot=$((slot + 1))
        printf 'Printer%d=%s\r\n' $slot "$(describe $printer)"
    done
    printf '[PDF File]\r\nyes=1\r\nFolder=%s\r\nSameName.PDF=1\r\nyyyymmddmm.PDF=0\r\n' "$(windows_of "$pdf_folder")"
    printf 'Overwrite=0\r\nSeqnumber=1\r\n[Interactive Mode]\r\nEnable=0\r\n'
} >"$settings/Tandi.ini"
printf '[Log File]\r\nEnable=1\r\n' >"$settings/Place.ini"

log_file="$build/wineprefix/drive_c/ProgramData/Tandora/Log/$(date +%Y%m%d).log"
log_lines_before=$(cat "$log_file" 2>/dev/null | wc -l)
for printer in $printers; do
    ls "$build/cups/out/$printer" >"$demo/before-$printer.txt" 2>/dev/null || : >"$demo/before-$printer.txt"
done

step "submitting the sample document with tnd-submit"
wine_run build/bin/tnd-submit.exe >"$demo/submit.txt" 2>&1 </dev/null || {
    cat "$demo/submit.txt" >&2
    fail "tnd-submit failed"
}
tr -d '\r' <"$demo/submit.txt" | sed 's/^/   /'

step "waiting for the engine Tandora.exe to end (at most 2 minutes)"
wine_run build/bin/tnd-automate.exe wait-end Tandora.exe 120000 >"$demo/wait.txt" 2>&1 </dev/null || {
    tr -d '\r' <"$demo/wait.txt" >&2
    fail "the engine did not end cleanly"
}

# The PDF a printer wrote for this job: a new file whose size holds still, within 30 seconds.
new_pdf() {
    i=0
    while [ $i -lt 150 ]; do
        for file in $(ls "$build/cups/out/$1" 2>/dev/null | grep '\.pdf$'); do
            if ! grep -qxF "$file" "$demo/before-$1.txt"; then
                path="$build/cups/out/$1/$file"
                size=$(stat -c %s "$path")
                sleep 0.3
                if [ "$size" -gt 0 ] && [ "$size" = "$(stat -c %s "$path")" ]; then
                    echo "$path"
                    return 0
                fi
            fi
        done
        sleep 0.2
        i=$((i + 1))
    done
    return 1
}

pages_of() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
sheet_of() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Page size: *//p' | head -1; }

# Wine turns a landscape page onto the portrait sheet, so its words run upwards: a page is landscape
# when most of its longer words are higher than wide.
orientations() {
    list=""
    page=1
    count=$(pages_of "$1")
    while [ "$page" -le "${count:-0}" ]; do
        list="$list $(pdftotext -bbox -f $page -l $page "$1" - 2>/dev/null | awk -F'"' '
            /<word / {
                text = $9; sub(/^>/, "", text); sub(/<.*/, "", text)
                if (length(text) < 4) next
                if ($8 - $4 > $6 - $2) tall++; else wide++
            }
            END { print (tall > wide) ? "landscape" : "portrait" }')"
        page=$((page + 1))
    done
    echo "${list# }"
}

relative() { echo "${1#"$root/"}"; }

step "waiting for the printers' PDFs (at most 30 seconds each)"
for printer in $printers; do
    new_pdf $printer >"$demo/pdf-$printer.txt" || : >"$demo/pdf-$printer.txt"
done

step "a screenshot of the settings window with these slots, under Xvfb"
screenshot="$demo/settings-window.png"
rm -f "$screenshot"
# In a subshell: the screenshot prefix has an environment of its own. (dash's "." passes no
# arguments: wine-env.sh reads the build tree from this shell's own $1.)
(
    set -- "$build"
    . scripts/wine-env.sh "$build"
    . scripts/x11-prefix.sh
    trap x11_stop EXIT
    rm -rf "$x11_settings"
    mkdir -p "$x11_settings"
    cp "$settings/Tandi.ini" "$x11_settings/"
    shoot_window en C.UTF-8 "$screenshot"
) >>"$log" 2>&1 || rm -f "$screenshot"

# The report, also kept in build/demo/report.txt; its status is 1 when anything is missing.
report() {
    status=0
    echo
    echo "Tandora demo report"
    echo "==================="
    echo
    echo "Document: \"Tandora sample document\", 3 pages, the second one landscape."
    echo
    for printer in $printers; do
        echo "$printer ($(describe $printer))"
        pdf=$(cat "$demo/pdf-$printer.txt")
        if [ -n "$pdf" ]; then
            echo "  PDF:          $(relative "$pdf")"
            echo "  pages:        $(pages_of "$pdf") on $(sheet_of "$pdf")"
            echo "  orientation:  $(orientations "$pdf")"
        else
            echo "  no PDF arrived"
            status=1
        fi
    done
    echo
    delivered="$pdf_folder/Tandora sample document.pdf"
    echo "Delivered PDF"
    if [ -f "$delivered" ]; then
        printf '  %s\n' "$(windows_of "$delivered")"
        echo "  = $(relative "$delivered"), $(pages_of "$delivered") pages"
    else
        echo "  none in $(relative "$pdf_folder")"
        status=1
    fi
    echo
    if [ -f "$screenshot" ]; then
        echo "Settings window: $(relative "$screenshot")"
    else
        echo "Settings window: no screenshot (see $(relative "$log"))"
        status=1
    fi
    echo
    echo "Job log ($(relative "$log_file"))"
    if [ -f "$log_file" ]; then
        tail -n +$((log_lines_before + 1)) "$log_file" | iconv -f CP932 -t UTF-8 | tr -d '\r' | sed 's/^/  /'
    else
        echo "  no log written"
        status=1
    fi
    return $status
}

status=0
report >"$demo/report.txt" || status=1
cat "$demo/report.txt"
exit $status
