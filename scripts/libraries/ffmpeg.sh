# Only the H.263+ encoder and the H.263 decoder, for the webcam codec library.
fetch_source ffmpeg
./configure --cross-prefix="$TARGET-" --arch="$CORVANE_ARCH" --target-os=mingw32 --prefix="$PREFIX" \
    --disable-everything --disable-autodetect --disable-programs --disable-doc --disable-debug --disable-network \
    --disable-avdevice --disable-avfilter --disable-avformat --disable-postproc --disable-swresample \
    --disable-w32threads --enable-pthreads --enable-encoder=h263p --enable-decoder=h263
# BCrypt, which is found by itself and only seeds random numbers, does not exist on Windows XP.
sed -i 's/^#define HAVE_BCRYPT 1/#define HAVE_BCRYPT 0/' config.h
make -j"$JOBS" install-libs install-headers
