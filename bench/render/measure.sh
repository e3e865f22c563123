# Shared by the render benchmarks (sourced; $out is the output folder).
# measure NAME COMMAND... : prints "wall_s peak_MiB" and keeps the figures in $out/NAME.times
measure() {
  local name=$1; shift
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$@" > "$out/$name.log" 2>&1 \
    || { echo "$name failed, see $out/$name.log" >&2; cat "$out/$name.log" >&2; exit 1; }
  awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$out/time.txt" | tee -a "$out/$name.times"
}
# median: the median of the numbers on standard input, one a line
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
