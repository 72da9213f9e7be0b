# SSL 3.0 stays in, as old servers speak nothing else.
fetch_source openssl
[ "$CORVANE_ARCH" = i686 ] && platform=mingw || platform=mingw64
./Configure $platform --cross-compile-prefix="$TARGET-" --prefix="$PREFIX" --libdir=lib \
    --openssldir='/Program Files/Common Files/SSL' no-autoload-config \
    no-shared no-tests no-module no-engine enable-ssl3 enable-ssl3-method enable-weak-ssl-ciphers -D_WIN32_WINNT=0x0501
make -j"$JOBS" build_libs
make install_dev
