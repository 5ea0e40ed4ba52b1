#!/bin/sh
# Builds the benchmarks (Release) and prints every figure and ratio of one
# run: Google Benchmark times, then callgrind instruction counts per call.
#
#   sh scripts/bench.sh
#
# QOR_BENCH_BUILD: build folder (default build/bench); JOBS: build jobs (2);
# QOR_BENCH_REPS: repetitions (7); QOR_BENCH_MIN_TIME: seconds per
# repetition (0.1); QOR_BENCH_CALLGRIND=0 skips the instruction counts.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/setup.sh"

dir=${QOR_BENCH_BUILD:-${QOR_BUILD_ROOT:-$root/build}/bench}
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQOR_SANITIZE=OFF -DQOR_PYDEBUG=OFF \
    >/dev/null
cmake --build "$dir" -j "${JOBS:-2}" --target qorbench qorhost >/dev/null
bin=$dir/bench/qorbench
out=$dir/bench-out
mkdir -p "$out"

echo "== times ==" >&2
"$bin" --benchmark_repetitions="${QOR_BENCH_REPS:-7}" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_min_time="${QOR_BENCH_MIN_TIME:-0.1}" \
    --benchmark_out="$out/times.json" --benchmark_out_format=json >"$out/console.txt"

# Instructions per call: two runs of one case with different counts; the
# start-up is the same in both, so the difference over the extra calls is
# the cost of a call.
: >"$out/instr.txt"
if [ "${QOR_BENCH_CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
    echo "== callgrind ==" >&2
    n1=1000
    n2=6000
    count() {  # case n -> "instructions allocations"
        f="$out/cg.$1.$2"
        news=$(valgrind --tool=callgrind --callgrind-out-file="$f" "$bin" --count "$1" "$2" \
            2>/dev/null | awk '{print $NF}')
        echo "$(awk '/^summary:/ {print $2}' "$f") $news"
        rm -f "$f"
    }
    "$bin" --list | grep -v -e lib_with_event -e '\.empty$' -e ctypes_wrapped >"$out/cases.txt"
    while read -r c; do
        count "$c" $n1 >"$out/a.txt" &
        count "$c" $n2 >"$out/b.txt"
        wait
        echo "$c $(cat "$out/a.txt") $(cat "$out/b.txt")" | awk -v d=$((n2 - n1)) \
            '{printf "%s %.1f %.3f\n", $1, ($4 - $2) / d, ($5 - $3) / d}' >>"$out/instr.txt"
    done <"$out/cases.txt"
    rm -f "$out/a.txt" "$out/b.txt"
fi

python2.7 "$root/bench/report.py" "$out/times.json" "$out/instr.txt"

# Start-up: qorhost -c pass against python2.7 -c pass, by turns.
echo "== start-up ==" >&2
python3 "$root/bench/startup.py" "$dir/host/qorhost" --runs "${QOR_BENCH_STARTUP_RUNS:-300}"
