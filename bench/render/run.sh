#!/usr/bin/env bash
# Label rendering benchmark: the built-in label layout (A4, 3 x 7 labels with EAN-13 barcodes)
# rendered to PDF by shelvix-tool render from a label table, by gLabels (glabels-3-batch, the
# peer) and by a bare loop that draws the same texts and bars straight onto a QPdfWriter (the
# ceiling), in one run, on both cores and again on one (taskset); then ours alone on a large job, PNG export at 300 dpi, each export
# device beside PDF (RTF, Lotus .wk1, Quattro .wq1, the Excel page grid) at N and at BIG labels,
# and a label with a logo picture, shapes, a fitted name and a QR code beside the built-in label.
#
#   bench/render/run.sh [N] [BIG]        defaults: N=10000, BIG=50000
#   env: RUNS (ours and ceiling, default 5), GLABELS_RUNS (default 1; about 3 minutes each at
#        10,000 labels; 0 skips gLabels), OUTDIR (default /tmp/shelvix-render-bench),
#        BUILD (default build/release)
#
# Packages: glabels time poppler-utils (apt-get install -y glabels time poppler-utils).
# The same CSV (peer/gen_csv.sh: unique, valid EAN-13 codes) feeds all three: ours reads it from a
# label table (Shelvix.DB) laid out from the CSV beforehand ("render_bench render" runs the code
# of shelvix-tool render without building the desktop program). Figures are wall seconds and peak
# resident memory from /usr/bin/time, medians over the runs.
set -euo pipefail
N=${1:-10000}
BIG=${2:-50000}
RUNS=${RUNS:-5}
GLABELS_RUNS=${GLABELS_RUNS:-1}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build/release}
out=${OUTDIR:-/tmp/shelvix-render-bench}
mkdir -p "$out/png"

