#!/usr/bin/env bash
# The golden runs: every line of runs.txt run under the headless host, and its
# dumps, log, exit status and output compared byte for byte with expected/ or
# recorded there; a PNG whose bytes differ counts as the same when its pixels
# are (with --pngdiff: the picture is the record, not its compression).
#
#   golden.sh check  RUNS EXPECTED WORK [--pngdiff=PATH] PROGRAM=PATH...
#   golden.sh record RUNS EXPECTED WORK PROGRAM=PATH...
#
# Each run writes into WORK/NAME/: dump-K.png and dump-K.txt, dump.log, and
# result.txt with the exit status, the standard output and the standard error.
# check compares WORK with EXPECTED and names, for every run that differs, the
# first file that does; WORK is kept then for a look. record replaces EXPECTED
# by WORK. PROGRAM=PATH gives the binary of each program the runs may name;
# --pngdiff names golden_pngdiff, which tells how differing pictures differ.
set -uo pipefail

usage() {
    echo "usage: $0 check|record RUNS EXPECTED WORK [--pngdiff=PATH] PROGRAM=PATH..." >&2
    exit 2
}
[ $# -ge 4 ] || usage
mode=$1 runs=$2 expected=$3 work=$4
shift 4
case $mode in check | record) ;; *) usage ;; esac

# The runs must not see the caller's settings of the emulated machine, nor a
# locale that could change what a tool here does.
for variable in $(compgen -e); do
    case $variable in MATHDEMO_*) unset "$variable" ;; esac
done
export LC_ALL=C

declare -A program_path
pngdiff=""
for arg in "$@"; do
    case $arg in
    --pngdiff=?*) pngdiff=${arg#--pngdiff=} ;;
    *=?*) program_path[${arg%%=*}]=${arg#*=} ;;
    *) usage ;;
    esac
done

fail() {
    echo "golden: $*" >&2
    exit 2
}

