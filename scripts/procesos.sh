# shellcheck shell=bash
# Sourced by the scripts (not run): every background process a script starts, and every scratch
# folder it makes, ends with it, whether it succeeds, fails (set -e) or is stopped (INT, TERM,
# HUP).
#
#   en_fondo CMD [ARG...] [>OUT 2>ERR]   starts CMD in the background and records its pid
#   borrar_al_salir PATH...              removes these (scratch folders) at exit
#
# en_fondo must run in the script's own shell: inside $(...) the pid would be recorded in a
# subshell that is gone by the time the script exits, and the process would be left running.

procesos_fondo=()
carpetas_temporales=()

en_fondo() {
    "$@" &
    procesos_fondo+=("$!")
}

borrar_al_salir() {
    carpetas_temporales+=("$@")
}

# TERM first, so that a simulator or the program can close cleanly; KILL for whatever is still
# there after 10 s, so that the script never waits forever on a process that hangs.
terminar_procesos() {
    ((${#procesos_fondo[@]})) || return 0
    kill -TERM "${procesos_fondo[@]}" 2>/dev/null || true
    local pid vivo
    for _ in $(seq 100); do
        vivo=0
        for pid in "${procesos_fondo[@]}"; do
            if kill -0 "$pid" 2>/dev/null; then
                vivo=1
            fi
        done
        ((vivo)) || break
        sleep 0.1
    done
    kill -KILL "${procesos_fondo[@]}" 2>/dev/null || true
    wait "${procesos_fondo[@]}" 2>/dev/null || true
    procesos_fondo=()
}

al_salir() {
    terminar_procesos
    if ((${#carpetas_temporales[@]})); then
        rm -rf "${carpetas_temporales[@]}"
    fi
}

# A signal becomes an ordinary exit with the shell's usual status (128 + signal number), so the
# EXIT trap does the cleaning in every case. A non-interactive shell starts background commands
# with SIGINT ignored, so a Ctrl-C need not stop them by itself.
trap al_salir EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
