#!/usr/bin/env bash
# Cross-builds everything that needs no Qt (the file layer, formats, models and seemtool) for
# 64-bit Windows with mingw-w64 into build-windows/ (or the folder given as the first argument),
# then runs its tests under wine. Installs the cross compiler, wine, GoogleTest's sources and the
# header-only CLI11, RapidJSON and toml++ from Debian's packages where they are missing. Fails when any
# test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
start=$SECONDS

packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest libcli11-dev rapidjson-dev
          libtomlplusplus-dev)
bash scripts/install_packages.sh "${packages[@]}"

wine=/usr/lib/wine/wine64
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DFERROWYN_CORE_ONLY=ON -DFERROWYN_BENCHMARKS=OFF \
  -DFERROWYN_GTEST_SOURCE=/usr/src/googletest -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" -Wno-dev >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "Built in $((SECONDS - start)) s"

# A wine of its own in the build folder, started once without a display and without offering
# to install Mono or Gecko, which nothing here uses.
export WINEPREFIX="$PWD/$dir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1
  # Waits for the services the first start left running to finish, so that no test starts
  # while they set the prefix up.
  /usr/lib/wine/wineserver -w
fi
# The tests run under one wine server, stopped at the end whatever they gave.
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
# A test that hangs fails after 5 minutes instead of holding the run.
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300
echo "Windows build and tests took $((SECONDS - start)) s"