tools="/usr/bin/time pdfinfo taskset"
[ "$GLABELS_RUNS" -gt 0 ] && tools="$tools glabels-3-batch"
for tool in $tools; do
  command -v "$tool" > /dev/null || { echo "missing $tool (apt-get install -y glabels time poppler-utils)" >&2; exit 2; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHELVIX_BUILD_TESTS=OFF -DSHELVIX_BUILD_BENCH=ON > /dev/null
cmake --build "$build" --target render_bench > /dev/null
bench="$build/bin/render_bench"

"$here/peer/gen_csv.sh" "$N" "$out/items-$N.csv"
"$here/peer/gen_csv.sh" "$BIG" "$out/items-$BIG.csv"
"$here/peer/gen_csv.sh" 210 "$out/items-210.csv"
gzip -9 -n -c "$here/peer/doc.xml" > "$out/doc.glabels"
"$bench" folder "$out/items-$N.csv" "$out/folder-$N" 2> /dev/null
"$bench" folder "$out/items-$BIG.csv" "$out/folder-$BIG" 2> /dev/null

. "$here/measure.sh"
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

rm -f "$out"/*.times
echo "== $N labels to PDF: ours, ceiling (bare QPdfWriter loop), alternating, $RUNS runs"
for r in $(seq 1 "$RUNS"); do
  printf 'ours     run %s: ' "$r"; measure ours "$bench" render "$out/folder-$N" --out "$out/ours.pdf"
  printf 'ceiling  run %s: ' "$r"; measure ceiling "$bench" ceiling "$out/items-$N.csv" "$out/ceiling.pdf"
done
echo "== $N labels to PDF on one core (taskset -c 0): ours, ceiling, alternating, $RUNS runs"
for r in $(seq 1 "$RUNS"); do
  printf 'ours     run %s: ' "$r"; measure ours-1core taskset -c 0 "$bench" render "$out/folder-$N" --out "$out/ours.pdf"
  printf 'ceiling  run %s: ' "$r"; measure ceiling-1core taskset -c 0 "$bench" ceiling "$out/items-$N.csv" "$out/ceiling.pdf"
done
echo "== $N labels to PDF: gLabels, $GLABELS_RUNS run(s)"
for r in $(seq 1 "$GLABELS_RUNS"); do
  printf 'glabels  run %s: ' "$r"
  measure glabels glabels-3-batch -i "$out/items-$N.csv" -o "$out/glabels.pdf" "$out/doc.glabels"
done
echo "== $BIG labels to PDF: ours alone, $RUNS runs"
for r in $(seq 1 "$RUNS"); do
  printf 'ours-big run %s: ' "$r"; measure ours-big "$bench" render "$out/folder-$BIG" --out "$out/ours-big.pdf"
done
echo "== 210 labels (10 pages) to PNG at 300 dpi, $RUNS runs"
for r in $(seq 1 "$RUNS"); do
  printf 'png      run %s: ' "$r"; measure png "$bench" engine "$out/items-210.csv" "$out/png/labels.png" 300
done

# The export devices, engine alone from the streamed CSV (the label table's own memory left out).
# A worksheet row is a line of a page (42 a page of 21 labels); a .wk1 holds 65,536 rows and a
# .wq1 32,768, so the worksheets' big jobs are the largest they hold.
WK1_BIG=$(( BIG < 31000 ? BIG : 31000 ))
WQ1_BIG=$(( BIG < 15500 ? BIG : 15500 ))
big_count() { case $1 in wk1) echo "$WK1_BIG" ;; wq1) echo "$WQ1_BIG" ;; *) echo "$BIG" ;; esac; }
"$here/peer/gen_csv.sh" "$WK1_BIG" "$out/items-$WK1_BIG.csv"
"$here/peer/gen_csv.sh" "$WQ1_BIG" "$out/items-$WQ1_BIG.csv"
device_jobs="pdf rtf html zpl wk1 wq1 xlsx-grid"
device() { # device NAME COUNT
  local ext=${1%-grid} # .xlsx is the page grid
  measure "dev-$1-$2" "$bench" engine "$out/items-$2.csv" "$out/devices.$ext"
}
echo "== export devices, $N labels, $RUNS runs"
for r in $(seq 1 "$RUNS"); do
  for d in $device_jobs; do printf '%-9s run %s: ' "$d" "$r"; device "$d" "$N"; done
done
echo "== export devices, $BIG labels (.wk1 $WK1_BIG, .wq1 $WQ1_BIG), 1 run"
for d in $device_jobs; do
  count=$(big_count "$d")
  printf '%-9s %s: ' "$d" "$count"; device "$d" "$count"
done

echo "== $N labels to PDF: built-in label, label with picture + shapes + fitted name + QR, $RUNS runs"
for r in $(seq 1 "$RUNS"); do
  printf 'builtin  run %s: ' "$r"; measure el-builtin "$bench" engine "$out/items-$N.csv" "$out/builtin.pdf"
  printf 'elements run %s: ' "$r"; measure el-rich "$bench" engine "$out/items-$N.csv" "$out/elements.pdf" elements
done
printf 'elements %s: ' "$BIG"; measure el-rich-big "$bench" engine "$out/items-$BIG.csv" "$out/elements-big.pdf" elements

[ "$GLABELS_RUNS" -gt 0 ] || echo "0 0" > "$out/glabels.times"
for f in ours ceiling ours-1core ceiling-1core glabels ours-big png; do
  eval "${f//-/_}_wall=$(cut -d' ' -f1 < "$out/$f.times" | median)"
  eval "${f//-/_}_mem=$(cut -d' ' -f2 < "$out/$f.times" | median)"
done
echo
glabels_pages=none
[ "$GLABELS_RUNS" -gt 0 ] && glabels_pages=$(pages "$out/glabels.pdf")
echo "Pages: ours $(pages "$out/ours.pdf"), ceiling $(pages "$out/ceiling.pdf"), glabels $glabels_pages, ours at $BIG: $(pages "$out/ours-big.pdf")"
printf '%-34s %10s %12s\n' job wall_s peak_MiB
printf '%-34s %10s %12s\n' "ours, $N labels" "$ours_wall" "$ours_mem"
printf '%-34s %10s %12s\n' "ceiling (bare loop), $N labels" "$ceiling_wall" "$ceiling_mem"
printf '%-34s %10s %12s\n' "ours, $N labels, one core" "$ours_1core_wall" "$ours_1core_mem"
printf '%-34s %10s %12s\n' "ceiling, $N labels, one core" "$ceiling_1core_wall" "$ceiling_1core_mem"
printf '%-34s %10s %12s\n' "glabels-3-batch, $N labels" "$glabels_wall" "$glabels_mem"
printf '%-34s %10s %12s\n' "ours, $BIG labels" "$ours_big_wall" "$ours_big_mem"
printf '%-34s %10s %12s\n' "ours, PNG 300 dpi, 10 pages" "$png_wall" "$png_mem"
awk -v o="$ours_wall" -v c="$ceiling_wall" -v o1="$ours_1core_wall" -v c1="$ceiling_1core_wall" \
    -v g="$glabels_wall" -v p="$png_wall" -v b="$ours_big_wall" -v bm="$ours_big_mem" -v big="$BIG" 'BEGIN {
  if (g > 0) printf "gLabels / ours: %.1f times (goal: at least 20)\n", g / o
  printf "ours / ceiling, both cores: %.2f times (goal: below 1)\n", o / c
  printf "ours / ceiling, one core: %.2f times (goal: at most 1.1)\n", o1 / c1
  printf "ours, %d labels: %.2f s, %.1f MiB (goal: at most 5 s and 60 MiB)\n", big, b, bm
  printf "PNG at 300 dpi: %.1f pages a second (goal: at least 15)\n", 10 / p }'
echo
printf '%-24s %10s %10s %12s %14s\n' device wall_s vs_pdf peak_MiB "peak_MiB big"
pdf_wall=$(cut -d' ' -f1 < "$out/dev-pdf-$N.times" | median)
for d in $device_jobs; do
  wall=$(cut -d' ' -f1 < "$out/dev-$d-$N.times" | median)
  mem=$(cut -d' ' -f2 < "$out/dev-$d-$N.times" | median)
  count=$(big_count "$d")
  big=$(cut -d' ' -f2 < "$out/dev-$d-$count.times" | median)
  awk -v d="$d, $N labels" -v w="$wall" -v p="$pdf_wall" -v m="$mem" -v b="$big ($count)" \
    'BEGIN { printf "%-24s %10.2f %9.2fx %12.1f %14s\n", d, w, w / p, m, b }'
done
echo "Goals: each device within 2x the PDF time; peak memory flat in labels, under 60 MiB at $BIG"
echo
builtin_wall=$(cut -d' ' -f1 < "$out/el-builtin.times" | median)
rich_wall=$(cut -d' ' -f1 < "$out/el-rich.times" | median)
rich_mem=$(cut -d' ' -f2 < "$out/el-rich.times" | median)
rich_big_mem=$(cut -d' ' -f2 < "$out/el-rich-big.times" | median)
awk -v b="$builtin_wall" -v r="$rich_wall" -v m="$rich_mem" -v g="$rich_big_mem" -v n="$N" -v big="$BIG" 'BEGIN {
  printf "label elements, %d labels: built-in %.2f s, picture+shapes+fitted name+QR %.2f s = %.2fx (goal: at most 1.5x)\n", n, b, r, r / b
  printf "label elements peak memory: %.1f MiB at %d labels, %.1f MiB at %d (goal: flat)\n", m, n, g, big }'
echo "PDF images in the elements job (one logo object): $(pdfimages -list "$out/elements.pdf" | awk 'NR > 2 { print $11 }' | sort -u | wc -l)"
echo "Repeat: bench/render/run.sh $N $BIG"
