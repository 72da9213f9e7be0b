# Shared by all scripts: where things are, and how to fail.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CACHE=${CORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/corvane}
# One compile of the client's code takes about 500 MB: as many jobs as there are cores, and as the free memory holds.
# CORVANE_JOBS overrides this.
MEGABYTES_PER_JOB=600
default_jobs() {
    local cores memory
    cores=$(nproc)
    memory=$(awk -v each=$MEGABYTES_PER_JOB '/^MemAvailable:/ { print int($2 / 1024 / each) }' /proc/meminfo)
    memory=${memory:-$cores}
    echo $((cores < memory ? cores : memory > 1 ? memory : 1))
}
JOBS=${CORVANE_JOBS:-$(default_jobs)}
mkdir -p "$CACHE"

say() { echo "== $*" >&2; }

die() {
    echo "error: $*" >&2
    exit 1
}

# check_names LIST KIND NAME...: a script that runs some of the suites or benchmarks that the build lists in LIST (one
# a line) prints its usage, the comment at its top, and the names of LIST, for --help and for a name that LIST lacks.
# A name may end in ":FILTER".
check_names() {
    local list=$1 kind=$2 name unknown=
    shift 2
    for name; do
        case $name in
        -h | --help) unknown=help ;;
        *) grep -qxF -- "${name%%:*}" "$list" || unknown+=" ${name%%:*}" ;;
        esac
    done
    [ -n "$unknown" ] || return 0
    sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0" >&2
    echo "The ${kind}s: $(tr '\n' ' ' <"$list")" | fold -s -w 120 >&2
    [ "$unknown" = help ] && exit 0
    die "no $kind is named${unknown#help}"
}

# with_lock NAME COMMAND...: runs a command while no other run, of this checkout or another, holds the lock of that
# name. Each thing that the checkouts share in the cache has its own, so that the making of one waits for no other.
with_lock() {
    mkdir -p "$CACHE/locks"
    (
        flock 8
        "${@:2}" 8>&-
    ) 8>"$CACHE/locks/$1"
}

. "$ROOT/scripts/lib/packages.sh"
ensure_packages

# The product is 32-bit. Some virtual machines cannot run 32-bit code at all; there the same sources are run and
# tested as a 64-bit build.
if (/lib/ld-linux.so.2 --version) >/dev/null 2>&1; then RUNNABLE_ARCH=i686; else RUNNABLE_ARCH=x86_64; fi
export CORVANE_ARCH=${CORVANE_ARCH:-$RUNNABLE_ARCH}
TARGET=$CORVANE_ARCH-w64-mingw32
PREFIX=$CACHE/$TARGET # where the third-party libraries are installed
# CORVANE_CHECKED=1 builds and tests in a folder of its own, with library assertions and trapping undefined behaviour.
CHECKED_SUFFIX=
if [ "${CORVANE_CHECKED:-0}" = 1 ]; then
    CHECKED_SUFFIX=-checked
    export CORVANE_OPTIONS="${CORVANE_OPTIONS:-} -DCORVANE_CHECKED=ON"
fi
BUILD=${CORVANE_BUILD:-$ROOT/build$([ "$CORVANE_ARCH" = $RUNNABLE_ARCH ] || echo "-$CORVANE_ARCH")$CHECKED_SUFFIX}
