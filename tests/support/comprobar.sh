# Checks of the shell tests (sourced): comprobar "what is checked" COMMAND... runs one check; a
# failure is reported and counted, and the other checks still run. resumen NAME prints the counts
# and fails when a check failed.
aprobadas=0
fallidas=0

comprobar() {
    local que=$1
    shift
    if "$@"; then
        aprobadas=$((aprobadas + 1))
    else
        echo "FAILED: $que" >&2
        fallidas=$((fallidas + 1))
    fi
}

resumen() {
    echo "$1: $aprobadas passed, $fallidas failed"
    ((fallidas == 0))
}
