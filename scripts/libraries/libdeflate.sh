# Deflation of the screen codec's frames: the same format as zlib's, in a fraction of its time.
fetch_source libdeflate
"$TARGET-gcc" $LIBRARY_FLAGS -I. -c lib/*.c lib/x86/*.c
"$TARGET-ar" rcs "$PREFIX/lib/libdeflate.a" ./*.o
cp libdeflate.h "$PREFIX/include"
