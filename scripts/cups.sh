#!/bin/sh
# The private CUPS of a build tree: cups.sh BUILD_DIR start|stop|status|remove-queue NAME
#                                   cups.sh BUILD_DIR add-queue NAME [PAPER [MARGIN]]
#                                   cups.sh BUILD_DIR add-tandora | user-setup USER [FILE]
# cupsd runs in its own mount namespace with a private /etc/cups (cups-pdf reads its configuration
# from that fixed path), listens only on a unix socket in the build tree, and writes the PDFs of its
# printers into BUILD_DIR/cups/out/<printer>. The machine's own CUPS set-up is never touched.
set -e
build=$(cd "$1" && pwd)
action=$2
root="$build/cups"
etc="$root/etc"
socket="$root/cups.sock"
pidfile="$root/cupsd.pid"
export CUPS_SERVER="$socket"
generic_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
# IPP clients reach the scheduler on a loopback port of this build tree's own (kept in ipp-port).
ipp_port=$((20000 + $(printf '%s' "$build" | cksum | cut -d' ' -f1) % 20000))

# The printers: name and PPD. Tnd-Margins has a PPD whose printable area is inset (non-zero
# PHYSICALOFFSETX/Y); the others print to the sheet's edge.
printers="Tnd-PDF-A Tnd-PDF-B Tnd-PDF-C Tnd-Margins"

