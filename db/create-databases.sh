#!/usr/bin/env bash
# Creates fresh ERP databases for tests and the demo, with the embedded Firebird engine (no
# server):
#   DIR/datos/general.fdb      the general database (table COMPANIA)
#   DIR/datos/001/norvia.fdb   the database of company 001: schema, stored procedures and, unless
#                              --empty is given, the fixture data described in db/README.md
# Existing files at those paths are replaced. Any SQL error stops the script with isql's message
# and a non-zero exit status.
#
# Usage: db/create-databases.sh [--empty] DIR     (the option may also follow DIR)
set -euo pipefail

uso() {
    echo "usage: $(basename "$0") [--empty] DIR" >&2
    exit 2
}

vacias=0
destino=""
for arg in "$@"; do
    case "$arg" in
        --empty) vacias=1 ;;
        -*) uso ;;
        *)
            [ -z "$destino" ] || uso
            destino="$arg"
            ;;
    esac
done
[ -n "$destino" ] || uso

scripts="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$destino/datos/001"
datos="$(cd "$destino/datos" && pwd)"

# The path as isql takes it in CONNECT and CREATE DATABASE. isql reads those two statements
# itself and does not undo doubled quotes, so a path with a single quote goes in double quotes.
literal() {
    case "$1" in
        *\'*\"* | *\"*\'*)
            echo "$(basename "$0"): cannot use a path with both kinds of quote: $1" >&2
            exit 2
            ;;
        *\'*) printf '"%s"' "$1" ;;
        *) printf "'%s'" "$1" ;;
    esac
}

# Makes a new database at $1 and runs the given script files against it, in order. Forced
# writes are switched off before loading: these databases are scratch copies for tests and the
# demo, and a synchronous write per DDL commit would make the load take ten times as long. The
# scripts are UTF-8; the UTF8 connection makes their accented texts land in the database as
# WIN1252.
crear() {
    local base="$1" ruta
    shift
    ruta="$(literal "$base")"
    rm -f "$base"
    printf "CREATE DATABASE %s USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n" \
        "$ruta" | isql-fb -q -b -sqldialect 3
    gfix -write async "$base" -user SYSDBA
    {
        printf "SET SQL DIALECT 3;\nCONNECT %s USER 'SYSDBA';\n" "$ruta"
        for script in "$@"; do
            cat "$scripts/$script"
            echo
        done
        echo "COMMIT;"
    } | isql-fb -q -b -ch UTF8
}

general=(general.sql)
compania=(norvia_esquema.sql norvia_ciudad_tercero.sql norvia_impr_factura.sql
          norvia_cadena_fe.sql)
if [ "$vacias" -eq 0 ]; then
    general+=(general_datos.sql)
    compania+=(norvia_datos.sql)
fi

# The two databases are independent: make them side by side. Whatever ends the script (an error in
# the general database, INT, TERM), it waits for the company database's job first, so that no isql
# outlives it.
crear "$datos/001/norvia.fdb" "${compania[@]}" &
compania_pid=$!
trap 'wait "$compania_pid" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
crear "$datos/general.fdb" "${general[@]}"
wait "$compania_pid"
