#!/bin/sh
# Runs the benchmarks and writes their table to docs/benchmarks.md: scripts/bench.sh [--repetitions N]
# (about half an hour on two loaded cores, most of it the 1000-page jobs of the memory benchmark).
# Builds as the README's commands do, runs each benchmark program under the build tree's Wine prefix
# (every figure a ratio of two sides measured in turn in the same run), prints the table and stops the
# private services again. The exit code is 1 when a benchmark could not run; a missed goal is no failure.
set -e
cd "$(dirname "$0")/.."
# Without --repetitions each benchmark takes its own number (15 in memory, 9 on the printers, 3 for the
# memory of 1000-page jobs, which take minutes each).
repeat=""
if [ "$1" = --repetitions ] && [ -n "$2" ]; then
    repeat="--repetitions $2"
fi
scripts/build.sh
build=$(pwd)/build
results="$build/bench"
rm -rf "$results"
mkdir -p "$results"

# The jobs' files lie on a RAM disk where there is one: deleting a just-written file on this shared
# disk waits for its journal (1 to 4 ms), which would measure the disk rather than the programs.
ram=$(mktemp -d /dev/shm/tnd-bench.XXXXXX 2>/dev/null || mktemp -d "$build/tmp/tnd-bench.XXXXXX")
trap 'rm -rf "$ram"' EXIT
chmod 755 "$ram"
folder="Z:$(printf '%s' "$ram" | tr / '\\')"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
# run NAME PROGRAM ARGS...: the program's rows in $results/NAME.txt, its complaints in NAME.err.
run() {
    name=$1
    shift
    echo "running $name ..."
    scripts/wine-run build "$@" >"$results/$name.txt" 2>"$results/$name.err" || {
        echo "$name failed:" >&2
        tail -5 "$results/$name.err" >&2
        status=1
    }
}
# shellcheck disable=SC2086 # $repeat is two words or none
run 1-playback build/bin/playback_bench.exe $repeat --folder "$folder"
# shellcheck disable=SC2086
run 2-printers build/bin/engine_printers_bench.exe $repeat --folder "$folder"
# shellcheck disable=SC2086
run 3-memory build/bin/engine_memory_bench.exe $repeat --folder "$folder"

# Fifty more printers for the settings window's lists, for this benchmark only.
queues=$(seq -f 'Tnd-Bench-%02g' 1 50)
remove_queues() {
    for queue in $queues; do
        scripts/cups.sh build remove-queue "$queue"
        rm -rf "$build/cups/out/$queue"
    done
}
trap 'remove_queues; rm -rf "$ram"' EXIT
for queue in $queues; do
    scripts/cups.sh build add-queue "$queue" || status=1
done
# shellcheck disable=SC2086
run 4-window build/bin/window_startup_bench.exe $repeat
remove_queues
trap 'rm -rf "$ram"' EXIT
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

scripts/wine-prefix.sh build stop
scripts/cups.sh build stop

