#!/bin/sh
# The virtual printer's benchmarks (figures only; a missed goal is no failure), their rows printed for
# docs/benchmarks.md: scripts/bench-virtual-printer.sh
#  5. the conversion's CPU time a page against its converters alone on the same pages, and its wall
#     time with one and with two converter runs at once (the converter's "Threads"),
#  6. the peak memory of the backend and of its largest tool, 1000 pages against 10,
#  7. from lp to the first slot printer's PDF, and the whole job on three printers against the user's
#     way without Tandora: lp of the same PDF to each of the three printers in turn.
# 7 runs on the product as scripts/demo.sh leaves it installed (run the demo first).
set -e
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
build=$(pwd)/build
work=$(mktemp -d "$build/tmp/tnd-vp-bench.XXXXXX")
trap 'rm -rf "$work"; scripts/cups.sh build stop; scripts/wine-prefix.sh build stop' EXIT
bench=build-host/drivercore/backend/tandora-convert-bench
documents=testing/documents

repeat_pages() { # repeat_pages PDF TIMES OUT
    set -- "$1" "$2" "$3"
    list=""
    i=0
    while [ $i -lt "$2" ]; do list="$list $1"; i=$((i + 1)); done
    # shellcheck disable=SC2086
    qpdf --empty --pages $list -- "$3"
}
repeat_pages "$documents/mixed.pdf" 25 "$work/mixed-100.pdf"
repeat_pages "$documents/letter.pdf" 5 "$work/letter-10.pdf"
repeat_pages "$documents/letter.pdf" 500 "$work/letter-1000.pdf"
for document in mixed-100 letter-10 letter-1000; do
    echo "== 5/6. conversion of $document.pdf"
    "$bench" "$work/$document.pdf"
done
# The converter's "Threads": the same mixed pages with one and with two converter runs at once, in
# turn, three rounds (wall time; the machine's other work weighs on both alike).
for round in 1 2 3; do
    for threads in 1 2; do
        echo "== 5d. round $round: mixed-100.pdf, $threads converter runs at once"
        "$bench" "$work/mixed-100.pdf" "$threads" | grep wall
    done
done

echo "== 7. from lp to the printers (the demo's three printers)"
export CUPS_SERVER="$build/cups/cups.sock"
scripts/cups.sh build add-tandora
scripts/cups.sh build user-setup "$(id -un)"
scripts/cups.sh build add-queue Tnd-Letter Letter 18 >/dev/null
printers="Tnd-PDF-A Tnd-Margins Tnd-Letter"
count_pdfs() { ls "$build/cups/out/$1" 2>/dev/null | grep -c '\.pdf$' || true; }
now() { date +%s.%N; }
# wait_for PRINTER COUNT: until the printer has COUNT PDFs (at most five minutes)
wait_for() {
    i=0
    while [ "$(count_pdfs "$1")" -lt "$2" ] && [ $i -lt 3000 ]; do sleep 0.1; i=$((i + 1)); done
}
for round in 1 2 3; do
    for printer in $printers; do eval "before_$(echo $printer | tr - _)=$(count_pdfs $printer)"; done
    start=$(now)
    lp -d Tandora -t "Benchmark $round" "$work/letter-10.pdf" >/dev/null
    wait_for Tnd-PDF-A $((before_Tnd_PDF_A + 1))
    first=$(now)
    wait_for Tnd-Margins $((before_Tnd_Margins + 1))
    wait_for Tnd-Letter $((before_Tnd_Letter + 1))
    whole=$(now)
    start_direct=$(now)
    for printer in $printers; do
        before=$(count_pdfs $printer)
        lp -d "$printer" "$work/letter-10.pdf" >/dev/null
        wait_for "$printer" $((before + 1))
    done
    direct=$(now)
    awk -v r="$round" -v s="$start" -v f="$first" -v w="$whole" -v ds="$start_direct" -v d="$direct" 'BEGIN {
        printf "round %d: lp to the first printer'"'"'s PDF %.2f s; whole job %.2f s; lp to each printer in turn %.2f s; ratio %.2f\n",
            r, f - s, w - s, d - ds, (w - s) / (d - ds) }'
done
scripts/cups.sh build remove-queue Tnd-Letter
