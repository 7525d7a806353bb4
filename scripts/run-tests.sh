#!/bin/sh
# Runs every test: installs what is missing, builds, makes the Wine prefix and the private printers,
# runs CTest under Wine, and stops the private services again. Extra arguments go to ctest.
set -e
cd "$(dirname "$0")/.."
scripts/build.sh
status=0
ctest --preset host || status=$?
ctest --preset mingw "$@" || status=$?
scripts/wine-prefix.sh build stop
scripts/cups.sh build stop
exit $status
