#!/usr/bin/env bash
# Builds the Debian package ferrowyn_VERSION-REVISION_ARCH.deb and its debug symbols,
# ferrowyn-dbgsym_VERSION-REVISION_ARCH.deb, into build-package/ (or the folder given as the
# first argument): optimised with debug information as Debian builds, with Debian's hardening
# flags, library dependencies found by dpkg-shlibdeps, and neither tests nor benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
# CPack runs file(1) on every staged file to find library dependencies and debug symbols.
bash scripts/setup.sh file
dir=${1:-build-package}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWYN_TESTS=OFF \
  -DFERROWYN_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
rm -f "$dir"/ferrowyn*.deb "$dir"/ferrowyn*.ddeb
(cd "$dir" && cpack -G DEB)

# CPack's debug package lists its files in md5sums by their staging paths, leaves the .debug
# files executable and has no copyright: it is packed again as Debian packs its own, with
# the documentation folder a link to the program's. CPack names it .ddeb; apt installs a local
# file only by the name .deb, and the archive is an ordinary one.
for ddeb in "$dir"/ferrowyn-dbgsym_*.ddeb; do
  root=$dir/dbgsym-root
  rm -rf "$root"
  dpkg-deb -R "$ddeb" "$root"
  find "$root/usr/lib/debug" -type f -exec chmod 0644 {} +
  mkdir -p "$root/usr/share/doc"
  ln -s ferrowyn "$root/usr/share/doc/ferrowyn-dbgsym"
  (cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2 >DEBIAN/md5sums)
  dpkg-deb --root-owner-group --build "$root" "${ddeb%.ddeb}.deb" >/dev/null
  rm -rf "$root" "$ddeb"
done
ls "$dir"/ferrowyn*.deb
