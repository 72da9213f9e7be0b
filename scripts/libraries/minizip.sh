# Zip archives over zlib. The headers go into a folder of their own, as the distributions install them.
fetch_source minizip --patched
"$TARGET-gcc" $LIBRARY_FLAGS -DNOCRYPT -DNOUNCRYPT -c ioapi.c iowin32.c zip.c unzip.c
"$TARGET-ar" rcs "$PREFIX/lib/libminizip.a" ./*.o
mkdir -p "$PREFIX/include/minizip"
cp ioapi.h iowin32.h zip.h unzip.h "$PREFIX/include/minizip"