running() {
    [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

scheduler_up() {
    lpstat -r 2>/dev/null | grep -q 'is running'
}

# The cups-pdf configuration of a printer whose PDFs go into the folder: cups_pdf_conf FOLDER >FILE
cups_pdf_conf() {
    printf 'Out %s\nLabel 0\nGrp root\nDecodeHexStrings 1\n' "$1"
}

write_config() {
    mkdir -p "$etc/ppd" "$etc/ssl" "$root/spool/tmp" "$root/cache" "$root/state" "$root/log" "$root/out" \
        "$root/users" "$root/client"
    chmod 1777 "$root/spool/tmp" "$root/out"
    chmod 755 "$root/users"
    # The machine's filters and backends, and the virtual printer's backend beside them.
    rm -rf "$root/serverbin"
    mkdir -p "$root/serverbin/backend"
    for entry in /usr/lib/cups/*; do
        [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$root/serverbin/$(basename "$entry")"
    done
    for entry in /usr/lib/cups/backend/*; do
        ln -s "$entry" "$root/serverbin/backend/$(basename "$entry")"
    done
    echo "$ipp_port" >"$root/ipp-port"
    cat >"$etc/cupsd.conf" <<CONF
Listen $socket
Listen 127.0.0.1:$ipp_port
LogLevel warn
MaxLogSize 0
WebInterface No
Browsing Off
BrowseLocalProtocols none
DefaultAuthType None
JobRetryInterval 1
PreserveJobHistory Yes
PreserveJobFiles No
# Finished jobs stay listed (with their state messages) until 200 jobs are kept; lpstat lists at most
# 500, and a longer history would hide the newest jobs.
MaxJobs 200
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    # PostScript is known by its content before any file name extension: Wine names a job after its
    # document, and "report.pdf" made of PostScript would otherwise go through the PDF filter.
    cp "$(dirname "$0")/../drivercore/backend/tandora.types" "$etc/tandora.types"
    cat >"$etc/cups-files.conf" <<CONF
ServerRoot $etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
FileDevice Yes
ServerBin $root/serverbin
Sandboxing Relaxed
# The virtual printer's backend finds each user's Tandora set-up here (see docs/virtual-printer.md).
SetEnv TANDORA_USER_SETUP $root/users/%u.conf
SystemGroup root
CONF
    cups_pdf_conf "$root/out/default" >"$etc/cups-pdf.conf"
    for printer in $printers; do
        mkdir -p "$root/out/$printer"
        chmod 1777 "$root/out/$printer"
        cups_pdf_conf "$root/out/$printer" >"$etc/cups-pdf-$printer.conf"
    done
    # A4 sheet with a printable area inset by 1/2 inch left and right, 3/4 inch top and bottom.
    sed -e 's/^\*HWMargins:.*/*HWMargins: 36 54 36 54/' \
        -e 's|^\*ImageableArea A4/A4:.*|*ImageableArea A4/A4: "36 54 559 788"|' \
        "$generic_ppd" >"$root/margins.ppd"
}

# A PPD of the generic PDF printer whose default paper is PAPER (a PageSize name such as Letter or
# A5) with a printable area inset by MARGIN points on every side: ppd_for PAPER MARGIN >FILE
ppd_for() {
    dimension=$(sed -n "s|^\*PaperDimension $1/[^:]*: \"\([0-9]*\) \([0-9]*\)\"|\1 \2|p" "$generic_ppd")
    if [ -z "$dimension" ]; then
        echo "unknown paper $1 (a PageSize name of $generic_ppd)" >&2
        return 1
    fi
    case "$2" in
    '' | *[!0-9]*)
        echo "the margin must be a whole number of points: $2" >&2
        return 1
        ;;
    esac
    width=${dimension% *}
    length=${dimension#* }
    sed -e "s/^\*Default\(PageSize\|PageRegion\|ImageableArea\|PaperDimension\): .*/*Default\1: $1/" \
        -e "s/^\*HWMargins:.*/*HWMargins: $2 $2 $2 $2/" \
        -e "s|^\*ImageableArea $1/\([^:]*\):.*|*ImageableArea $1/\1: \"$2 $2 $((width - $2)) $((length - $2))\"|" \
        "$generic_ppd"
}

start() {
    if running && scheduler_up; then
        return 0
    fi
    stop
    write_config
    rm -f "$socket"
    # The bind mount lives only in cupsd's namespace; the machine's /etc/cups stays as it is.
    unshare -m --propagation private sh -c "mount --bind '$etc' /etc/cups && exec /usr/sbin/cupsd -f -c '$etc/cupsd.conf' -s '$etc/cups-files.conf'" \
        >"$root/log/cupsd.out" 2>&1 </dev/null &
    echo $! >"$pidfile"
    i=0
    until scheduler_up; do
        i=$((i + 1))
        if [ $i -gt 100 ]; then
            echo "the private cupsd did not start; see $root/log" >&2
            cat "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null | tail -20 >&2
            return 1
        fi
        sleep 0.1
    done
    for printer in $printers; do
        ppd=$generic_ppd
        [ "$printer" = Tnd-Margins ] && ppd="$root/margins.ppd"
        lpadmin -p "$printer" -E -v "cups-pdf:/$printer" -P "$ppd" -o printer-error-policy=abort-job >/dev/null 2>&1
    done
    lpadmin -d Tnd-PDF-A >/dev/null 2>&1
}

stop() {
    if [ -f "$pidfile" ]; then
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || true
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$pidfile"
    fi
}

# A further queue that a test or the demo needs for a while (such as the paper forms tool's
# "Corvallo"); it prints to BUILD_DIR/cups/out/NAME like the others and goes again with remove-queue.
# With PAPER (and MARGIN, default 0) its default paper and printable area are those.
add_queue() {
    ppd=$generic_ppd
    if [ -n "$2" ]; then
        ppd="$root/queue-$1.ppd"
        ppd_for "$2" "${3:-0}" >"$ppd" || return 1
    fi
    mkdir -p "$root/out/$1"
    chmod 1777 "$root/out/$1"
    cups_pdf_conf "$root/out/$1" >"$etc/cups-pdf-$1.conf"
    define_queue "$1" "cups-pdf:/$1" "$ppd"
}

# define_queue NAME DEVICE_URI PPD: adds (or changes) an enabled queue. The scheduler may be busy with a
# change made just before: try again for a few seconds.
define_queue() {
    i=0
    until lpadmin -p "$1" -E -v "$2" -P "$3" \
        -o printer-error-policy=abort-job 2>"$root/log/lpadmin.err" && lpstat -p "$1" >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -gt 20 ]; then
            echo "cannot add the queue $1:" >&2
            grep -v deprecated "$root/log/lpadmin.err" >&2
            return 1
        fi
        sleep 0.25
    done
}

# The virtual printer's own queue "Tandora": the backend of the host build (copied, owned by root with
# mode 0700, so that CUPS runs it as root and it can run each job as the user who printed) and its PPD.
add_tandora() {
    backend="$build/../build-host/drivercore/backend/tandora"
    if [ ! -x "$backend" ]; then
        echo "no backend at $backend: build the host preset first (scripts/build.sh)" >&2
        return 1
    fi
    install -m 0700 "$backend" "$root/serverbin/backend/tandora"
    define_queue Tandora tandora:/ "$build/../build-host/tandora.ppd"
}

# A user's Tandora set-up for the private CUPS: the build tree's Wine prefix and Wine environment
# (wine-env.sh), written to FILE (default: where the private CUPS's backend looks for USER's).
user_setup() {
    user=$1
    file=${2:-$root/users/$1.conf}
    (
        # dash's "." passes no arguments: wine-env.sh reads the build tree from this shell's own $1.
        set -- "$build"
        . "$(dirname "$0")/wine-env.sh" "$build"
        {
            echo "# Tandora set-up of $user for the private CUPS of $build"
            for name in WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINEARCH HOME XDG_CONFIG_HOME XDG_DATA_HOME \
                XDG_CACHE_HOME TMPDIR CUPS_SERVER LOCPATH LANG LC_ALL; do
                eval "echo $name=\$$name"
            done
            # The backend, and so Wine, runs inside the scheduler's mount namespace, where /etc/cups is
            # the private one: the CUPS library would link a printer's PPD from there instead of
            # fetching it, and Wine would not take the link. An empty client folder makes it fetch.
            echo "CUPS_SERVERROOT=$root/client"
        } >"$file.new"
    )
    chmod 644 "$file.new"
    mv "$file.new" "$file"
}

remove_queue() {
    lpadmin -x "$1" 2>/dev/null || true
    rm -f "$etc/cups-pdf-$1.conf" "$root/queue-$1.ppd"
}

case "$action" in
start) start ;;
stop) stop ;;
status) running && scheduler_up && lpstat -p ;;
add-queue) add_queue "$3" "$4" "$5" ;;
add-tandora) add_tandora ;;
user-setup) user_setup "$3" "$4" ;;
remove-queue) remove_queue "$3" ;;
*) echo "usage: cups.sh BUILD_DIR start|stop|status|add-queue NAME [PAPER [MARGIN]]|remove-queue NAME|add-tandora|user-setup USER [FILE]" >&2; exit 2 ;;
esac
