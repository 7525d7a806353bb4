#!/bin/sh
# Fetches (once) Debian's source package of Crypto++ into DEST/cryptopp with `apt-get source`:
# fetch-cryptopp.sh DEST. The deb-src entry is derived at run time from the machine's own apt
# sources (the release's main archive) and lives in DEST only; apt's lists, cache and the
# system's source lists are left untouched.
set -e
dest=$1
[ -n "$dest" ] || { echo "usage: $0 DEST" >&2; exit 2; }
[ -f "$dest/.tnd-ready" ] && exit 0

package=libcrypto++
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt_dir="$dest/apt"
rm -rf "$dest"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# One-line entries: "deb [options] URI SUITE COMPONENTS..." of the release itself become deb-src.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    awk -v release="$codename" '
        $1 == "deb" {
            rest = substr($0, index($0, "deb") + 3)
            options = ""
            if (match(rest, /^[ \t]*\[[^]]*\]/)) {
                options = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
            }
            n = split(rest, field, /[ \t]+/)
            first = (field[1] == "") ? 2 : 1
            if (field[first + 1] == release)
                print "deb-src" options " " substr(rest, index(rest, field[first]))
        }' "$list"
done >"$apt_dir/sources.list.d/derived.list"

# deb822 stanzas whose Types include deb and whose Suites include the release itself.
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    awk -v release="$codename" '
        BEGIN { RS = ""; FS = "\n" }
        {
            binary = 0; ours = 0; enabled = 1; out = ""
            for (i = 1; i <= NF; i++) {
                line = $i
                if (line ~ /^Types:/ && (" " substr(line, 7) " ") ~ /[ \t]deb[ \t]/) binary = 1
                if (line ~ /^Suites:/ && (" " substr(line, 8) " ") ~ ("[ \t]" release "[ \t]")) ours = 1
                if (line ~ /^Enabled:[ \t]*no/) enabled = 0
                if (line ~ /^Types:/) line = "Types: deb-src"
                else if (line ~ /^Suites:/) line = "Suites: " release
                out = out line "\n"
            }
            if (binary && ours && enabled) print out
        }' "$sources"
done >"$apt_dir/sources.list.d/derived.sources"

if [ ! -s "$apt_dir/sources.list.d/derived.list" ] && [ ! -s "$apt_dir/sources.list.d/derived.sources" ]; then
    echo "fetch-cryptopp: no apt source of the release '$codename' found to derive a deb-src entry from" >&2
    exit 1
fi

set -- -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" \
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Dir::Cache::pkgcache= \
    -o Dir::Cache::srcpkgcache=
# As root apt downloads as the user _apt, which may not reach a build tree inside a private home.
[ "$(id -u)" -ne 0 ] || set -- "$@" -o APT::Sandbox::User=root

log="$dest/fetch.log"
echo "fetching Debian's $package source package into $dest"
apt-get "$@" update >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
(cd "$dest" && apt-get "$@" source "$package") >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
unpacked=$(find "$dest" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
[ -n "$unpacked" ] && [ -f "$unpacked/cryptlib.h" ] || { cat "$log" >&2; echo "no unpacked sources" >&2; exit 1; }
mv "$unpacked" "$dest/cryptopp"
rm -rf "$apt_dir" "$dest"/*.tar.* "$dest"/*.dsc
touch "$dest/.tnd-ready"
