#!/usr/bin/env bash
# Builds the Debian package ferrowyn_VERSION_ARCH.deb into build-package/ (or the folder given
# as the first argument), with its library dependencies found by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${1:-build-package}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERROWYN_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB)
ls "$dir"/ferrowyn_*.deb
