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
