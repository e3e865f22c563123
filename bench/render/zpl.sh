#!/usr/bin/env bash
# Thermal printer benchmark: the built-in label (EAN-13, name, price) written by the engine as
# ZPL II beside the same job as PDF, from the same streamed CSV, alternating, in one run; then ZPL
# alone at BIG labels, to show its memory stays flat. Figures are wall seconds and peak resident
# memory from /usr/bin/time, medians over the runs, and the bytes a label takes in each file.
#
#   bench/render/zpl.sh [N] [BIG]        defaults: N=10000, BIG=50000
#   env: RUNS (default 3), OUTDIR (default /tmp/shelvix-zpl-bench), BUILD (default build/release)
set -euo pipefail
N=${1:-10000}
BIG=${2:-50000}
RUNS=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build/release}
out=${OUTDIR:-/tmp/shelvix-zpl-bench}
mkdir -p "$out"
command -v /usr/bin/time > /dev/null || { echo "missing /usr/bin/time (apt-get install -y time)" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHELVIX_BUILD_TESTS=OFF -DSHELVIX_BUILD_BENCH=ON > /dev/null
cmake --build "$build" --target render_bench > /dev/null
bench="$build/bin/render_bench"
"$here/peer/gen_csv.sh" "$N" "$out/items-$N.csv"
"$here/peer/gen_csv.sh" "$BIG" "$out/items-$BIG.csv"

. "$here/measure.sh"

rm -f "$out"/*.times
echo "== $N labels: ZPL and PDF, alternating, $RUNS runs"
for r in $(seq 1 "$RUNS"); do
  printf 'zpl run %s: ' "$r"; measure zpl "$bench" engine "$out/items-$N.csv" "$out/labels.zpl"
  printf 'pdf run %s: ' "$r"; measure pdf "$bench" engine "$out/items-$N.csv" "$out/labels.pdf"
done
printf 'zpl %s labels: ' "$BIG"; measure zpl-big "$bench" engine "$out/items-$BIG.csv" "$out/big.zpl"

zpl_s=$(awk '{ print $1 }' "$out/zpl.times" | median)
pdf_s=$(awk '{ print $1 }' "$out/pdf.times" | median)
zpl_m=$(awk '{ print $2 }' "$out/zpl.times" | median)
big_m=$(awk '{ print $2 }' "$out/zpl-big.times")
labels=$(grep -c '\^XA' "$out/labels.zpl")
echo "== summary"
awk -v z="$zpl_s" -v p="$pdf_s" -v n="$N" -v l="$labels" -v zb="$(stat -c %s "$out/labels.zpl")" \
    -v pb="$(stat -c %s "$out/labels.pdf")" -v m="$zpl_m" -v bm="$big_m" -v big="$BIG" 'BEGIN {
  printf "%d labels: ZPL %.2f s, PDF %.2f s = %.2fx the PDF time (goal: at most 0.5x)\n", n, z, p, z / p
  printf "bytes per label: ZPL %.0f (%d printer labels), PDF %.0f\n", zb / l, l, pb / n
  printf "ZPL peak memory: %.1f MiB at %d labels, %.1f MiB at %d (goal: flat)\n", m, n, bm, big }'
