# The JPEG strips of the desktop codec, with the library's SIMD code. Debian's patches are needed: one makes the SIMD
# code safe for a coder that more than one thread uses. Peers write only baseline JPEG, so arithmetic coding stays out.
fetch_source libjpeg-turbo --patched
cmake_install . -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON -DWITH_ARITH_ENC=OFF -DWITH_ARITH_DEC=OFF
# The declarations of the library's modules, which it does not install: a strip's colours are made a few hundred
# columns at a time, as its transform reaches them, through the module that it calls for each row of blocks.
install -m 644 jpegint.h "$PREFIX/include/"
