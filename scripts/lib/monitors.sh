# Monitors side by side on one X screen, through the stand-in monitor library of tests/support/monitors.

MONITOR_SOURCE=$ROOT/tests/support/monitors/Xinerama.c
MONITOR_LIBRARIES=$CACHE/monitors-$(cat "$MONITOR_SOURCE" "${BASH_SOURCE[0]}" | sha256sum | cut -c1-16)

# Builds the library for i386 and amd64, once for each version of its source. Each is linked straight against that
# architecture's C library, which Wine's 32-bit and 64-bit loaders bring.
build_monitor_libraries() {
    [ ! -d "$MONITOR_LIBRARIES" ] || return 0
    local folder=$MONITOR_LIBRARIES.new architecture flag
    rm -rf "$folder"
    for architecture in i386 x86_64; do
        flag=-m64
        [ $architecture = x86_64 ] || flag=-m32
        mkdir -p "$folder/$architecture"
        gcc $flag -O2 -Wall -Wextra -Werror -fPIC -shared -nostdlib -Wl,-soname,libXinerama.so.1 \
            -o "$folder/$architecture/libXinerama.so.1" "$MONITOR_SOURCE" "/lib/$architecture-linux-gnu/libc.so.6" ||
            die "the stand-in monitor library could not be built for $architecture"
    done
    mv "$folder" "$MONITOR_LIBRARIES"
}

# screen_for_monitors LAYOUT: checks a layout of CORVANE_MONITORS and prints the size of the X screen that holds it.
screen_for_monitors() {
    local head heads width=0 height=0
    local pattern='^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$'
    IFS=, read -ra heads <<<"$1"
    [ ${#heads[@]} -gt 0 ] || die "CORVANE_MONITORS lists no monitor"
    for head in "${heads[@]}"; do
        [[ $head =~ $pattern ]] || die "CORVANE_MONITORS: $head is not WIDTHxHEIGHT+LEFT+TOP"
        width=$((width > BASH_REMATCH[1] + BASH_REMATCH[3] ? width : BASH_REMATCH[1] + BASH_REMATCH[3]))
        height=$((height > BASH_REMATCH[2] + BASH_REMATCH[4] ? height : BASH_REMATCH[2] + BASH_REMATCH[4]))
    done
    echo "${width}x$height"
}

# use_monitors: the programs started after this see the monitors of CORVANE_MONITORS.
use_monitors() {
    with_lock monitors build_monitor_libraries
    export LD_LIBRARY_PATH=$MONITOR_LIBRARIES/i386:$MONITOR_LIBRARIES/x86_64${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
}
