#!/usr/bin/env bash
# scripts/demo.sh leaves no process of its own behind, however it ends: run to the end, failed
# (set -e), Ctrl-C (SIGINT to its whole process group, as a terminal sends it) and SIGTERM to the
# script alone (as kill or a service manager sends it). The last three are caught while both
# provider simulators run.
#
# Every process the demo starts inherits a marker in its environment; once the demo has exited,
# no process on the machine may still carry it. An isql-fb put first on PATH fails or holds the
# demo's first SQL after the simulators start, so each case ends at a known point.
#
# Runs the real demo (it recreates demo/): about a minute for the whole run, seconds for the rest.
set -euo pipefail

cd "$(dirname "$0")/../.."
raiz=$PWD
source scripts/procesos.sh
source tests/support/comprobar.sh

trabajo=$(mktemp -d)
borrar_al_salir "$trabajo"
isql_real=$(command -v isql-fb)
mkdir "$trabajo/bin"
# The demo's first SQL once the simulators are up rewrites the authorizations' addresses.
cat >"$trabajo/bin/isql-fb" <<ISQL
#!/bin/sh
for arg; do
    if [ -f "\$arg" ] && grep -q 'UPDATE AUTORIZACIONES SET AUTO_URL' "\$arg"; then
        case "\${FE_PRUEBA_ISQL:-}" in
        falla) exit 1 ;;
        espera)
            # Held until the test has sent its signal (at most a minute).
            touch "$trabajo/en_espera"
            for _ in \$(seq 600); do
                [ -e "$trabajo/seguir" ] && break
                sleep 0.1
            done
            ;;
        esac
    fi
done
exec "$isql_real" "\$@"
ISQL
chmod +x "$trabajo/bin/isql-fb"

# The pids of the processes that carry the marker $1 (the demo's, and whatever they started).
marcados() {
    grep -lzxF "FE_PRUEBA_PROCESOS=$1" /proc/[0-9]*/environ 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/environ$|\1|' || true
}

simuladores_arrancados() {
    grep -q '^PORT ' "$raiz/demo/sim.out" && grep -q '^PORT ' "$raiz/demo/sim-dispapeles.out"
}

# caso NAME ISQL_MODE SIGNAL EXPECTED_STATUS: runs the demo in a process group of its own (as a
# terminal runs a command), sends SIGNAL ("-" for none) once the simulators run, and checks its exit
# status and that nothing of it is left.
caso() {
    local nombre=$1 modo=$2 senal=$3 esperado=$4
    local marca=$nombre-$$-$RANDOM registro=$trabajo/$nombre.log
    rm -f "$trabajo/en_espera" "$trabajo/seguir"
    echo "== demo: $nombre"
    # A background command starts with SIGINT ignored, and a shell cannot trap a signal ignored on
    # entry: as a terminal would, the demo gets it back at its default (perl-base is essential).
    # shellcheck disable=SC2016 # perl's own variables
    en_fondo env FE_PRUEBA_PROCESOS="$marca" FE_PRUEBA_ISQL="$modo" PATH="$trabajo/bin:$PATH" \
        setsid perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die "$ARGV[0]: $!\n"' \
        scripts/demo.sh >"$registro" 2>&1
    local demo=$!
    if [ "$senal" != - ]; then
        # setup.sh may still have something to build.
        for _ in $(seq 3000); do
            [ -e "$trabajo/en_espera" ] && break
            kill -0 "$demo" 2>/dev/null || break
            sleep 0.1
        done
        # The check of the leftovers can see the simulators while they run.
        local simuladores=0 pid
        for pid in $(marcados "$marca"); do
            if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = envio-fe-sim ]; then
                simuladores=$((simuladores + 1))
            fi
        done
        comprobar "$nombre: two simulators seen running before the signal" test "$simuladores" -eq 2
        case "$senal" in
        INT) kill -INT -- "-$demo" ;;
        TERM) kill -TERM "$demo" ;;
        esac
        # A script ends on TERM once its foreground command has returned: let the held SQL go.
        touch "$trabajo/seguir"
    fi
    local estado=0
    wait "$demo" || estado=$?
    comprobar "$nombre: exit status $esperado (got $estado)" test "$estado" -eq "$esperado"
    if [ "$modo" = falla ]; then
        comprobar "$nombre: the simulators were running when it failed" simuladores_arrancados
    fi
    local restos
    mapfile -t restos < <(marcados "$marca")
    if ((${#restos[@]})); then
        echo "left running after the demo ($nombre):" >&2
        ps -o pid,args -p "$(IFS=,; echo "${restos[*]}")" >&2 || true
        kill "${restos[@]}" 2>/dev/null || true
        tail -n 20 "$registro" >&2
    fi
    comprobar "$nombre: no process of the demo left" test "${#restos[@]}" -eq 0
}

caso fin - - 0
caso falla falla - 1
caso ctrl-c espera INT 130
caso term espera TERM 143

resumen demo_procesos
