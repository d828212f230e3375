#!/usr/bin/env bash
# Sets up, then runs the program's main job once, unattended, on fresh demo databases (embedded
# engine): it sends today's pending invoices to the provider simulator on 127.0.0.1 and writes
# each CUFE back. Everything lives under demo/ (recreated on every run).
set -euo pipefail

cd "$(dirname "$0")/.."
raiz=$PWD
scripts/setup.sh

demo=$raiz/demo
rm -rf "$demo"
mkdir -p "$demo/erp/Facturacion" "$demo/sim"

echo "== Creating the demo databases in demo/erp/datos"
db/create-databases.sh "$demo/erp"

echo "== Starting the provider simulator"
tools/make-test-ca.sh "$demo/certs"
build/tools/envio-fe-sim --cert "$demo/certs/servidor.pem" --key "$demo/certs/servidor.key" \
    --record "$demo/sim" --user factura1-usuario --password factura1-clave \
    > "$demo/sim.out" 2> "$demo/sim.err" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q '^PORT ' "$demo/sim.out" 2>/dev/null && break
    sleep 0.1
done
puerto=$(sed -n 's/^PORT //p' "$demo/sim.out" | head -n 1)
[ -n "$puerto" ] || { echo "the simulator did not start:" >&2; cat "$demo/sim.err" >&2; exit 1; }
echo "   listening on 127.0.0.1:$puerto"

cat > "$demo/actualizar.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
UPDATE AUTORIZACIONES SET AUTO_URL = REPLACE(AUTO_URL, 'https://127.0.0.1:1/', 'https://127.0.0.1:$puerto/');
COMMIT;
SQL
isql-fb -q -b -i "$demo/actualizar.sql"

# DISPAPELES: a simulator of its own, since it expects the DISPAPELES user (a configuration
# value) and the authorization's password and token; the fixture's three DISPAPELES invoices are
# moved to today so that the unattended run sends them all.
echo "== Starting the DISPAPELES provider simulator"
build/tools/envio-fe-sim --cert "$demo/certs/servidor.pem" --key "$demo/certs/servidor.key" \
    --record "$demo/sim-dispapeles" --user norvia_fe --password dispapeles-clave \
    --token dispapeles-token > "$demo/sim-dispapeles.out" 2> "$demo/sim-dispapeles.err" &
sim_dp_pid=$!
trap 'kill "$sim_dp_pid" "$sim_pid" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q '^PORT ' "$demo/sim-dispapeles.out" 2>/dev/null && break
    sleep 0.1
done
puerto_dp=$(sed -n 's/^PORT //p' "$demo/sim-dispapeles.out" | head -n 1)
[ -n "$puerto_dp" ] || { echo "the simulator did not start:" >&2; cat "$demo/sim-dispapeles.err" >&2; exit 1; }
echo "   listening on 127.0.0.1:$puerto_dp"
cat > "$demo/dispapeles.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
UPDATE AUTORIZACIONES SET AUTO_URL = REPLACE(AUTO_URL, 'https://127.0.0.1:$puerto/', 'https://127.0.0.1:$puerto_dp/') WHERE PREF_PRE = 'DP';
UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE WHERE PREF_PRE = 'DP';
COMMIT;
SQL
isql-fb -q -b -i "$demo/dispapeles.sql"
# PLEMSI: both fixture invoices go in today's run (PL 3002 is dated the day before).
cat > "$demo/plemsi.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE WHERE PREF_PRE = 'PL';
COMMIT;
SQL
isql-fb -q -b -i "$demo/plemsi.sql"

# The ERP's registry and the program's settings (host names, CA of the simulator).
cat > "$demo/registro.ini" <<INI
[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]
Directorio=$demo/erp
[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE]
HostFactura1=127.0.0.1:$puerto
HostDispapeles=127.0.0.1:$puerto
CertificadosCA=$demo/certs/ca.pem
INI
printf '%s\r\n' "$demo/erp" > "$demo/erp/SERVIDORES.cfg"

