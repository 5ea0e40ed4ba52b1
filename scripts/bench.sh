#!/bin/sh
# Builds the benchmarks (Release) and prints every figure and ratio of one
# run: Google Benchmark times, then callgrind instruction counts per call.
#
#   sh scripts/bench.sh
#
# QOR_BENCH_BUILD: build folder (default build/bench); JOBS: build jobs (2);
# QOR_BENCH_REPS: repetitions (7); QOR_BENCH_MIN_TIME: seconds per
# repetition (0.1); QOR_BENCH_CALLGRIND=0 skips the instruction counts.
# QOR_BENCH_CMAKE_ARGS: more configure flags (a toolchain file, for the
# 32-bit tables: another data model in another folder); QOR_BENCH_SUITES:
# "classic" (the five functions, scale, trees, ctypes), "rows" (every row and
# event against its floor, and the script side), or both (the default).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/setup.sh"

dir=${QOR_BENCH_BUILD:-${QOR_BUILD_ROOT:-$root/build}/bench}
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQOR_SANITIZE=OFF -DQOR_PYDEBUG=OFF \
    ${QOR_BENCH_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j "${JOBS:-2}" --target qorbench qorrows qorhost >/dev/null
bin=$dir/bench/qorbench
out=$dir/bench-out
mkdir -p "$out"
suites=${QOR_BENCH_SUITES:-classic rows}

# Every row and event against its own floor, then the shipped script
# framework: times, then instructions per call (bench/instr.py).
case " $suites " in *" rows "*)
    rows=$dir/bench/qorrows
    for mode in bench shipped; do
        echo "== rows ($mode scripts) ==" >&2
        QORBENCH_SCRIPTS=$mode "$rows" --benchmark_repetitions="${QOR_BENCH_REPS:-7}" \
            --benchmark_enable_random_interleaving=true \
            --benchmark_report_aggregates_only=true \
            --benchmark_min_time="${QOR_BENCH_MIN_TIME:-0.1}" \
            --benchmark_out="$out/rows.$mode.json" --benchmark_out_format=json >/dev/null
        : >"$out/rows.$mode.instr"
        if [ "${QOR_BENCH_CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
            flag=""
            [ $mode = shipped ] && flag=--shipped
            python3 "$root/bench/instr.py" "$rows" --jobs "${JOBS:-2}" $flag all \
                >"$out/rows.$mode.instr"
        fi
    done
    python3 "$root/bench/rows_report.py" "$out/rows.bench.json" "$out/rows.bench.instr" \
        "$out/rows.shipped.json" "$out/rows.shipped.instr" >"$out/rows.md"
    ;;
esac
case " $suites " in *" classic "*) ;; *)
    cat "$out/rows.md"
    exit 0
    ;;
esac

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

python3 "$root/bench/report.py" "$out/times.json" "$out/instr.txt" >"$out/classic.md"
cat "$out/classic.md"
case " $suites " in *" rows "*) cat "$out/rows.md" ;; esac

# Start-up: qorhost -c pass against python2.7 -c pass, by turns.
echo "== start-up ==" >&2
python3 "$root/bench/startup.py" "$dir/host/qorhost" --runs "${QOR_BENCH_STARTUP_RUNS:-300}" \
    | tee -a "$out/classic.md"

# What the page's record of this run says of it: the commit (and whether
# the tree held changes) and the settings. The page keeps it with
#   python3 bench/results.py --take-classic BUILD/bench-out/classic.md
commit=$(git -C "$root" rev-parse HEAD 2>/dev/null || echo unknown)
git -C "$root" diff --quiet HEAD 2>/dev/null || commit="$commit (with changes)"
printf '{"commit": "%s", "command": "%s"}\n' "$commit" \
    "JOBS=${JOBS:-2} QOR_BENCH_SUITES='$suites' QOR_BENCH_REPS=${QOR_BENCH_REPS:-7} QOR_BENCH_STARTUP_RUNS=${QOR_BENCH_STARTUP_RUNS:-300} sh scripts/bench.sh" \
    >"$out/classic.md.json"
