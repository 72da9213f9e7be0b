# Wine prefixes, made in a moment as copies of one template in the cache.

if [ "$CORVANE_ARCH" = i686 ]; then
    export WINEARCH=win32
else
    export WINEARCH=win64 PATH=$ROOT/scripts/lib/wine64:$PATH
fi
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export LC_ALL=C.UTF-8 # so that file names can hold any character

WINE_TEMPLATE=$CACHE/wine-$WINEARCH-$(sha256sum <"${BASH_SOURCE[0]}" | cut -c1-16)

make_wine_template() {
    [ ! -d "$WINE_TEMPLATE" ] || return 0
    say "making the Wine prefix"
    export WINEPREFIX=$WINE_TEMPLATE.new
    rm -rf "$WINEPREFIX"
    {
        wine wineboot --init &&
            wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
            link_fallback_fonts &&
            wineserver -w
    } >"$WINE_TEMPLATE.log" 2>&1 || die "Wine could not make a prefix; see $WINE_TEMPLATE.log"

    # Wine links the per-user folders to the real home folder.
    find "$WINEPREFIX/drive_c/users" -type l -exec sh -c 'rm "$1" && mkdir "$1"' _ {} \;
    # Debian's Wine does not find its own fonts, among them Tahoma, on which GDI+ falls back, and Marlett.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts"
    echo disable >"$WINEPREFIX/.update-timestamp"
    mv "$WINEPREFIX" "$WINE_TEMPLATE"
}

# Windows draws a character that a font lacks with a font linked to it. Wine's Tahoma and the Liberation Sans that
# stands in for Arial have no Greek or CJK, so they are linked to a Debian font that has both, as a Windows with its
# East Asian fonts would be. Wine finds a bold face's links under its full name. Edit controls draw through Uniscribe,
# which takes no links: for Chinese, Wine's falls back on SimSun, a font of every Windows with East Asian support and of
# no Wine prefix, so that name stands for the same Debian font.
link_fallback_fonts() {
    local face
    for face in Tahoma "Tahoma Bold" "Liberation Sans" "Liberation Sans Bold"; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
            /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f || return
    done
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v SimSun /t REG_SZ \
        /d 'WenQuanYi Micro Hei' /f
}

ensure_wine_template() {
    [ -d "$WINE_TEMPLATE" ] || with_lock "$(basename "$WINE_TEMPLATE")" make_wine_template
}

# new_wine_prefix FOLDER: the folder must be on the cache's file system.
new_wine_prefix() {
    local file
    ensure_wine_template
    cp -al "$WINE_TEMPLATE" "$1"
    # What programs write to must not be shared with the template.
    for file in "$1"/*.reg "$1"/drive_c/windows/*.ini; do
        cp --remove-destination "$WINE_TEMPLATE${file#"$1"}" "$file"
    done
}
