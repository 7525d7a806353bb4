# Sourced: points Wine, HOME and CUPS at the build tree given as $1 (never the user's own).
# After sourcing: WINEPREFIX, WINE, WINESERVER and the private CUPS socket are set.
# (dash's "." passes no arguments: $1 is the sourcing script's own, so callers set it first.)
if [ -z "$1" ] || [ ! -d "$1" ]; then
    echo "wine-env.sh: no build tree given (\$1 is \"$1\")" >&2
    return 1 2>/dev/null || exit 1
fi
tnd_build_dir=$(cd "$1" && pwd)
export TND_BUILD_DIR="$tnd_build_dir"
export WINEPREFIX="$tnd_build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
export HOME="$tnd_build_dir/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export TMPDIR="$tnd_build_dir/tmp"
export CUPS_SERVER="$tnd_build_dir/cups/cups.sock"
export LOCPATH="$tnd_build_dir/locales"
export LANG="${TND_LANG:-C.UTF-8}"
export LC_ALL="$LANG"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
WINE=wine
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=wineserver
export WINE WINESERVER