# runs.txt, parsed whole before anything runs: a mistake in it is reported with
# its line number, not as a difference.
names=() programs=() adapters=() scripts=() lines=()
declare -A seen
number=0
while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    line=${line%$'\r'}
    trimmed=${line#"${line%%[![:space:]]*}"}
    [ -z "$trimmed" ] && continue
    [ "${trimmed:0:1}" = "#" ] && continue
    read -r name program adapter keys <<<"$trimmed"
    where="$runs:$number"
    [ -n "$adapter" ] || fail "$where: a run needs NAME PROGRAM ADAPTER [KEYS]"
    [[ $name =~ ^[A-Za-z0-9][A-Za-z0-9._-]*$ ]] || fail "$where: '$name' is no run name (letters, digits, . _ -)"
    [ -z "${seen[$name]:-}" ] || fail "$where: run '$name' again (first on line ${seen[$name]})"
    seen[$name]=$number
    [ -n "${program_path[$program]:-}" ] || fail "$where: no binary given for program '$program'"
    [ -x "${program_path[$program]}" ] || fail "$where: ${program_path[$program]} is not an executable"
    names+=("$name") programs+=("$program") adapters+=("$adapter") scripts+=("$keys") lines+=("$number")
done <"$runs" || fail "cannot read $runs"
[ ${#names[@]} -gt 0 ] || fail "$runs has no runs"

# One run into WORK/NAME. A run that hangs is killed after a minute; its
# status (137) then differs from the expected one, and record refuses it.
run_one() {
    local i=$1
    local dir=$work/${names[i]}
    mkdir -p "$dir"
    local -a env=(MATHDEMO_HOST=headless "MATHDEMO_KEYS=${scripts[i]}" "MATHDEMO_DUMP=$dir/dump")
    [ "${adapters[i]}" = "-" ] || env+=("MATHDEMO_ADAPTER=${adapters[i]}")
    local status=0
    env "${env[@]}" timeout --preserve-status -s KILL 60 "${program_path[${programs[i]}]}" \
        </dev/null >"$dir/stdout" 2>"$dir/stderr" || status=$?
    {
        echo "exit status $status"
        echo "standard output, $(wc -c <"$dir/stdout") bytes:"
        cat "$dir/stdout"
        echo "standard error, $(wc -c <"$dir/stderr") bytes:"
        cat "$dir/stderr"
    } >"$dir/result.txt"
    rm -f "$dir/stdout" "$dir/stderr"
}

rm -rf "$work"
mkdir -p "$work" || fail "cannot create $work"
jobs=$(nproc 2>/dev/null || echo 2)
for i in "${!names[@]}"; do
    while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do wait -n; done
    run_one "$i" &
done
wait

# The files of a run in the order they arise: the result, then the dumps by
# number, then the log; what is neither comes last.
ordered_files() {
    (cd "$1" && ls -A) | awk '
        $0 == "result.txt" { print "0 0 " $0; next }
        match($0, /^dump-[0-9]+\.(txt|png)$/) {
            k = substr($0, 6) + 0
            print "1 " k (($0 ~ /txt$/) ? " 0 " : " 1 ") $0
            next
        }
        $0 == "dump.log" { print "2 0 " $0; next }
        { print "3 0 " $0 }' | sort -k1,1n -k2,2n -k3,3n | awk '{ print $NF }'
}

# record: a line per run, then WORK becomes EXPECTED. A run that crashed (the
# status of SIGABRT, SIGBUS, SIGFPE, SIGSEGV) or was killed after its minute
# (SIGKILL) is no outcome to keep. Other statuses above 128 are the programs'
# own, e.g. 205 of a runtime error.
if [ "$mode" = record ]; then
    for i in "${!names[@]}"; do
        status=$(head -n 1 "$work/${names[i]}/result.txt")
        screens=("$work/${names[i]}"/dump-*.png)
        [ -e "${screens[0]}" ] || screens=()
        printf '%-22s %s, screens: %d\n' "${names[i]}" "$status" "${#screens[@]}"
        case ${status#exit status } in
        134 | 135 | 136 | 137 | 139) fail "run '${names[i]}' crashed or hung ($status); nothing recorded" ;;
        esac
    done
    rm -rf "$expected" || fail "cannot remove $expected"
    mv "$work" "$expected" || fail "cannot move $work to $expected"
    echo "recorded ${#names[@]} runs in $expected ($(du -sh "$expected" | cut -f1))"
    exit 0
fi

# Where two files part: the first differing byte and both sizes; for a PNG
# also the pixels that differ (or, without golden_pngdiff, both picture sizes).
describe_difference() {
    local text
    text="expected $(wc -c <"$1") bytes, actual $(wc -c <"$2")"
    local parted
    parted=$(cmp "$1" "$2" 2>&1)
    if [[ $parted =~ EOF\ .*after\ byte\ ([0-9]+) ]]; then
        text="one ends after byte ${BASH_REMATCH[1]}, $text"
    elif [[ $parted =~ (byte|char)\ ([0-9]+) ]]; then
        text="first difference at byte ${BASH_REMATCH[2]}, $text"
    fi
    if [[ $1 == *.png && -n $pngdiff ]]; then
        text+="; $("$pngdiff" "$1" "$2" 2>&1)"
    elif [[ $1 == *.png ]]; then
        text+="; expected $(png_size "$1"), actual $(png_size "$2")"
    fi
    echo "$text"
}

png_size() {
    od -An -tu1 -j16 -N8 -v "$1" | awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

# Whether two PNG dumps show the same pixels, however they are encoded (the
# picture is the record; its compression is not): only with golden_pngdiff.
same_pixels() {
    [[ $1 == *.png && -n $pngdiff ]] &&
        [ "$("$pngdiff" "$1" "$2" 2>&1)" = "the pixels are the same, only the encoding differs" ]
}

# Every run is compared; a differing one is named with its first differing file
# (a line diff for text files), then the next run is compared.
differing=0
for i in "${!names[@]}"; do
    name=${names[i]}
    want=$expected/$name got=$work/$name
    context="run '$name' ($runs:${lines[i]}: ${programs[i]} on ${adapters[i]})"
    if [ ! -d "$want" ]; then
        echo "FAIL $context: nothing recorded in $want; record the set with tests/golden/record.sh"
        differing=$((differing + 1))
        continue
    fi
    problem=""
    while read -r file; do
        if [ ! -e "$got/$file" ]; then
            problem="$file was not written (expected $want/$file)"
        elif [ ! -e "$want/$file" ]; then
            problem="$file was written but is not expected ($got/$file)"
        elif ! cmp -s "$want/$file" "$got/$file" && ! same_pixels "$want/$file" "$got/$file"; then
            problem="$file differs ($(describe_difference "$want/$file" "$got/$file")): expected $want/$file, actual $got/$file"
            case $file in *.txt | *.log)
                problem+=$'\n'$(diff -u --label "expected/$name/$file" --label "actual/$name/$file" "$want/$file" "$got/$file" | head -n 30) ;;
            esac
        fi
        [ -n "$problem" ] && break
    done < <({ ordered_files "$want"; ordered_files "$got"; } | awk '!seen[$0]++')
    if [ -n "$problem" ]; then
        echo "FAIL $context: $problem"
        differing=$((differing + 1))
    fi
done
for dir in "$expected"/*/; do
    [ -d "$dir" ] || continue
    name=$(basename "$dir")
    [ -n "${seen[$name]:-}" ] || echo "note: $expected/$name belongs to no run of $runs (re-record to remove it)"
done

if [ $differing -gt 0 ]; then
    echo "golden: $differing of ${#names[@]} runs differ from $expected; the actual output is in $work."
    echo "golden: if the change is intended, re-record with tests/golden/record.sh BUILD_DIR and review the diff."
    exit 1
fi
rm -rf "$work"
echo "golden: all ${#names[@]} runs match $expected"
