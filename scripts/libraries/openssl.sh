# SSL 3.0 stays in, as old servers speak nothing else.
fetch_source openssl
# Debian's patch that makes the 32-bit assembly position-independent calls through an ELF global offset table, which
# COFF cannot represent: a Windows build takes the assembly as it comes.
if [ -f debian/patches/pic.patch ] && patch -R -p1 -s -f --dry-run <debian/patches/pic.patch >/dev/null; then
    patch -R -p1 -s -f <debian/patches/pic.patch
fi
[ "$CORVANE_ARCH" = i686 ] && platform=mingw || platform=mingw64
./Configure $platform --cross-compile-prefix="$TARGET-" --prefix="$PREFIX" --libdir=lib \
    --openssldir='/Program Files/Common Files/SSL' no-autoload-config \
    no-shared no-tests no-module no-engine enable-ssl3 enable-ssl3-method enable-weak-ssl-ciphers -D_WIN32_WINNT=0x0501
make -j"$JOBS" build_libs
make install_dev
