#!/bin/sh
# Makes (once) the build tree's disposable 64-bit Wine prefix with the null graphics driver,
# then keeps one wineserver up with the prefix's services started: wine-prefix.sh BUILD_DIR [stop]
set -e
here=$(dirname "$0")
. "$here/wine-env.sh" "$1"
log="$TND_BUILD_DIR/wine-prefix.log"

if [ "$2" = stop ]; then
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    exit 0
fi

# The Japanese locale that makes the runtime library report "Japanese_Japan.932".
if [ ! -d "$LOCPATH/ja_JP.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >>"$log" 2>&1 || true
fi

if [ ! -f "$WINEPREFIX/.tnd-ready" ]; then
    echo "making the Wine prefix in $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot --init >>"$log" 2>&1
    "$WINESERVER" -w
    "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$log" 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$log" 2>&1
    "$WINESERVER" -k || true
    "$WINESERVER" -w
    touch "$WINEPREFIX/.tnd-ready"
fi

# One persistent server for the whole run; the warm-up starts the prefix's services with their
# standard streams on a file, so that no later pipe (CTest's) is held open by them.
"$WINESERVER" -p 2>/dev/null || true  # already up: keep it
"$WINE" cmd /c exit >>"$log" 2>&1 </dev/null || "$WINE" cmd /c exit >>"$log" 2>&1 </dev/null || true
