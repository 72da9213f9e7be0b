# The jitter buffer of the voice engine, and the resampler for its sound files.
fetch_source speexdsp
./configure --host="$TARGET" --prefix="$PREFIX" --disable-shared --enable-static --disable-examples \
    CFLAGS="$LIBRARY_FLAGS"
make -j"$JOBS" install
