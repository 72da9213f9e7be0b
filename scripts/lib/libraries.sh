# Cross-builds the third-party libraries into the cache. Each has a recipe in scripts/libraries, which runs in an
# empty folder, installs into $PREFIX, and runs again only when it has changed.

LIBRARY_FLAGS="-O2 -msse2 -mfpmath=sse -fstack-protector-strong -ffunction-sections -D_WIN32_WINNT=0x0501"

# Runs an apt tool on a private list of source packages, so that the system's configuration stays as it is.
source_apt() {
    "$1" -o Dir::Etc::SourceParts="$CACHE/apt/sources" -o Dir::Etc::SourceList=/dev/null \
        -o Dir::State::Lists="$CACHE/apt/lists" -o Dir::Cache="$CACHE/apt/cache" -o APT::Sandbox::User="$(id -un)" \
        -o Acquire::Retries=3 "${@:2}"
}

# Derives the list of source packages from the machine's own lists, in the one-line and in the deb822 form.
update_source_list() {
    local list
    rm -rf "$CACHE/apt/sources"
    mkdir -p "$CACHE"/apt/{sources,lists/partial,cache}
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
        [ -f "$list" ] || continue
        case $list in
        *.list) sed -n 's/^deb /deb-src /p' "$list" ;;
        *) sed 's/^Types:.*/Types: deb-src/' "$list" ;;
        esac >"$CACHE/apt/sources/${list##*/}"
    done
    source_apt apt-get update
}

# Tries one version of a source package: whole, with Debian's patches, or else its upstream archive alone.
fetch_version() {
    local package=$1 version=$2 need=$3
    rm -rf source ./*.tar.* ./*.dsc
    with_lock apt source_apt apt-get source --download-only "$package=$version" && dpkg-source -x ./*.dsc source &&
        return
    [ "$need" != --patched ] || return 1
    with_lock apt source_apt apt-get source --download-only --tar-only "$package=$version" || true
    mkdir -p source && tar -xf "$(ls ./*.orig.tar.* | grep -v "\.asc$")" -C source --strip-components=1
}

# fetch_source PACKAGE [--patched]: unpacks a Debian source package and enters it. A mirror can lack single files of
# a version, so each is tried in turn. With --patched the upstream archive alone will not do. The recipes that run at
# once read the lists that ensure_libraries fetched, and download, one at a time.
fetch_source() {
    local version
    for version in $(with_lock apt source_apt apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' |
        sort -urV); do
        if fetch_version "$1" "$version" "${2:-}"; then
            cd source
            return
        fi
    done
    die "the source package $1 could not be downloaded"
}

# cmake_install FOLDER [OPTION...]: cross-builds and installs a CMake project.
cmake_install() {
    cmake -S "$1" -B cross-build -G Ninja --toolchain "$ROOT/cmake/MinGW.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_C_FLAGS="$LIBRARY_FLAGS" -DCMAKE_CXX_FLAGS="$LIBRARY_FLAGS" "${@:2}"
    cmake --build cross-build --target install
}

# The prefix holds one build of each library, whichever checkout made it: its mark names the recipe that built it, so
# that a checkout whose recipe differs builds its own again instead of linking another's. A recipe's folder of the
# same name, where it has one, holds its patches, which count as part of it.
recipe_hash() {
    {
        cat "$1"
        [ ! -d "${1%.sh}" ] || cat "${1%.sh}"/*
    } | sha256sum | cut -c1-16
}
mark_of() { echo "$PREFIX/built/$(basename "$1" .sh)"; }
is_installed() {
    local mark stamp
    mark=$(mark_of "$1")
    # Checkouts from before the marks leave a stamp of each recipe that they built, and no mark: the newest stamp
    # tells what was built last.
    if [ ! -e "$mark" ]; then
        [ -e "$mark-$(recipe_hash "$1")" ] || return 1
        recipe_hash "$1" >"$mark"
        touch -r "$mark-$(recipe_hash "$1")" "$mark"
    fi
    [ "$(cat "$mark")" = "$(recipe_hash "$1")" ] || return 1
    for stamp in "$mark"-*; do
        [ ! "$stamp" -nt "$mark" ] || return 1
    done
}

# build_library RECIPE: builds it unless another run has meanwhile.
build_library() {
    local recipe=$1 name work status
    name=$(basename "$recipe" .sh)
    work=$CACHE/work/$name
    ! is_installed "$recipe" || return 0
    rm -f "$(mark_of "$recipe")"
    rm -rf "$work"
    mkdir -p "$work" "$PREFIX"/{built,include,lib}
    # Not in a condition, where the recipe would run on after an error.
    set +e
    (
        set -e
        cd "$work"
        . "$recipe"
    ) >"$work.log" 2>&1
    status=$?
    set -e
    if [ $status != 0 ]; then
        tail -n 30 "$work.log" >&2
        die "$name could not be built; see $work.log"
    fi
    rm -rf "$work"
    recipe_hash "$recipe" >"$(mark_of "$recipe")"
}

# Most of a recipe's time is its configure script and its download, which use one core: so several recipes run at
# once, each with all the jobs. Their compiles are small, so that the memory that the jobs are counted for holds them.
LIBRARIES_AT_ONCE=4

# A first run takes minutes here, so it tells which library it is at; a run that finds them all built says nothing.
ensure_libraries() {
    local recipe missing=() failed number=0 started=$SECONDS
    for recipe in "$ROOT"/scripts/libraries/*.sh; do
        is_installed "$recipe" || missing+=("$recipe")
    done
    [ ${#missing[@]} != 0 ] || return 0
    say "building ${#missing[@]} libraries from Debian's source packages, into $PREFIX; first the lists of sources"
    with_lock apt update_source_list >"$CACHE/apt.log" 2>&1 ||
        die "the lists of source packages could not be fetched; see $CACHE/apt.log"
    failed=$(mktemp)
    for recipe in "${missing[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge $LIBRARIES_AT_ONCE ]; do wait -n || true; done
        number=$((number + 1))
        say "[$number/${#missing[@]}] building $(basename "$recipe" .sh)"
        { with_lock "library-$(basename "$recipe" .sh)" build_library "$recipe" || echo "$recipe" >>"$failed"; } &
    done
    wait
    if [ -s "$failed" ]; then
        rm -f "$failed"
        die "some libraries could not be built"
    fi
    rm -f "$failed"
    say "the libraries are built, in $((SECONDS - started)) s"
}
