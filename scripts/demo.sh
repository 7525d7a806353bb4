#!/bin/sh
# The main job: installs what is missing, builds, installs Tandora silently into the build tree's Wine
# prefix, sets up three printers of different papers and margins with PDF output and the job log,
# adds the virtual printer's queue "Tandora" to the private CUPS, prints the built English help with
# `lp -d Tandora` and a text file from Wine's notepad, waits for every slot printer's PDF and for the
# engine, and reports what each printer printed, where the PDFs went and what the log says, with a
# picture of the pages (original and printed) and one of the settings window showing those slots
# (under Xvfb). Stops everything it started.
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
for file in build/bin/HelpEn.pdf build/bin/Help.pdf build/bin/TandoraSetup.exe build/bin/tnd-automate.exe; do
    [ -f "$file" ] || fail "the build made no $file"
done
for tool in lp lpstat lpadmin pdfinfo pdftotext pdftoppm montage convert; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/install-packages.sh)"
done
export CUPS_SERVER="$build/cups/cups.sock"

# The slot printers: name, default paper (a PPD PageSize) and printable-area margin in points, and a
# description for the report.
printers="Tnd-PDF-A Tnd-Margins Tnd-Letter"
describe() {
    case $1 in
    Tnd-PDF-A) echo "A4, no margin" ;;
    Tnd-Margins) echo "A4, margins 1/2 x 3/4 inch" ;;
    Tnd-Letter) echo "US Letter, margin 1/4 inch" ;;
    esac
}
default_printer=Tnd-PDF-A
notepad_pid=""

wine_run() { scripts/wine-run build "$@"; }
automate() { wine_run build/bin/tnd-automate.exe "$@"; }

