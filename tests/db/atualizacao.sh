#!/usr/bin/env bash
# Upgrading a filled database with scripts/db: a database that has every file changes nothing and
# loses nothing, however often it is upgraded, and so does one made before the files were recorded;
# a new file is applied once, in name order after the others, and one that fails leaves nothing of
# itself. The database is a clone of the test template (the demo), with financial movements of its
# own, in a column of the store's that the schema does not know of.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${NV_PGTEMPLATE:-}" ] || [ -z "${NV_PGDIR:-}" ]; then
  echo "no test database: run the tests through scripts/test"
  exit 77
fi
DB=nv_atualiza_$$
export NV_DB=$DB NV_DEMO=1 NV_TEMPLATE=0
TMP=$(mktemp -d "${NV_TEST_TMP:-/tmp}/atualizacao.XXXXXX")
on() { NV_DB=$1 "$ROOT/scripts/db" psql -tA -v ON_ERROR_STOP=1 "${@:2}"; }
cleanup() {
  on postgres -qc "DROP DATABASE IF EXISTS $DB WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$TMP"
}
trap cleanup EXIT
failures=0
check() { # what, expected, got
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAILED: $1"; diff <(echo "$2") <(echo "$3") | head -20; failures=$((failures + 1))
  fi
}
# every table of the store: its rows and the MD5 of their text (the record of the files aside)
sums() {
  on "$DB" -F' ' <<'SQL'
SELECT FORMAT('SELECT %L, COUNT(*), MD5(COALESCE(STRING_AGG(T::TEXT, E''\n'' ORDER BY T::TEXT), '''')) FROM %I.%I T',
              C.RELNAME, N.NSPNAME, C.RELNAME)
  FROM PG_CLASS C JOIN PG_NAMESPACE N ON N.OID = C.RELNAMESPACE
 WHERE C.RELKIND IN ('r', 'p') AND N.NSPNAME = 'public' AND C.RELNAME <> 'nv_esquema'
 ORDER BY C.RELNAME
\gexec
SQL
}
recorded() { on "$DB" -c "SELECT ARQUIVO FROM NV_ESQUEMA ORDER BY ARQUIVO"; }

for try in $(seq 50); do # another clone of the template may be starting
  on postgres -qc "CREATE DATABASE $DB TEMPLATE $NV_PGTEMPLATE" 2>"$TMP/err" && break
  grep -q "being accessed by other users" "$TMP/err" || { cat "$TMP/err"; exit 1; }
  sleep 0.2
done
on "$DB" -q <<'SQL'
ALTER TABLE TT_FIN ADD COLUMN HISTOR VARCHAR(60);
INSERT INTO TT_FIN (CODFIL, FILNUM, SEQNUM, TIPNUM, DATOPE, VLRMOV, NUMDOC, HISTOR)
SELECT '001', '001', LPAD(G::TEXT, 10, ' '), 'C', TIMESTAMP '2026-03-01 10:00:00' + G * INTERVAL '1 hour',
       G * 10.5, 'DOC' || G, 'Movimento ' || G || ' da loja'
  FROM GENERATE_SERIES(1, 40) G;
SQL
before=$(sums)
files=$(cd "$ROOT/db" && ls schema/*.sql demo/*.sql | sort)
fin=$(on "$DB" -c "SELECT COUNT(*), MD5(STRING_AGG(F::TEXT, ',' ORDER BY SEQUEN)) FROM TT_FIN F")
check "the clone has every file recorded" "$files" "$(recorded)"

for n in 1 2; do
  "$ROOT/scripts/db" upgrade >"$TMP/out" 2>&1 || { cat "$TMP/out"; exit 1; }
  check "upgrade $n of a recorded database: nothing applied, nothing changed" "$before" "$(sums)"
  check "upgrade $n: TT_FIN's rows and checksum" "$fin" \
    "$(on "$DB" -c "SELECT COUNT(*), MD5(STRING_AGG(F::TEXT, ',' ORDER BY SEQUEN)) FROM TT_FIN F")"
done
check "the record after two upgrades" "$files" "$(recorded)"

# made before the record: the files of that time are taken as applied, the later ones applied
on "$DB" -qc "DROP TABLE NV_ESQUEMA"
legacy=$(grep -v '^#' "$ROOT/db/legacy-schema.txt" | sed 's|^|schema/|')
later=$(cd "$ROOT/db" && ls schema/*.sql | sort | comm -23 - <(sort <<<"$legacy"))
for n in 1 2; do
  "$ROOT/scripts/db" upgrade >"$TMP/out" 2>&1 || { cat "$TMP/out"; exit 1; }
  [ "$n" = 2 ] || check "a database made before the record is told so" 1 "$(grep -c 'made before' "$TMP/out")"
  check "upgrade $n of a database made before the record: nothing lost or changed" "$before" "$(sums)"
  check "upgrade $n: the files of that time and the later ones recorded, no demo" \
    "$(sort <<<"$legacy"$'\n'"$later" | sed '/^$/d')" "$(recorded)"
done

# new files: applied once, in name order, the demo's into a database that has the demo
mkdir -p "$TMP/root/scripts"
cp "$ROOT/scripts/db" "$TMP/root/scripts/"
cp -r "$ROOT/db" "$TMP/root/db"
# the demo's files as loaded, as they are in the clone made with them
(cd "$ROOT/db" && md5sum demo/*.sql) | while read -r sum f; do
  echo "INSERT INTO NV_ESQUEMA (ARQUIVO, MD5) VALUES ('$f', '$sum');"
done | on "$DB" -q
cat >"$TMP/root/db/schema/990_teste_a.sql" <<'SQL'
CREATE TABLE IF NOT EXISTS TT_TESTE_ATUALIZA (N INTEGER, ORIGEM TEXT);
INSERT INTO TT_TESTE_ATUALIZA VALUES (1, 'schema');
SQL
cat >"$TMP/root/db/schema/991_teste_b.sql" <<'SQL'
INSERT INTO TT_TESTE_ATUALIZA SELECT MAX(N) + 1, 'schema' FROM TT_TESTE_ATUALIZA;
SQL
cat >"$TMP/root/db/demo/990_teste.sql" <<'SQL'
INSERT INTO TT_TESTE_ATUALIZA SELECT MAX(N) + 1, 'demo' FROM TT_TESTE_ATUALIZA;
SQL
for n in 1 2; do
  "$TMP/root/scripts/db" upgrade >"$TMP/out" 2>&1 || { cat "$TMP/out"; exit 1; }
  check "upgrade $n with new files: each applied once, in order, the demo's after the schema's" \
    "1 schema|2 schema|3 demo" "$(on "$DB" -c "SELECT STRING_AGG(N || ' ' || ORIGEM, '|' ORDER BY N) FROM TT_TESTE_ATUALIZA")"
done
cat >"$TMP/root/db/schema/992_teste_falha.sql" <<'SQL'
INSERT INTO TT_TESTE_ATUALIZA VALUES (4, 'falha');
SELECT 1 / 0;
SQL
if "$TMP/root/scripts/db" upgrade >"$TMP/out" 2>&1; then
  echo "FAILED: a file that fails makes the upgrade fail"; failures=$((failures + 1))
fi
check "a file that fails leaves nothing of itself and is not recorded" "3|0" \
  "$(on "$DB" -c "SELECT (SELECT COUNT(*) FROM TT_TESTE_ATUALIZA) || '|' ||
                         (SELECT COUNT(*) FROM NV_ESQUEMA WHERE ARQUIVO = 'schema/992_teste_falha.sql')")"
check "the failure names the file" 1 "$(grep -c '992_teste_falha.sql failed' "$TMP/out")"

echo "$([ $failures = 0 ] && echo passed || echo "$failures failed")"
[ "$failures" = 0 ]
