#!/usr/bin/env bash
# The preview window on a large job: Preview to the first page drawn, paging to the last page,
# and Export to PDF from the preview with its progress window, beside shelvix-tool render of the
# same job (the same template, slice and PDF device), alternating, in one run.
#
#   bench/preview/run.sh [N]          default N=50000 labels in the slice
#   env: RUNS (default 3), OUTDIR (default /tmp/shelvix-preview-bench), BUILD (build/release)
#
# Figures: seconds (medians over the runs); the tool's wall time and peak memory come from
# /usr/bin/time, the preview's own from the benchmark. Packages: time (apt-get install -y time).
set -euo pipefail
N=${1:-50000}
RUNS=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build/release}
out=${OUTDIR:-/tmp/shelvix-preview-bench}
mkdir -p "$out"
command -v /usr/bin/time > /dev/null || { echo "missing /usr/bin/time (apt-get install -y time)" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHELVIX_BUILD_TESTS=OFF -DSHELVIX_BUILD_BENCH=ON > /dev/null
cmake --build "$build" --target render_bench preview_bench > /dev/null

"$root/bench/render/peer/gen_csv.sh" "$N" "$out/items.csv"
rm -rf "$out/folder"
"$build/bin/render_bench" folder "$out/items.csv" "$out/folder" 2> /dev/null

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
: > "$out/preview.txt"; : > "$out/tool.txt"
for r in $(seq 1 "$RUNS"); do
  rm -f "$out/folder/preview.ini"
  "$build/bin/preview_bench" "$out/folder" "$out/preview.pdf" >> "$out/preview.txt" 2> "$out/preview.log"
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$build/bin/render_bench" render "$out/folder" \
    --out "$out/tool.pdf" > /dev/null 2> "$out/tool.log"
  awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$out/time.txt" >> "$out/tool.txt"
  printf 'run %s: preview %s | tool %s\n' "$r" "$(tail -1 "$out/preview.txt")" "$(tail -1 "$out/tool.txt")"
done

first=$(cut -d' ' -f3 "$out/preview.txt" | median)
last=$(cut -d' ' -f4 "$out/preview.txt" | median)
export_s=$(cut -d' ' -f5 "$out/preview.txt" | median)
preview_mem=$(cut -d' ' -f6 "$out/preview.txt" | median)
tool=$(cut -d' ' -f1 "$out/tool.txt" | median)
tool_mem=$(cut -d' ' -f2 "$out/tool.txt" | median)
pages=$(cut -d' ' -f2 "$out/preview.txt" | tail -1)
echo
echo "$N labels, $pages pages (medians of $RUNS runs)"
printf 'Preview to first page drawn:   %s s   (goal < 0.5 s)\n' "$first"
printf 'paging to the last page:       %s s   (goal < 0.5 s)\n' "$last"
printf 'Export to PDF from preview:    %s s   peak %s MiB\n' "$export_s" "$preview_mem"
printf 'shelvix-tool render (same job): %s s   peak %s MiB\n' "$tool" "$tool_mem"
awk -v a="$export_s" -v b="$tool" 'BEGIN { printf "export / tool:                 %.2fx  (goal <= 1.2x)\n", a / b }'
echo "repeat: bench/preview/run.sh $N"