# HKA: the provider's library is the simulator library (it records each call in demo/hka); the
# program calls it through envio-fe-hka beside itself and keeps its working folders and
# ERRORESREMESA.TXT there (build/app). HK 0001001 is moved to today, so that the unattended run
# sends both HKA invoices of the fixture. The attachment keys are on: each accepted HKA invoice
# also gets its graphic representation (INSTALL/FV<PREF><NUM>.PDF, drawn from the print layout,
# stored in FACT_REPGRA), and HK 501 its note file.
cat >> "$demo/registro.ini" <<INI
LibreriaHKA=$raiz/build/tools/hka/libhkafact21_sim.so
TiempoHKA=30
INI
mkdir -p "$demo/hka"
export HKA_SIM_GRABACION=$demo/hka
cat > "$demo/hka.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE WHERE PREF_PRE = 'HK' AND FACT_NUMERO = '0001001';
UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_MODULO = 'FACTURACION'
   AND CONF_CATEGORIA = 'FACTURAS' AND CONF_PROPIEDAD IN (
       'ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA',
       'ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA',
       'GENERAR REPRESENTACION GRAFICA PERSONALIZADA',
       'GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS');
COMMIT;
SQL
isql-fb -q -b -i "$demo/hka.sql"
errores_remesa=$raiz/build/app/ERRORESREMESA.TXT
lineas_remesa=$( (cat "$errores_remesa" 2>/dev/null || true) | wc -l)

echo "== Running: envio-fe --once <server entry> SYSDBA **** 001 1"
# Embedded mode checks no password; the ERP passes the user's own on its command line.
ORDAL_REGISTRO=$demo/registro.ini QT_QPA_PLATFORM=offscreen \
    build/app/envio-fe --once "$demo/erp" SYSDBA demo 001 1

echo "== Invoices of company 001 after the run"
cat > "$demo/consulta.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
SET LIST OFF;
SELECT FACT_ID, PREF_PRE, FACT_NUMERO, FACT_FECHA, FACT_ANULADO, FACT_CUFE
  FROM FACTURAS ORDER BY FACT_ID;
SQL
isql-fb -q -ch UTF8 -i "$demo/consulta.sql"

echo "== DISPAPELES invoices: CUFE and the authority's date"
cat > "$demo/consulta-dispapeles.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
SET LIST ON;
SELECT PREF_PRE, FACT_NUMERO, FACT_CUFE, FACT_FECHADIAN FROM FACTURAS WHERE PREF_PRE = 'DP'
 ORDER BY FACT_ID;
SQL
isql-fb -q -ch UTF8 -i "$demo/consulta-dispapeles.sql"
echo "== PLEMSI invoices: the code each one received (FACT_IMPLICA N once stored)"
cat > "$demo/plemsi_codigos.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
SET LIST ON;
SELECT PREF_PRE || FACT_NUMERO AS FACTURA, FACT_IMPLICA, FACT_CUFE
  FROM FACTURAS WHERE PREF_PRE = 'PL' ORDER BY FACT_ID;
SQL
isql-fb -q -ch UTF8 -i "$demo/plemsi_codigos.sql"

echo "== Files under demo/erp"
find "$demo/erp" -maxdepth 2 -type f ! -name '*.fdb' | sed "s|$raiz/||" | sort
for f in "$demo/erp/ERRORESFE.TXT"; do
    if [ -f "$f" ]; then
        echo "== ${f#"$raiz"/}"
        cat "$f"
    fi
done
echo "== Requests the simulator received: $(find "$demo/sim" -type f | wc -l) files in demo/sim"

echo "== HKA invoices after the run (CUFE from the simulator library)"
cat > "$demo/consulta_hka.sql" <<SQL
CONNECT '$demo/erp/datos/001/norvia.fdb' USER 'SYSDBA';
SET LIST ON;
SELECT PREF_PRE, FACT_NUMERO, FACT_CUFE, FACT_FECHADIAN, FACT_IMPLICA, FACT_ESTADO
  FROM FACTURAS WHERE PREF_PRE = 'HK' ORDER BY FACT_ID;
SQL
isql-fb -q -ch UTF8 -i "$demo/consulta_hka.sql"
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
