# Only WebRTC's audio pieces that the voice engine uses: the iSAC codec, voice activity detection, the echo canceller
# AEC3, noise suppression and the gain control, with what they need of WebRTC's base. One archive, libwebrtc_audio.a,
# and the headers below include/webrtc.
fetch_source libtgowt
cd src

# Abseil's headers are the host's, but with the standard library's optional, string_view, any and variant, which
# spares linking abseil itself.
ABSL=$PREFIX/include/webrtc/absl
rm -rf "$PREFIX/include/webrtc"
mkdir -p "$PREFIX/include/webrtc"
cp -rs /usr/include/absl "$ABSL"
rm "$ABSL/base/options.h"
sed -E 's/^(#define ABSL_OPTION_USE_STD_(ANY|OPTIONAL|STRING_VIEW|VARIANT)) 0/\1 1/' \
    /usr/include/absl/base/options.h >"$ABSL/base/options.h"

isac=modules/audio_coding/codecs/isac/main/source
{
    ls $isac/*.c modules/third_party/fft/fft.c
    ls common_audio/signal_processing/*.c | grep -v -e _mips -e _neon -e _arm
    ls common_audio/vad/*.c modules/audio_processing/agc/legacy/*.cc
    ls modules/audio_processing/ns/*.cc modules/audio_processing/aec3/*.cc | grep -v -e unittest -e mock -e _test
    echo common_audio/signal_processing/dot_product_with_scale.cc common_audio/ring_buffer.c \
        common_audio/channel_buffer.cc common_audio/audio_util.cc \
        common_audio/resampler/push_sinc_resampler.cc common_audio/resampler/sinc_resampler.cc \
        common_audio/resampler/sinc_resampler_sse.cc common_audio/resampler/sinc_resampler_avx2.cc \
        common_audio/third_party/ooura/fft_size_128/ooura_fft.cc \
        common_audio/third_party/ooura/fft_size_128/ooura_fft_sse2.cc \
        common_audio/third_party/ooura/fft_size_256/fft4g.cc \
        modules/audio_processing/audio_buffer.cc modules/audio_processing/splitting_filter.cc \
        modules/audio_processing/three_band_filter_bank.cc modules/audio_processing/high_pass_filter.cc \
        modules/audio_processing/utility/cascaded_biquad_filter.cc \
        modules/audio_processing/logging/apm_data_dumper.cc api/audio/echo_canceller3_config.cc \
        rtc_base/checks.cc rtc_base/race_checker.cc rtc_base/platform_thread_types.cc \
        rtc_base/memory/aligned_malloc.cc rtc_base/experiments/field_trial_parser.cc \
        rtc_base/string_encode.cc rtc_base/string_to_number.cc \
        system_wrappers/source/field_trial.cc system_wrappers/source/metrics.cc \
        system_wrappers/source/cpu_features.cc
} | tr ' ' '\n' | grep . >sources.txt

# Without its own logging and metrics, which would need much more of WebRTC.
flags="$LIBRARY_FLAGS -I. -I$PREFIX/include/webrtc -DNOMINMAX -DWEBRTC_APM_DEBUG_DUMP=0 -DRTC_DISABLE_LOGGING -DRTC_DISABLE_METRICS"
compile() {
    local source=$1 object=objects/$(echo "$1" | tr / _).o
    case $source in
    # iSAC's C files take the POSIX branch of its headers.
    $isac/*) "$TARGET-gcc" $flags -DWEBRTC_POSIX -c "$source" -o "$object" ;;
    *.c) "$TARGET-gcc" $flags -DWEBRTC_WIN -c "$source" -o "$object" ;;
    # Chosen at run time, by what the processor can do.
    *_avx2.cc) "$TARGET-g++" -std=c++17 $flags -mavx2 -mfma -DWEBRTC_WIN -c "$source" -o "$object" ;;
    # MinGW has no structured exception handling; the thread naming that uses it is not called.
    rtc_base/platform_thread_types.cc)
        "$TARGET-g++" -std=c++17 $flags -DWEBRTC_WIN '-D__try=' '-D__except(x)=if (false)' -c "$source" -o "$object" ;;
    *) "$TARGET-g++" -std=c++17 $flags -DWEBRTC_WIN -c "$source" -o "$object" ;;
    esac
}
export -f compile
export isac flags TARGET
mkdir objects
xargs -P "$JOBS" -n 1 bash -c 'compile "$0"' <sources.txt
"$TARGET-ar" rcs "$PREFIX/lib/libwebrtc_audio.a" objects/*.o
find api rtc_base system_wrappers common_audio modules/audio_processing modules/audio_coding/codecs/isac \
    modules/third_party/fft -name '*.h' -exec cp --parents {} "$PREFIX/include/webrtc" \;
