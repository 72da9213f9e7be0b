# Installs the Debian packages of scripts/packages.txt.

missing_packages() {
    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n${db:Status-Status} ${Package}:${Architecture}\n' |
        sed -n 's/^installed //p')
    grep -vxF -f <(echo "$installed") "$ROOT/scripts/packages.txt" || true
}

# Keeps apt's output in the log, and tells the terminal at each tenth how many of the packages were fetched and set
# up: apt names the count ("3 upgraded, 42 newly installed"), then writes a "Get:" line for each file and a
# "Setting up" line for each package. The lines of this script ("== ...") pass through.
report_package_progress() {
    tee -a "$CACHE/packages.log" | awk '
        function tell(stage, done, what,   tenth) {
            if (total == 0) return
            tenth = int(10 * done / total)
            if (tenth == told[stage]) return
            told[stage] = tenth
            printf "== packages: [%d/%d] %s\n", done, total, what
            fflush()
        }
        BEGIN { told["fetching"] = told["setting up"] = -1 }
        /^== / { print; fflush(); next }
        /^[0-9]+ upgraded, [0-9]+ newly installed/ { total = $1 + $3 }
        /^Get:[0-9]+ / { sub(/^Get:/, ""); tell("fetching", $1 + 0, "fetched") }
        /^Setting up / { set_up++; tell("setting up", set_up, "set up, the last " $3) }' >&2
}

install_missing_packages() {
    local missing as_root=()
    missing=$(missing_packages)
    [ -n "$missing" ] || return 0
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    say "installing" $missing "(and what they need; the log is $CACHE/packages.log)"
    : >"$CACHE/packages.log"
    {
        "${as_root[@]}" dpkg --add-architecture i386 &&
            say "packages: updating the lists" &&
            "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update &&
            "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
                apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends $missing
    } 2>&1 | report_package_progress || {
        tail -n 20 "$CACHE/packages.log" >&2
        die "the packages could not be installed; see $CACHE/packages.log"
    }
}

ensure_packages() {
    [ -z "$(missing_packages)" ] || with_lock packages install_missing_packages
}