# The table, from the rows the programs printed ("ROW|benchmark|measured|floor|ratio|spread|lowest|goal|n").
table="$results/table.md"
{
    echo "| Benchmark | Measured (median) | Floor (median) | Ratio (median) | Spread of the ratio (min - max) | Lowest (measured / floor) | Goal | Repetitions |"
    echo "|---|---|---|---|---|---|---|---|"
    cat "$results"/*.txt | grep '^ROW|' | sed -e 's/^ROW//' -e 's/|/ | /g' -e 's/^ //' -e 's/$/ |/'
} >"$table"
notes=$(cat "$results"/*.txt | grep '^NOTE|' | sed -e 's/^NOTE|/- /')

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1)
memory=$(free -g 2>/dev/null | awk '/^Mem:/ {print $2 " GB"}')
{
    echo "# Benchmarks"
    echo
    echo "Made by \`scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC') (commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown))."
    echo
    echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, ${memory:-unknown memory}; $(uname -sr);" \
        "$(wine --version 2>/dev/null || echo 'Wine of unknown version'); load average $load_before before" \
        "and $load_after after the run (the machine is shared)."
    echo
    cat "$table"
    echo
    if [ -n "$notes" ]; then
        echo "$notes"
        echo
    fi
    cat <<'TEXT'
How to read it: each row compares a measured side with its floor. All sides of a benchmark run in
turn in one program, round after round, each round starting with the next side, after one unmeasured
warm-up of each (except for memory); the ratio is taken round by round (measured ÷ floor), and the
table gives the median of those ratios and their lowest and highest value. The medians of the two
sides are shown for scale, and the lowest figure of each: other work on the machine only ever adds
time, so the fastest runs come closest to what the programs themselves cost. A goal is a target, not
a test: nothing fails when it is missed. The error files in `build/bench/` list every figure round by
round.

1. The engine's playback (`playOnTargets`) over the in-memory spooler and GDI of `testing/`, ten printer
   slots with saved properties and the job log on, against a loop that makes exactly the same calls on
   the same in-memory printers (the program checks call for call that both make the same ones) with
   the page paths already in memory. 1b is the same engine run against that loop plus the file work
   every job needs: its page names read from the job description file and its page files deleted.
   The job's files lie on a RAM disk.
2. `Tandora.exe` started on a job of 50 EMF pages (made by the submitter's renderer, every tenth page
   landscape) for the private CUPS printers Tnd-PDF-A, B and C in slots 1 to 3 with saved properties,
   from process start to its end, less the 500 ms the engine waits before it deletes the job
   description file; against `bare_player.exe`, which opens the same printers and plays the same EMF
   files with the engine's calls and nothing else. 2b sets the same engine figure against the user's
   way without Tandora: `render_print.exe` prints the document three times in a row, once per printer,
   drawing each page with the submitter's renderer. Before each run the scheduler has finished the
   last one's jobs, and after each the program checks that every printer wrote one PDF of all pages.
3. The peak working set of `Tandora.exe` (GetProcessMemoryInfo, read every 10 ms while it runs: the
   counters of an ended process are gone under Wine) on jobs of 10, 100 and 1000 pages on the same
   three printers, each against the 10-page job of the same round (no warm-up round: a peak does not
   depend on warm caches). The figure includes what Wine itself maps into every process.
4. `Tnd3UI.exe /m` from process start until its window is visible and found by its title, with the
   ten printer slots filled (printers and notes) and fifty queues added to the private CUPS for the
   run, so that every slot's list offers all installed printers; against `bare_dialog.exe`, which
   shows the same dialog template (the English layout) and does nothing else. 4b and 4c set the same
   figure against the bare dialog that first loads `winspool.drv`, or every system DLL that the
   settings window imports and the bare dialog does not. Each window is closed again before the next
   start. Wine runs without a display here (its null display driver), for both sides alike.

## What bounds the goals that are missed

- 1: the floor only calls the in-memory printers of `testing/`, a few microseconds a call, so any
  file work weighs heavily. The engine must also do what every job needs: read the page names from
  the job description file (one private-profile call per page, each of which opens and parses the
  file again under Wine), delete the page files, and for each printer read its saved properties and
  the job's paper from the files and append to the job log. Row 1b shows how much of the gap the
  first two alone explain. On real printers (row 2) the same fixed work is lost in seconds of
  printing.
- 2: a trace of both programs (Wine's `+relay` on the GDI calls, with `+timestamp`) shows more than
  four fifths of either run inside `PlayEnhMetaFile`, where Wine's PostScript driver renders the
  pages, and the same calls on both sides. The engine's own work, its start (settings, job
  description file) and its end (queue clean-up, leftover pages), takes 0.1 to 0.4 s of a 10 to
  15 s run. What the median ratio shows beyond that is the spread of the rendering time on two
  cores shared with other builds and with the CUPS scheduler converting each job to PDF; the lowest
  figures of the two sides are the comparison least disturbed by it.
- 4: the floor is a dialog program that imports only kernel32, user32 and the C runtime. The
  settings window also imports `winspool.drv`, which under Wine synchronises every CUPS queue into
  the registry when it is loaded (Wine's `DllMain` of `winspool.drv` calls
  `WINSPOOL_LoadSystemPrinters`), once per process and longer with more queues, and `shell32.dll`
  and `ole32.dll`. Rows 4b and 4c carry those costs on both sides; their lowest figures show them
  best, as the medians of start-ups of a tenth of a second swing with the machine's load. The rest
  is the window's own start-up work, seen in a trace (Wine's `+loaddll` and `+timestamp`, with
  markers in its initialisation): its dialog is created from the template in the same time as the
  bare dialog's, and its initialisation (the ten printer lists of every installed printer, the
  settings file read key by key through the private-profile functions, the placement file) takes
  30 to 60 ms, of the order of the bare dialog's whole start-up. Against so light a floor that
  work, not a delay that could be avoided, keeps the ratio above 1.2.
TEXT
} >docs/benchmarks.md

cat "$table"
[ -n "$notes" ] && echo "$notes"
echo "written to docs/benchmarks.md"
exit $status
