#!/usr/bin/env bash
# Fails when an include runs up the layers (app -> run -> channels -> http, report -> services) or
# when the transport names a provider. Inside services, text is below db, and both below the rest;
# inside channels, comun is below the provider folders, which do not include each other.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files 'services/*' 'http/*' 'report/*' 'channels/*' 'run/*' 'app/*' |
    grep -E '\.(h|cpp)$' |
    xargs grep -H '^#include "' |
    sed 's/:#include "\([^"]*\)".*/ \1/' |
    awk '
        # The rank of a project path; a file may include only paths of a lower or equal rank.
        function rango(p) {
            if (p ~ /^services\/text\//) return 0
            if (p ~ /^services\/db\//) return 1
            if (p ~ /^services\//) return 2
            if (p ~ /^(http|report)\//) return 3
            if (p ~ /^channels\/comun\// || p == "channels/canal.h" || p == "channels/resultado.h") return 4
            if (p ~ /^channels\//) return 5
            if (p ~ /^run\//) return 6
            if (p ~ /^app\//) return 7
            return 99
        }
        function canal(p,  partes) {
            if (p !~ /^channels\/[^\/]+\// || p ~ /^channels\/comun\//) return ""
            split(p, partes, "/")
            return partes[2]
        }
        {
            desde = rango($1); hacia = rango($2)
            if (hacia == 99) next
            if (hacia > desde) { print $1 " incluye " $2 ", de una capa superior" > "/dev/stderr"; fallos = 1 }
            if (canal($1) != "" && canal($2) != "" && canal($1) != canal($2)) {
                print $1 " incluye " $2 ", de otro canal" > "/dev/stderr"; fallos = 1
            }
            split($1, a, "/"); split($2, b, "/")
            if (desde == 3 && hacia == 3 && a[1] != b[1]) {
                print $1 " incluye " $2 ": http y report no dependen entre si" > "/dev/stderr"; fallos = 1
            }
        }
        END { exit fallos }
    '

# The transport serves every provider alike: their names and header sets live in the channels.
if git grep -n -i -E 'factura1|dispapeles|plemsi|hka' -- 'http/*' >&2; then
    echo "http/ nombra un proveedor" >&2
    exit 1
fi
