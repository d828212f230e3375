#!/usr/bin/env bash
# Sets up, checks the formatting, builds and runs the whole test suite through CTest, builds the Debian package
# and checks it, checks that the demo leaves no process behind, then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the suite once more, then builds the fuzz targets with clang and runs each
# for a few seconds.
set -euo pipefail

cd "$(dirname "$0")/.."
source scripts/procesos.sh
scripts/setup.sh

# The embedded engine's lock files in a folder of this run's own (the engine takes the folder from
# FIREBIRD_LOCK): a lock left behind in the machine's shared folder by a process killed at the
# wrong moment cannot hang this run, and the programs this run kills on purpose leave nothing
# behind for others.
FIREBIRD_LOCK=$(mktemp -d)
export FIREBIRD_LOCK
borrar_al_salir "$FIREBIRD_LOCK"

# The tree follows the one .clang-format at the root, and no include runs up the layers.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
scripts/capas.sh

trabajos=$(nproc)

# Lint of the program's own sources with the .clang-tidy at the root, warnings as errors.
git ls-files -z 'app/*.cpp' 'services/*.cpp' 'http/*.cpp' 'channels/*.cpp' 'run/*.cpp' 'report/*.cpp' \
    'tools/*.cpp' |
    xargs -0 -P "$trabajos" -n 8 clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option

ctest --test-dir build --output-on-failure -j "$trabajos"

# The Debian package from the build above (nothing is rebuilt), checked as a machine installs it.
cmake --build build --target package
tests/paquete/paquete_test.sh build

# The demo, ended every way it can end, leaves no process of its own. Here and not in CTest: the demo
# reconfigures and builds build/, which must not happen under tests that run from it.
tests/scripts/demo_procesos_test.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFE_SANITIZE=ON -DFE_WERROR=ON \
    -DFE_BUILD_BENCH=OFF
cmake --build build-asan
# intercept_tls_get_addr=0: GCC 12's runtime can take a heap block for an old glibc TLS header and its leak
# checker then crashes at exit ("Tracer caught signal 11") after a test has passed.
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-asan --output-on-failure -j "$trabajos"

# The fuzz targets in a build of their own (clang, libFuzzer, the sanitizers; only they are built), each run for
# 5 s from its seed corpus. New inputs go to a scratch folder, not into the tree; a crash's input stays in
# build-fuzz/.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFE_WERROR=ON \
    -DFE_FUZZ=ON -DFE_BUILD_TESTS=OFF -DFE_BUILD_BENCH=OFF
cmake --build build-fuzz --target fe_fuzz
entradas=$(mktemp -d)
borrar_al_salir "$entradas"
for semillas in fuzz/corpus/*/; do
    objetivo=$(basename "$semillas")
    mkdir -p "$entradas/$objetivo"
    if ! "build-fuzz/fuzz/$objetivo" "$entradas/$objetivo" "$semillas" -max_total_time=5 \
        -artifact_prefix=build-fuzz/ >"$entradas/$objetivo.txt" 2>&1; then
        cat "$entradas/$objetivo.txt"
        exit 1
    fi
    echo "$objetivo: $(tail -n 1 "$entradas/$objetivo.txt")"
done