cleanup() {
    if [ -n "$notepad_pid" ] && kill -0 "$notepad_pid" 2>/dev/null; then
        kill "$notepad_pid" 2>/dev/null || true
    fi
    lpadmin -d "$default_printer" >>"$log" 2>&1 || true
    cancel -a Tandora >>"$log" 2>&1 || true
    for queue in Tandora Tnd-Letter; do
        scripts/cups.sh build remove-queue "$queue" >>"$log" 2>&1 || true
    done
    scripts/wine-prefix.sh build stop >>"$log" 2>&1 || true
    scripts/cups.sh build stop >>"$log" 2>&1 || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "printers: Tnd-PDF-A, Tnd-Margins, Tnd-Letter and the virtual printer Tandora for user $(id -un)"
scripts/cups.sh build add-queue Tnd-Letter Letter 18 >>"$log" 2>&1 || fail "cannot add the queue Tnd-Letter"
scripts/cups.sh build add-tandora >>"$log" 2>&1 || fail "cannot add the virtual printer's queue Tandora"
scripts/cups.sh build user-setup "$(id -un)" >>"$log" 2>&1 || fail "cannot write the Tandora set-up of $(id -un)"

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
jobs_dir="$demo/jobs"
rm -rf "$pdf_folder" "$jobs_dir"
mkdir -p "$settings" "$pdf_folder" "$jobs_dir"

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

# A job's files: build/demo/jobs/NAME/ holds what was there before it (each printer's PDFs, the PDF
# folder, the job log's length), its title, its original, its CUPS job and what became of it.
begin_job() { # NAME ORIGINAL [TITLE]
    dir="$jobs_dir/$1"
    mkdir -p "$dir"
    printf '%s\n' "$2" >"$dir/original"
    printf '%s\n' "${3:-}" >"$dir/title"
    for printer in $printers; do
        ls "$build/cups/out/$printer" >"$dir/before-$printer" 2>/dev/null || : >"$dir/before-$printer"
    done
    ls "$pdf_folder" >"$dir/before-delivered"
    cat "$log_file" 2>/dev/null | wc -l >"$dir/log-before"
    : >"$dir/problems"
}

problem() { # NAME TEXT: kept for the report
    printf '%s\n' "$2" >>"$jobs_dir/$1/problems"
}

# The queue's jobs in every state, one id a line.
tandora_jobs() { lpstat -W all -o Tandora 2>/dev/null | awk '{ print $1 }'; }

# What `lpstat -l` says of one job (its state message included).
job_status() {
    lpstat -W all -l -o Tandora 2>/dev/null | awk -v id="$1" '
        /^[^ \t]/ { mine = ($1 == id) }
        mine { print }'
}

# The PDF a printer wrote since the listing BEFORE: a new file whose size holds still, within a minute.
new_pdf() { # PRINTER BEFORE
    i=0
    while [ $i -lt 200 ]; do
        for file in $(ls "$build/cups/out/$1" 2>/dev/null | grep '\.pdf$'); do
            if ! grep -qxF "$file" "$2"; then
                path="$build/cups/out/$1/$file"
                size=$(stat -c %s "$path")
                sleep 0.3
                if [ "$size" -gt 0 ] && [ "$size" = "$(stat -c %s "$path")" ]; then
                    echo "$path"
                    return 0
                fi
            fi
        done
        sleep 0.3
        i=$((i + 1))
    done
    return 1
}

# Follows the CUPS job ID of the job NAME to its end: the backend converts it and hands it to the
# engine (the job leaves the queue), the engine prints on every slot printer and ends, the printers'
# PDFs arrive. What is missing becomes a problem of the job.
await_job() { # NAME ID
    dir="$jobs_dir/$1"
    printf '%s\n' "$2" >"$dir/id"
    i=0
    while lpstat -o Tandora 2>/dev/null | awk '{ print $1 }' | grep -qxF "$2"; do
        i=$((i + 1))
        # A job the backend cannot run now is held with its reason (see docs/virtual-printer.md).
        if job_status "$2" >"$dir/status" && grep -q 'job-hold-until' "$dir/status"; then
            problem "$1" "job $2 is held in the queue:"
            sed 's/^/    /' "$dir/status" >>"$dir/problems"
            return 0
        fi
        if [ $i -gt 600 ]; then
            problem "$1" "job $2 is still in the queue after 5 minutes:"
            sed 's/^/    /' "$dir/status" >>"$dir/problems"
            return 0
        fi
        sleep 0.5
    done
    if ! automate wait-end Tandora.exe 300000 >"$dir/engine.txt" 2>&1 </dev/null; then
        problem "$1" "the engine did not end cleanly: $(tr -d '\r' <"$dir/engine.txt" | tr '\n' ' ')"
    fi
    for printer in $printers; do
        new_pdf $printer "$dir/before-$printer" >"$dir/pdf-$printer" || : >"$dir/pdf-$printer"
    done
    ls "$pdf_folder" | grep -vxF -f "$dir/before-delivered" | head -1 >"$dir/delivered" || true
    cat "$log_file" 2>/dev/null | wc -l >"$dir/log-after"
    if [ ! -s "$dir/pdf-Tnd-PDF-A" ] && [ ! -s "$dir/pdf-Tnd-Margins" ] && [ ! -s "$dir/pdf-Tnd-Letter" ]; then
        problem "$1" "what CUPS says of job $2:"
        job_status "$2" | sed 's/^/    /' >>"$dir/problems"
    fi
}

print_file() { # NAME TITLE FILE: `lp -d Tandora -t TITLE FILE`, then follows the job
    begin_job "$1" "$3" "$2"
    lp -d Tandora -t "$2" "$3" >"$jobs_dir/$1/lp.txt" 2>&1 || fail "lp refused $3: $(cat "$jobs_dir/$1/lp.txt")"
    id=$(sed -n 's/^request id is \([^ ]*\) .*/\1/p' "$jobs_dir/$1/lp.txt")
    [ -n "$id" ] || fail "lp gave no job id: $(cat "$jobs_dir/$1/lp.txt")"
    await_job "$1" "$id"
}

step "printing build/bin/HelpEn.pdf with lp -d Tandora (the engine prints it on three printers)"
print_file help-en "Tandora Help (English)" "$build/bin/HelpEn.pdf"

step "printing build/bin/Help.pdf (Japanese) with lp -d Tandora"
print_file help-ja "Tandora Help (Japanese)" "$build/bin/Help.pdf"

step "printing a text file from Wine's notepad (Tandora the default printer for the moment)"
note="$demo/note.txt"
{
    echo "Tandora demo: a text file printed from Wine's notepad."
    echo
    echo "Notepad prints to the default printer, the virtual printer Tandora; Wine hands the job"
    echo "to CUPS as PostScript, CUPS's filters make a PDF of it, the backend converts the pages"
    echo "and the engine prints them on every slot printer: Tnd-PDF-A, Tnd-Margins and Tnd-Letter."
    echo
    date -u '+Printed on %Y-%m-%d at %H:%M UTC.'
} >"$note"
begin_job notepad "$note"
tandora_jobs >"$jobs_dir/notepad/ids-before"
lpadmin -d Tandora >>"$log" 2>&1 || fail "cannot make Tandora the default printer"
wine_run notepad.exe /p "$(windows_of "$note")" >"$jobs_dir/notepad/notepad.txt" 2>&1 </dev/null &
notepad_pid=$!
# Notepad's print command opens the common Print dialog; its OK prints to the default printer.
if automate wait-window Print 60000 >>"$log" 2>&1 </dev/null &&
    automate command Print 1 >>"$log" 2>&1 </dev/null; then
    # The job reaches CUPS when Wine's printer driver ends the document.
    id=""
    i=0
    while [ -z "$id" ] && [ $i -lt 120 ]; do
        sleep 0.5
        id=$(tandora_jobs | grep -vxF -f "$jobs_dir/notepad/ids-before" | head -1) || true
        i=$((i + 1))
    done
else
    id=""
    problem notepad "notepad's Print dialog did not appear or did not take OK"
fi
lpadmin -d "$default_printer" >>"$log" 2>&1 || true
# Notepad stays open after printing: close its window (class "Notepad") as a user would.
automate windows >"$jobs_dir/notepad/windows.txt" 2>>"$log" </dev/null || true
caption=$(tr -d '\r' <"$jobs_dir/notepad/windows.txt" | awk '$2 == "Notepad"' | sed 's/^[^"]*"//; s/"$//' | head -1)
[ -z "$caption" ] || automate close "$caption" >>"$log" 2>&1 </dev/null || true
i=0
while kill -0 "$notepad_pid" 2>/dev/null && [ $i -lt 50 ]; do
    sleep 0.2
    i=$((i + 1))
done
if kill -0 "$notepad_pid" 2>/dev/null; then
    problem notepad "notepad did not close; ended it"
    kill "$notepad_pid" 2>/dev/null || true
fi
notepad_pid=""
if [ -n "$id" ]; then
    await_job notepad "$id"
else
    problem notepad "no job of notepad reached the queue Tandora within a minute"
fi

pages_of() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
sheet_of() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Page size: *//p' | head -1; }

# How each printed page lies on its sheet: its thumbnail, cut to what is drawn (so that margins and
# scale do not count), is compared (normalised cross-correlation) with the job's own page cut alike,
# upright, turned by a quarter either way and upside down; the closest wins. The pages' words cannot
# tell: the backend draws text as outlines whenever a font's glyphs have no character names (as in
# most PDFs with embedded font subsets). Wine turns a landscape page onto the portrait sheet, so a
# page turned by a quarter on a portrait sheet is landscape.
page_lies() { # JOB_PDF PAGE PRINTED_PDF: portrait, landscape or upside down
    turns="$demo/turns"
    rm -rf "$turns" && mkdir -p "$turns" || return 1
    pdftoppm -gray -r 30 -f "$2" -l "$2" -singlefile "$1" "$turns/job" 2>/dev/null || return 1
    pdftoppm -gray -r 30 -f "$2" -l "$2" -singlefile "$3" "$turns/printed" 2>/dev/null || return 1
    convert "$turns/job.pgm" -trim +repage "$turns/job-drawn.pgm" 2>/dev/null || return 1
    size=$(identify -format '%wx%h' "$turns/job-drawn.pgm") || return 1
    sheet=$(identify -format '%wx%h' "$turns/printed.pgm") || return 1
    for turn in 0 90 180 270; do
        convert "$turns/printed.pgm" -rotate $turn -trim +repage -resize "$size!" "$turns/turned.pgm" 2>/dev/null ||
            return 1
        echo "$(compare -metric NCC "$turns/job-drawn.pgm" "$turns/turned.pgm" null: 2>&1) $turn"
    done | sort -s -k1,1gr | head -1 | awk -v sheet="$sheet" '
        # a tie (a blank page) stays upright
        {
            split(sheet, side, "x")
            tall = side[2] + 0 > side[1] + 0
            if ($2 == 180) print "upside down"
            else print (($2 == 0) == tall) ? "portrait" : "landscape"
        }'
}
# Pages in a row of one orientation are counted: orientations JOB_PDF PRINTED_PDF
orientations() {
    page=1
    count=$(pages_of "$2")
    while [ "$page" -le "${count:-0}" ]; do
        lies=$(page_lies "$1" $page "$2") || lies=""
        echo "${lies:-?}"
        page=$((page + 1))
    done | awk '
        function add() { if (n) { list = list sep (n > 1 ? n " " last : last); sep = ", " } }
        $0 == last { n++; next }
        { add(); last = $0; n = 1 }
        END { add(); print list }'
    rm -rf "$demo/turns"
}

relative() { echo "${1#"$root/"}"; }
count_of() { if [ "$1" = 1 ]; then echo "1 $2"; else echo "${1:-no} $2s"; fi; }

step "a picture of the help's pages, as the original has them and as each printer printed them"
pages_png="$demo/pages.png"
rm -f "$pages_png"
# One row of thumbnails with a label at its left: row LABEL PDF OUT
row() {
    rm -rf "$demo/row" && mkdir -p "$demo/row" || return 1
    pdftoppm -png -scale-to 170 "$2" "$demo/row/page" || return 1
    montage "$demo/row"/page-*.png -bordercolor '#888888' -border 1 -background white \
        -geometry +5+6 -tile x1 "$demo/row/pages.png" || return 1
    convert -background white -fill black -font DejaVu-Sans -pointsize 14 label:"$1" \
        -gravity West -extent 230x "$demo/row/label.png" || return 1
    convert "$demo/row/label.png" "$demo/row/pages.png" -background white -gravity center +append +repage "$3"
}
# The original's pages in the first row, each slot printer's in a row of its own.
pages_picture() {
    row "Original
HelpEn.pdf" "$build/bin/HelpEn.pdf" "$demo/row-0.png" || return 1
    rows="$demo/row-0.png"
    n=0
    for printer in $printers; do
        n=$((n + 1))
        pdf=$(cat "$jobs_dir/help-en/pdf-$printer")
        [ -n "$pdf" ] || continue
        row "$printer
$(describe $printer)" "$pdf" "$demo/row-$n.png" || return 1
        rows="$rows $demo/row-$n.png"
    done
    # shellcheck disable=SC2086 # one file name a word
    convert $rows -background white -gravity West -append +repage -bordercolor white -border 8 -depth 8 "$pages_png"
}
pages_picture >>"$log" 2>&1 || rm -f "$pages_png"
rm -rf "$demo/row" "$demo"/row-*.png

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

# One job's section of the report; its status is 1 when anything is missing.
report_job() { # NAME HOW
    dir="$jobs_dir/$1"
    job_ok=0
    original=$(cat "$dir/original")
    title=$(cat "$dir/title")
    # The job's lines of the job log: those written while the demo followed it.
    lines=$(cat "$dir/log-before")
    [ -f "$dir/log-after" ] || cat "$log_file" 2>/dev/null | wc -l >"$dir/log-after"
    new_log=""
    [ -f "$log_file" ] && new_log=$(tail -n +$((lines + 1)) "$log_file" | head -n $(($(cat "$dir/log-after") - lines)) |
        iconv -f CP932 -t UTF-8 | tr -d '\r')
    # The title as the application gave it: the first field of the engine's log line for the job.
    [ -n "$title" ] || title=$(printf '%s\n' "$new_log" | sed -n 's/^[^"]*"\([^"]*\)".*/\1/p' | head -1)
    [ -n "$title" ] || title="(no title known) $(basename "$original")"
    delivered=$(cat "$dir/delivered" 2>/dev/null)
    # The job's own pages: the PDF it delivered (what reached the queue), else a PDF original.
    job_pdf="$original"
    [ -z "$delivered" ] || job_pdf="$pdf_folder/$delivered"
    echo "Job \"$title\": $2"
    case $original in
    *.pdf) echo "  original:     $(relative "$original"), $(count_of "$(pages_of "$original")" page) on $(sheet_of "$original")" ;;
    *) echo "  original:     $(relative "$original"), $(count_of "$(wc -l <"$original")" line) of text" ;;
    esac
    echo "  CUPS job:     $(cat "$dir/id" 2>/dev/null || echo none)"
    for printer in $printers; do
        echo "  $printer ($(describe $printer))"
        pdf=$(cat "$dir/pdf-$printer" 2>/dev/null)
        if [ -n "$pdf" ]; then
            echo "    PDF:          $(relative "$pdf")"
            echo "    pages:        $(count_of "$(pages_of "$pdf")" page) on $(sheet_of "$pdf")"
            echo "    orientation:  $(orientations "$job_pdf" "$pdf")"
        else
            echo "    no PDF arrived"
            job_ok=1
        fi
    done
    echo "  Delivered PDF"
    if [ -n "$delivered" ]; then
        printf '    %s\n' "$(windows_of "$pdf_folder/$delivered")"
        echo "    = $(relative "$pdf_folder/$delivered"), $(count_of "$(pages_of "$pdf_folder/$delivered")" page)"
        # A text file's words reach the job's PDF as text (the printed pages may hold them as outlines).
        case $original in
        *.pdf) ;;
        *)
            if pdftotext "$pdf_folder/$delivered" - 2>/dev/null | grep -qF "$(head -1 "$original")"; then
                echo "    holds the file's first line as text"
            else
                echo "    lacks the file's first line"
                job_ok=1
            fi
            ;;
        esac
    else
        echo "    none in $(relative "$pdf_folder")"
        job_ok=1
    fi
    echo "  Job log ($(relative "$log_file"))"
    if [ -n "$new_log" ]; then
        printf '%s\n' "$new_log" | sed 's/^/    /'
    else
        echo "    no new lines"
        job_ok=1
    fi
    if [ -s "$dir/problems" ]; then
        echo "  Problems"
        sed 's/^/    /' "$dir/problems"
        job_ok=1
    fi
    echo
    return $job_ok
}

# The report, also kept in build/demo/report.txt; its status is 1 when anything is missing.
report() {
    status=0
    echo
    echo "Tandora demo report"
    echo "==================="
    echo
    report_job help-en "lp -d Tandora build/bin/HelpEn.pdf" || status=1
    report_job help-ja "lp -d Tandora build/bin/Help.pdf" || status=1
    report_job notepad "notepad.exe /p build/demo/note.txt, OK in its Print dialog" || status=1
    if [ -f "$pages_png" ]; then
        echo "Pages (original and each printer's): $(relative "$pages_png")"
    else
        echo "Pages: no picture (see $(relative "$log"))"
        status=1
    fi
    if [ -f "$screenshot" ]; then
        echo "Settings window: $(relative "$screenshot")"
    else
        echo "Settings window: no screenshot (see $(relative "$log"))"
        status=1
    fi
    return $status
}

status=0
report >"$demo/report.txt" || status=1
cat "$demo/report.txt"
exit $status
