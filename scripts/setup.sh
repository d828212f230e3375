#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the package and the demo need, then
# builds into build/: everything, or only the targets named on the command line (the demo builds
# what it runs). Safe to run again: packages already present are not fetched twice.
#
# Usage: scripts/setup.sh [TARGET...]
set -euo pipefail

cd "$(dirname "$0")/.."

paquetes=(
    build-essential cmake ninja-build pkg-config git ca-certificates openssl
    qt6-base-dev libgl-dev
    libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
    libcurl4-openssl-dev libssl-dev zlib1g-dev libqrencode-dev libsystemd-dev
    libcpp-httplib-dev nlohmann-json3-dev libpugixml-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth clang-format clang-tidy
    clang libclang-rt-14-dev
    fonts-dejavu-core fonts-liberation2 poppler-utils zbar-tools python3-prometheus-client
    # The Debian package: CPack computes its dependencies with dpkg-shlibdeps (dpkg-dev) and
    # file; the test script checks it with lintian.
    dpkg-dev file lintian
)

faltan=()
for p in "${paquetes[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        faltan+=("$p")
    fi
done

if ((${#faltan[@]})); then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    echo "Installing: ${faltan[*]}"
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${faltan[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFE_WERROR=ON
if (($#)); then
    cmake --build build --target "$@"
else
    cmake --build build
fi
