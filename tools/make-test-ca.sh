#!/bin/sh
# Makes throw-away certificates for tests and demonstrations of envio-fe-sim in DIR:
#   ca.pem                the test CA (the client trusts it through its CA bundle setting)
#   servidor.pem/.key     server certificate for 127.0.0.1 and localhost, issued by the test CA
#   otro-host.pem/.key    server certificate for otro-host.invalid only (wrong host name)
#   ca-ajena.pem          an unrelated CA, for "untrusted certificate" cases
# Keys are unencrypted and valid for 30 days: never use them for anything else.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$1
mkdir -p "$dir"
cd "$dir"

nueva_ca() {  # nueva_ca NAME "CN"
    openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$1.key" -out "$1.pem" -days 30 -subj "/O=Envio FE pruebas/CN=$2" \
        -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

nuevo_servidor() {  # nuevo_servidor NAME "subjectAltName"
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$1.key" -out "$1.csr" -subj "/O=Envio FE pruebas/CN=$1" 2>/dev/null
    printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
        "extendedKeyUsage=serverAuth" "subjectAltName=$2" > "$1.ext"
    openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
        -extfile "$1.ext" -out "$1.pem" 2>/dev/null
    rm -f "$1.csr" "$1.ext"
}

nueva_ca ca "Envio FE CA de pruebas"
nueva_ca ca-ajena "CA ajena"
nuevo_servidor servidor "DNS:localhost,IP:127.0.0.1"
nuevo_servidor otro-host "DNS:otro-host.invalid"
rm -f ca.srl
chmod 600 ./*.key
