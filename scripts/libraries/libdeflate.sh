# Deflation of the screen codec's frames: the same format as zlib's, in a fraction of its time.
fetch_source libdeflate
# Changes of our own, one patch each in libdeflate/, applied in the order of their numbers: each patch's header says
# what it changes, why, and what it was measured to give.
for change in "$ROOT"/scripts/libraries/libdeflate/*.patch; do
    patch -p1 <"$change"
done
"$TARGET-gcc" $LIBRARY_FLAGS -I. -c lib/*.c lib/x86/*.c
"$TARGET-ar" rcs "$PREFIX/lib/libdeflate.a" ./*.o
cp libdeflate.h "$PREFIX/include"
