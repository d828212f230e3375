#!/usr/bin/env bash
# The Debian package as a machine gets it: what it holds and with which owners and modes, its
# control data (computed dependencies, conffiles), lintian, and an install into a clean root
# (dpkg --root, the maintainer scripts run chrootless with DPKG_ROOT) where the installed
# programs run; then a reinstall over an edited conffile, and a purge.
#
# Usage: tests/paquete/paquete_test.sh BUILD_DIR   (after `cmake --build BUILD_DIR --target package`)
set -euo pipefail

cd "$(dirname "$0")/../.."
source scripts/procesos.sh
source tests/support/comprobar.sh

compilacion=$(realpath "$1")
version=$("$compilacion/app/envio-fe" --version | sed -n 's/^envio-fe //p')
deb=$compilacion/envio-fe_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no package $deb" >&2; exit 1; }

not() { ! "$@"; }
callado() { "$@" 2>/dev/null; }  # a refusal that is expected: its message is noise
# iguales EXPECTED ACTUAL: equal texts, with a diff when they are not.
iguales() {
    [ "$1" = "$2" ] && return 0
    diff <(printf '%s\n' "$1") <(printf '%s\n' "$2") >&2 || true
    return 1
}
trabajo=$(mktemp -d)
borrar_al_salir "$trabajo"

echo "== $deb ($(stat -c %s "$deb") bytes)"

# -- Contents: the exact list, with modes and owners. The simulator and the HKA simulator
# library are not there; the settings folder is root's alone (the passwords go there).
contenido=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | sed 's|/$||' | sort -k3)
esperado=$(sort -k3 <<'LISTA'
drwxr-xr-x root/root ./etc
drwx------ root/root ./etc/envio-fe
-rw-r--r-- root/root ./etc/envio-fe/envio-fe.conf.example
drwxr-xr-x root/root ./lib
drwxr-xr-x root/root ./lib/systemd
drwxr-xr-x root/root ./lib/systemd/system
-rw-r--r-- root/root ./lib/systemd/system/envio-fe@.service
drwxr-xr-x root/root ./opt
drwxr-xr-x root/root ./opt/envio-fe
-rwxr-xr-x root/root ./opt/envio-fe/envio-fe
-rwxr-xr-x root/root ./opt/envio-fe/envio-fe-hka
drwxr-xr-x root/root ./usr
drwxr-xr-x root/root ./usr/share
drwxr-xr-x root/root ./usr/share/doc
drwxr-xr-x root/root ./usr/share/doc/envio-fe
-rw-r--r-- root/root ./usr/share/doc/envio-fe/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/envio-fe/copyright
drwxr-xr-x root/root ./usr/share/lintian
drwxr-xr-x root/root ./usr/share/lintian/overrides
-rw-r--r-- root/root ./usr/share/lintian/overrides/envio-fe
LISTA
)
comprobar "contents (dpkg-deb -c)" iguales "$esperado" "$contenido"

# -- Control data.
campo() { dpkg-deb -f "$deb" "$1"; }
comprobar "package name" iguales envio-fe "$(campo Package)"
comprobar "version is the program's" iguales "$version" "$(campo Version)"
comprobar "architecture" iguales "$(dpkg --print-architecture)" "$(campo Architecture)"
dpkg-deb -e "$deb" "$trabajo/control"
comprobar "conffiles" iguales /etc/envio-fe/envio-fe.conf.example "$(cat "$trabajo/control/conffiles")"

# Every library the packaged programs link comes from a package that Depends names: the list is
# computed (dpkg-shlibdeps), so a missing or partial computation fails here.
dpkg-deb -x "$deb" "$trabajo/datos"
depende=$(campo Depends)
# The readers at the end of these pipes read all their input: one that stopped at the first match
# would leave the writer to die of SIGPIPE, which pipefail turns into a failure.
en_depends() { [ -n "$1" ] && tr ',' '\n' <<<"$depende" | awk '{print $1}' | grep -xF "$1" >/dev/null; }
comprobar "Depends names passwd (useradd in postinst)" en_depends passwd
for programa in envio-fe envio-fe-hka; do
    while read -r biblioteca; do
        ruta=$(ldconfig -p | awk -v b="$biblioteca" '$1 == b && ruta == "" {ruta = $NF} END {print ruta}')
        # ldconfig may name the /lib path of a library that its package ships under /usr/lib.
        origen=$(dpkg -S "$ruta" 2>/dev/null || dpkg -S "/usr$ruta" 2>/dev/null || true)
        origen=${origen%%:*}
        comprobar "$programa: $biblioteca ($origen) in Depends" en_depends "$origen"
    done < <(objdump -p "$trabajo/datos/opt/envio-fe/$programa" | awk '$1 == "NEEDED" {print $2}')
done

# The unit runs what the package installs, as the user that postinst creates.
unidad=$trabajo/datos/lib/systemd/system/envio-fe@.service
ejecuta=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$unidad")
comprobar "the unit's ExecStart ($ejecuta) is in the package" test -x "$trabajo/datos$ejecuta"
comprobar "the unit runs as envio-fe" grep -qx 'User=envio-fe' "$unidad"

# -- lintian: no error (overridden tags, shown with their reasons, are not errors). Its warnings
# and the overrides are printed for the record.
lintian --show-overrides "$deb" >"$trabajo/lintian.txt" 2>&1 || true
sed 's/^/   lintian: /' "$trabajo/lintian.txt"
comprobar "lintian ran" grep -q '^[EWINO]: envio-fe' "$trabajo/lintian.txt"
comprobar "lintian reports no error" not grep -q '^E: ' "$trabajo/lintian.txt"

