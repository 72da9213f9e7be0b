# Installs the Debian packages of scripts/packages.txt.

missing_packages() {
    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n${db:Status-Status} ${Package}:${Architecture}\n' |
        sed -n 's/^installed //p')
    grep -vxF -f <(echo "$installed") "$ROOT/scripts/packages.txt" || true
}

install_missing_packages() {
    local missing as_root=()
    missing=$(missing_packages)
    [ -n "$missing" ] || return 0
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    say "installing" $missing
    {
        "${as_root[@]}" dpkg --add-architecture i386 &&
            "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update &&
            "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
                apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends $missing
    } >"$CACHE/packages.log" 2>&1 || {
        tail -n 20 "$CACHE/packages.log" >&2
        die "the packages could not be installed; see $CACHE/packages.log"
    }
}

ensure_packages() {
    [ -z "$(missing_packages)" ] || with_lock packages install_missing_packages
}
