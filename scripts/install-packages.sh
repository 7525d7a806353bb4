#!/bin/sh
# Installs (once) the Debian 12 packages the build, Wine and the private printers need.
# Idempotent: only missing packages are fetched. Runs apt-get as root, or through sudo.
set -e
packages="cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 googletest
cups printer-driver-cups-pdf poppler-utils locales fonts-ipafont-gothic nsis
python3-reportlab fonts-dejavu-core dpkg-dev"
# The settings window's screenshots: a virtual display, its capture, and Wine's own fonts.
packages="$packages xvfb imagemagick fonts-wine"
# The virtual printer: CUPS's filters (any job to PDF), the page converters (poppler, pstoedit,
# Ghostscript), qpdf, and the IPP client of the end-to-end tests.
packages="$packages cups-filters ghostscript pstoedit qpdf cups-ipp-utils cups-client"
# The backend reads and writes qpdf's JSON (the delivered PDF's document information and catalog).
packages="$packages nlohmann-json3-dev"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