# -- Install into a clean root: an empty dpkg database and the account files that every Debian
# system has from base-passwd; nothing else. The root's libraries would be the packages that
# Depends names; the programs run here with the machine's own.
raiz=$trabajo/raiz
mkdir -p "$raiz/etc" "$raiz/var/lib/dpkg/info" "$raiz/var/lib/dpkg/updates" "$raiz/var/log"
touch "$raiz/var/lib/dpkg/status" "$raiz/var/lib/dpkg/available"
printf 'root:x:0:0:root:/root:/bin/bash\n' >"$raiz/etc/passwd"
printf 'root:x:0:\n' >"$raiz/etc/group"
printf 'root:*:19000:0:99999:7:::\n' >"$raiz/etc/shadow"
printf 'root:*::\n' >"$raiz/etc/gshadow"
chmod 640 "$raiz/etc/shadow" "$raiz/etc/gshadow"
# The service user must reach the root's folders (mktemp -d made them root's alone).
chmod 755 "$trabajo" "$raiz"
cuentas_maquina=$(cat /etc/passwd /etc/group | sha256sum)

en_raiz() {
    # --force-depends: the root holds no libraries; --force-script-chrootless: nor a shell.
    dpkg --root="$raiz" --force-script-chrootless --force-depends "$@"
}
comprobar "dpkg --root -i" en_raiz -i "$deb"
comprobar "installed and configured" \
    iguales "install ok installed" "$(dpkg-query --root="$raiz" -W -f='${Status}' envio-fe)"
comprobar "the machine's own accounts are untouched (DPKG_ROOT honoured)" \
    iguales "$cuentas_maquina" "$(cat /etc/passwd /etc/group | sha256sum)"

# The system user: no login shell, a system uid, its own group.
linea_usuario=$(grep '^envio-fe:' "$raiz/etc/passwd" || true)
IFS=: read -r _ _ uid gid _ casa shell <<<"$linea_usuario"
comprobar "user envio-fe created" test -n "$linea_usuario"
comprobar "user envio-fe has no login shell" iguales /usr/sbin/nologin "$shell"
comprobar "user envio-fe has a system uid" test "${uid:-1000}" -lt 1000
comprobar "user envio-fe's home is its folder" iguales /opt/envio-fe "$casa"
comprobar "group envio-fe is the user's" \
    iguales "$gid" "$(awk -F: '$1 == "envio-fe" {print $3}' "$raiz/etc/group")"

# Owners and modes after postinst: the folder writable by the service's group, sticky so that the
# service cannot remove the root-owned programs; the settings folder root's alone.
comprobar "/opt/envio-fe root:envio-fe 1775" \
    iguales "1775 0 $gid" "$(stat -c '%a %u %g' "$raiz/opt/envio-fe")"
comprobar "/opt/envio-fe/envio-fe root 755" \
    iguales "755 0 0" "$(stat -c '%a %u %g' "$raiz/opt/envio-fe/envio-fe")"
comprobar "/etc/envio-fe root 700" iguales "700 0 0" "$(stat -c '%a %u %g' "$raiz/etc/envio-fe")"
como_servicio() { setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@"; }
comprobar "the service user writes beside the program" \
    como_servicio touch "$raiz/opt/envio-fe/ERRORESREMESA.TXT"
comprobar "the service user makes the HKA working folders" \
    como_servicio mkdir -p "$raiz/opt/envio-fe/VENDEDOR/usuario"
comprobar "the service user cannot replace the program" \
    not callado como_servicio mv "$raiz/opt/envio-fe/envio-fe" "$raiz/opt/envio-fe/otro"
comprobar "the service user cannot read /etc/envio-fe" \
    not callado como_servicio ls "$raiz/etc/envio-fe"
comprobar "conffile registered" grep -q '/etc/envio-fe/envio-fe.conf.example' \
    <(dpkg-query --root="$raiz" -W -f='${Conffiles}' envio-fe)
comprobar "nothing enabled on install" test ! -e "$raiz/etc/systemd"

# The installed programs run.
comprobar "installed envio-fe --version" \
    iguales "envio-fe $version" "$("$raiz/opt/envio-fe/envio-fe" --version)"
estado_hka=0
"$raiz/opt/envio-fe/envio-fe-hka" </dev/null >/dev/null 2>&1 || estado_hka=$?
comprobar "installed envio-fe-hka runs (120: no request on its input)" iguales 120 "$estado_hka"

# Reinstall over an edited conffile: the admin's edit stays, the user is not made twice.
echo "# edited" >>"$raiz/etc/envio-fe/envio-fe.conf.example"
comprobar "dpkg --root -i again" en_raiz -i "$deb"
comprobar "an edited conffile is kept" grep -qx '# edited' "$raiz/etc/envio-fe/envio-fe.conf.example"
comprobar "one user envio-fe" iguales 1 "$(grep -c '^envio-fe:' "$raiz/etc/passwd")"

# Purge: the files and the folder's override go; the user's own files and the user stay.
comprobar "dpkg --root -P" en_raiz -P envio-fe
comprobar "programs removed" test ! -e "$raiz/opt/envio-fe/envio-fe"
comprobar "unit removed" test ! -e "$raiz/lib/systemd/system/envio-fe@.service"
comprobar "conffile removed" test ! -e "$raiz/etc/envio-fe/envio-fe.conf.example"
comprobar "override removed" iguales "" "$(dpkg-statoverride --root="$raiz" --list)"
comprobar "the service's own files kept" test -e "$raiz/opt/envio-fe/ERRORESREMESA.TXT"
comprobar "user kept" grep -q '^envio-fe:' "$raiz/etc/passwd"

resumen paquete
