#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, where it is missing.
# Packages named as arguments are installed too (the benchmark and screenshot scripts' own).
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev libcli11-dev rapidjson-dev
          libtomlplusplus-dev
          xvfb xauth clang libclang-rt-14-dev python3
          desktop-file-utils appstream man-db shared-mime-info dpkg-dev
          "$@")
bash "$(dirname "$0")/install_packages.sh" "${packages[@]}"
