#!/bin/sh
# A second local user of the build tree's private CUPS, for the tests of jobs printed by another user:
#   other-user.sh BUILD_DIR NAME setup PRINTER...   the account (home in BUILD_DIR/users/NAME), a Wine
#                                                   prefix of its own with Tandora installed, its
#                                                   slots set to the printers, and its set-up file
#   other-user.sh BUILD_DIR NAME account            only the account (a user without Tandora)
#   other-user.sh BUILD_DIR NAME run COMMAND...     runs a command as the user, with the private CUPS
# Everything of the user lives in the build tree; the account stays for the next run.
set -e
build=$(cd "$1" && pwd)
name=$2
action=$3
shift 3
home="$build/users/$name"

account() {
    if ! id "$name" >/dev/null 2>&1; then
        useradd --home-dir "$home" --no-create-home --shell /bin/sh --user-group "$name"
    fi
    mkdir -p "$home"
    chown "$name:" "$home"
    chmod 755 "$home"
}

as_user() {
    runuser -u "$name" -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" USER="$name" LOGNAME="$name" \
        WINEPREFIX="$home/wineprefix" WINEDEBUG=-all WINEARCH=win64 \
        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" \
        CUPS_SERVER="$build/cups/cups.sock" CUPS_SERVERROOT="$build/cups/client" LANG=C.UTF-8 "$@"
}

setup() {
    account
    if [ ! -f "$home/wineprefix/.tnd-ready" ]; then
        rm -rf "$home/wineprefix"
        as_user wine wineboot --init >>"$home/setup.log" 2>&1
        as_user /usr/lib/wine/wineserver -w
        as_user wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$home/setup.log" 2>&1
        as_user wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >>"$home/setup.log" 2>&1
        as_user /usr/lib/wine/wineserver -k || true
        as_user /usr/lib/wine/wineserver -w
        as_user touch "$home/wineprefix/.tnd-ready"
    fi
    as_user wine "$build/bin/TandoraSetup.exe" /S >>"$home/setup.log" 2>&1
    settings="$home/wineprefix/drive_c/users/$name/AppData/Roaming/Tandora"
    as_user mkdir -p "$settings"
    {
        printf '[Printers]\r\n'
        slot=0
        for printer in "$@"; do
            slot=$((slot + 1))
            printf 'Printer%d=%s\r\nAvailable%d=1\r\nprop%d=0\r\n' $slot "$printer" $slot $slot
        done
        printf '[PDF File]\r\nyes=0\r\n[Interactive Mode]\r\nEnable=0\r\n'
    } >"$settings/Tandi.ini"
    chown "$name:" "$settings/Tandi.ini"
    {
        echo "# Tandora set-up of $name for the private CUPS of $build"
        echo "WINEPREFIX=$home/wineprefix"
        echo "HOME=$home"
        echo "WINEDEBUG=-all"
        echo "WINEDLLOVERRIDES=winemenubuilder.exe=d;mscoree=d;mshtml=d"
        echo "CUPS_SERVER=$build/cups/cups.sock"
        echo "CUPS_SERVERROOT=$build/cups/client"
        echo "LANG=C.UTF-8"
    } >"$build/cups/users/$name.conf"
    chmod 644 "$build/cups/users/$name.conf"
}

case "$action" in
setup) setup "$@" ;;
account) account; rm -f "$build/cups/users/$name.conf" ;;
run) as_user "$@" ;;
*) echo "usage: other-user.sh BUILD_DIR NAME setup PRINTER...|account|run COMMAND..." >&2; exit 2 ;;
esac
