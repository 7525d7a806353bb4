#!/bin/sh
# Installs the virtual printer "Tandora" on this machine. Two parts, run in this order:
#
#   sudo scripts/install-printer.sh --system
#       (as root) the backend into CUPS's backend folder (owned by root, mode 0700: CUPS runs it as
#       root and it runs each job as the user who printed) and the queue "Tandora" with its PPD into
#       the machine's CUPS (or the one CUPS_SERVER names). Builds the backend first when needed.
#   scripts/install-printer.sh --user [--prefix WINEPREFIX] [--display DISPLAY] [--setup SETUP.exe]
#       (as each user who prints to Tandora) Tandora into the user's Wine prefix (default ~/.wine)
#       with the built installer, and the user's set-up file ~/.config/tandora/printer.conf that
#       tells the backend where that prefix is and which display the user's session has (default:
#       $DISPLAY now; without one the job runs without a display and interactive mode cannot show).
#
#   scripts/install-printer.sh --remove-system   removes the queue and the backend again.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
backend_dir=/usr/lib/cups/backend

usage() {
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

system_install() {
    [ "$(id -u)" -eq 0 ] || { echo "--system must run as root (sudo)" >&2; exit 1; }
    if [ ! -x "$here/build-host/drivercore/backend/tandora" ]; then
        "$here/scripts/install-packages.sh"
        cmake --preset host -S "$here" >/dev/null
        cmake --build --preset host
    fi
    install -o root -g root -m 0700 "$here/build-host/drivercore/backend/tandora" "$backend_dir/tandora"
    # The engine prints through Wine, which names jobs after their documents: see the file's comment.
    install -o root -g root -m 0644 "$here/drivercore/backend/tandora.types" /etc/cups/tandora.types
    lpadmin -p Tandora -E -v tandora:/ -P "$here/build-host/tandora.ppd" -o printer-error-policy=abort-job \
        -D "Tandora: one document on several printers" 2>&1 | grep -v deprecated || true
    lpstat -p Tandora
    echo "The queue Tandora is installed. Each user who prints to it runs: scripts/install-printer.sh --user"
}

system_remove() {
    [ "$(id -u)" -eq 0 ] || { echo "--remove-system must run as root (sudo)" >&2; exit 1; }
    lpadmin -x Tandora 2>/dev/null || true
    rm -f "$backend_dir/tandora" /etc/cups/tandora.types
}

user_install() {
    prefix=${WINEPREFIX:-$HOME/.wine}
    display=${DISPLAY:-}
    setup="$here/build/bin/TandoraSetup.exe"
    while [ $# -gt 0 ]; do
        case "$1" in
        --prefix) prefix=$2; shift 2 ;;
        --display) display=$2; shift 2 ;;
        --setup) setup=$2; shift 2 ;;
        *) usage ;;
        esac
    done
    [ "$(id -u)" -ne 0 ] || echo "note: installing for root; other users run --user themselves" >&2
    [ -f "$setup" ] || { echo "no installer at $setup: build first (scripts/build.sh)" >&2; exit 1; }
    WINEPREFIX=$prefix wine "$setup" /S
    config=$HOME/.config/tandora # where the backend looks: the home folder of the user's account
    mkdir -p "$config"
    {
        echo "# The Tandora set-up of $(id -un): the CUPS backend runs this user's jobs here."
        echo "WINEPREFIX=$prefix"
        [ -z "$display" ] || echo "DISPLAY=$display"
        [ -z "${XAUTHORITY:-}" ] || echo "XAUTHORITY=$XAUTHORITY"
        echo "WINEDEBUG=-all"
    } >"$config/printer.conf.new"
    mv "$config/printer.conf.new" "$config/printer.conf"
    echo "Tandora is installed in $prefix; the set-up is $config/printer.conf"
}

case "${1:-}" in
--system) system_install ;;
--remove-system) system_remove ;;
--user) shift; user_install "$@" ;;
*) usage ;;
esac
