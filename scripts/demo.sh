#!/usr/bin/env bash
# Sets up, then runs the program's main job once, unattended, on fresh demo databases (embedded
# engine): it sends today's pending invoices of every channel (FACTURA1, DISPAPELES and PLEMSI to
# provider simulators on 127.0.0.1, HKA to the HKA simulator library) and writes each CUFE back.
# Everything lives under demo/ (recreated on every run).
set -euo pipefail

cd "$(dirname "$0")/.."
raiz=$PWD
source scripts/procesos.sh
# Only what the demo runs: the program, its HKA helper, the provider simulator and the HKA
# simulator library (the tests and benchmarks are scripts/test.sh's).
scripts/setup.sh envio-fe envio-fe-hka envio-fe-sim hkafact21_sim

demo=$raiz/demo
base=$demo/erp/datos/001/norvia.fdb
rm -rf "$demo"
mkdir -p "$demo/erp/Facturacion" "$demo/hka"

# An SQL script (stdin) against the company database.
sql() {
    { echo "CONNECT '$base' USER 'SYSDBA';"; cat; } > "$demo/script.sql"
    isql-fb -q -b -ch UTF8 -i "$demo/script.sql"
}

# Starts a provider simulator recording into demo/<name>; its port goes to $puerto_simulador (not
# printed for a $(...) to catch: the simulator must be started by this shell, see procesos.sh).
simulador() {
    local nombre=$1
    shift
    en_fondo build/tools/envio-fe-sim --cert "$demo/certs/servidor.pem" \
        --key "$demo/certs/servidor.key" --record "$demo/$nombre" "$@" \
        > "$demo/$nombre.out" 2> "$demo/$nombre.err"
    for _ in $(seq 100); do
        grep -q '^PORT ' "$demo/$nombre.out" 2>/dev/null && break
        sleep 0.1
    done
    puerto_simulador=$(sed -n 's/^PORT //p' "$demo/$nombre.out" | head -n 1)
    if [ -z "$puerto_simulador" ]; then
        echo "the simulator did not start:" >&2
        cat "$demo/$nombre.err" >&2
        exit 1
    fi
}

echo "== Creating the demo databases in demo/erp/datos"
db/create-databases.sh "$demo/erp"
tools/make-test-ca.sh "$demo/certs"

echo "== Starting the provider simulators"
# FACTURA1 and PLEMSI share one simulator (PLEMSI's bearer token is not checked here); DISPAPELES
# has its own, since it expects the DISPAPELES user and the authorization's password and token.
simulador sim --user factura1-usuario --password factura1-clave
puerto=$puerto_simulador
simulador sim-dispapeles --user norvia_fe --password dispapeles-clave --token dispapeles-token
puerto_dp=$puerto_simulador
echo "   FACTURA1 and PLEMSI on 127.0.0.1:$puerto, DISPAPELES on 127.0.0.1:$puerto_dp"

# The fixture's authorizations point at port 1; the invoices of the other days that the demo
# sends are moved to today (the unattended run selects today's).
sql <<SQL
UPDATE AUTORIZACIONES SET AUTO_URL = REPLACE(AUTO_URL, 'https://127.0.0.1:1/', 'https://127.0.0.1:$puerto/')
  WHERE PREF_PRE <> 'DP';
UPDATE AUTORIZACIONES SET AUTO_URL = REPLACE(AUTO_URL, 'https://127.0.0.1:1/', 'https://127.0.0.1:$puerto_dp/')
  WHERE PREF_PRE = 'DP';
UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE
  WHERE PREF_PRE IN ('DP', 'PL') OR (PREF_PRE = 'HK' AND FACT_NUMERO = '0001001');
COMMIT;
SQL

