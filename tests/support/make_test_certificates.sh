#!/bin/bash
# Certificates for a test server on 127.0.0.1, made afresh for each test:
# a test CA and a server certificate that it signs, and a self-signed one
# that no store trusts. Valid for two days from now; EC keys, so that
# making them takes milliseconds.
#
#   make_test_certificates.sh DIR
#     DIR/ca.pem                          the test CA's certificate
#     DIR/server.pem, DIR/server.key      signed by the test CA, for IP 127.0.0.1
#     DIR/self-signed.pem, .key           signed by itself, for IP 127.0.0.1
set -euo pipefail
dir=$1
cd "$dir"
key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)

openssl req -x509 "${key[@]}" -keyout ca.key -out ca.pem -days 2 -subj "/CN=XAVCIS test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

openssl req "${key[@]}" -keyout server.key -out server.csr -subj "/CN=127.0.0.1"
printf '%s\n' "subjectAltName=IP:127.0.0.1" "basicConstraints=CA:FALSE" \
  "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" >server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
  -extfile server.ext -out server.pem

openssl req -x509 "${key[@]}" -keyout self-signed.key -out self-signed.pem -days 2 \
  -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1"
