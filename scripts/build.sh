#!/bin/sh
# Installs what is missing, configures and builds everything into ./build, and makes the build tree's
# Wine prefix and private printers ready. The two README commands start with this.
set -e
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake --preset mingw >build-configure.log 2>&1 || { cat build-configure.log; exit 1; }
rm -f build-configure.log
cmake --build --preset mingw
# The virtual printer's CUPS backend, a Linux program, with the host compiler.
cmake --preset host >build-configure.log 2>&1 || { cat build-configure.log; exit 1; }
rm -f build-configure.log
cmake --build --preset host
scripts/cups.sh build start
scripts/wine-prefix.sh build