# The ERP's registry and the program's settings: host names, the simulators' CA, the HKA simulator
# library (it records each call in demo/hka; envio-fe-hka beside the program calls it and keeps its
# working folders and ERRORESREMESA.TXT there, in build/app).
cat > "$demo/registro.ini" <<INI
[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]
Directorio=$demo/erp
[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE]
HostFactura1=127.0.0.1:$puerto
HostDispapeles=127.0.0.1:$puerto_dp
CertificadosCA=$demo/certs/ca.pem
LibreriaHKA=$raiz/build/tools/hka/libhkafact21_sim.so
TiempoHKA=30
INI
printf '%s\r\n' "$demo/erp" > "$demo/erp/SERVIDORES.cfg"
export HKA_SIM_GRABACION=$demo/hka
# HKA: the attachment keys are on, so each accepted HKA invoice also gets its graphic
# representation (INSTALL/FV<PREF><NUM>.PDF, drawn from the print layout, stored in FACT_REPGRA),
# and HK 501 its note file.
sql <<SQL
UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_MODULO = 'FACTURACION'
   AND CONF_CATEGORIA = 'FACTURAS' AND CONF_PROPIEDAD IN (
       'ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA',
       'ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA',
       'GENERAR REPRESENTACION GRAFICA PERSONALIZADA',
       'GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS');
COMMIT;
SQL
errores_remesa=$raiz/build/app/ERRORESREMESA.TXT
lineas_remesa=$( (cat "$errores_remesa" 2>/dev/null || true) | wc -l)

echo "== Running: envio-fe --once <server entry> SYSDBA **** 001 1"
# Embedded mode checks no password; the ERP passes the user's own on its command line.
ORDAL_REGISTRO=$demo/registro.ini QT_QPA_PLATFORM=offscreen \
    build/app/envio-fe --once "$demo/erp" SYSDBA demo 001 1

echo "== Invoices of company 001 after the run"
sql <<SQL
SET LIST OFF;
SELECT FACT_ID, PREF_PRE, FACT_NUMERO, FACT_FECHA, FACT_ANULADO, FACT_CUFE
  FROM FACTURAS ORDER BY FACT_ID;
SQL

echo "== What the providers stored beside the CUFE (DISPAPELES and HKA: the authority's date;"
echo "   PLEMSI and HKA: FACT_IMPLICA N; HKA: FACT_ESTADO 99 for an answer 201)"
sql <<SQL
SET LIST OFF;
SELECT PREF_PRE, FACT_NUMERO, FACT_FECHADIAN, FACT_IMPLICA, FACT_ESTADO FROM FACTURAS
  WHERE PREF_PRE IN ('DP', 'PL', 'HK') ORDER BY FACT_ID;
SQL

echo "== Files under demo/erp"
find "$demo/erp" -maxdepth 2 -type f ! -name '*.fdb' | sed "s|$raiz/||" | sort
if [ -f "$demo/erp/ERRORESFE.TXT" ]; then
    echo "== demo/erp/ERRORESFE.TXT"
    cat "$demo/erp/ERRORESFE.TXT"
fi
echo "== Requests the simulators received: $(find "$demo/sim" "$demo/sim-dispapeles" -type f | wc -l) files in demo/sim*"
echo "== Calls the HKA simulator library received: $(find "$demo/hka" -name 'llamada-*' | wc -l) files in demo/hka"
echo "== HKA graphic representations (drawn from the print layout, sent with EnviarArchivo)"
for f in "$demo"/erp/FV*.PDF; do
    [ -f "$f" ] || continue
    echo "   ${f#"$raiz"/}: $(pdfinfo "$f" | sed -n 's/^Pages: *//p') page(s), $(stat -c %s "$f") bytes"
done
cat > "$demo/consulta_repgra.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
SET LIST ON;
SELECT PREF_PRE || FACT_NUMERO AS FACTURA, OCTET_LENGTH(FACT_REPGRA) AS BYTES_FACT_REPGRA
  FROM FACTURAS WHERE PREF_PRE = 'HK' ORDER BY FACT_ID;
SQL
isql-fb -q -ch UTF8 -i "$demo/consulta_repgra.sql"
echo "   EnviarArchivo calls: $(find "$demo/hka" -name 'llamada-*-EnviarArchivo.txt' | wc -l) (the graphic representations and HK501's note file acta.pdf)"
if [ -f "$errores_remesa" ]; then
    echo "== New lines of ${errores_remesa#"$raiz"/}"
    tail -n +"$((lineas_remesa + 1))" "$errores_remesa"
fi
