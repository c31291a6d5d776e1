#!/usr/bin/env bash
# Recomputes the composite tables of a small sample year from its base tables and compares
# them with the program's print: the whole year and a quarter, in R$1 and in R$1000.
# usage: check_tables.sh MAKE_SAMPLE_DB DUMP_TABLE CHECK_TABLES
set -euo pipefail
make_db=$1 dump=$2 checker=$3
command -v python3 >/dev/null || { echo "python3 missing (scripts/setup installs it)" >&2; exit 1; }
command -v isql-fb >/dev/null || { echo "isql-fb missing (scripts/setup installs firebird3.0-utils)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_db" --size 3000 --seed 4 --data "$work/data" --ini "$work" --force >/dev/null
status=0
for unit in 1 1000; do
  "$checker" --dump-table "$dump" --ini "$work/ZOLV.INI" --end 31/12/2013 --unit $unit || status=1
  "$checker" --dump-table "$dump" --ini "$work/ZOLV.INI" --start 01/04/2013 --end 30/06/2013 --unit $unit || status=1
done
exit $status
