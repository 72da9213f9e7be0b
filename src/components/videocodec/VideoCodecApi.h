// What the webcam codec library exports. Clients load it at run time, so these declarations serve them for decltype.
//
// Pictures are bottom-up, with three bytes to a pixel (blue, green, red) and no padding between rows.
// A handle serves one thread at a time; different handles may be used at once. A null handle is harmless.
#pragma once

#include <cstdint>

inline constexpr int32_t kVideoCodecH263Plus = 3;

extern "C"
{
    // Both give null for another codec, or for a size beyond 2048 x 1152. `rateValue` is the number of frames in one
    // and a half seconds, which is also the distance between key frames. `bitRate` is in kbit/s.
    void* __cdecl VideoCodec_Enc_Init(int32_t codecId, int32_t width, int32_t height, int32_t rateValue,
                                      int32_t bitRate, int32_t reserved);
    void* __cdecl VideoCodec_Dec_Init(int32_t codecId, int32_t width, int32_t height, int32_t reserved);

    // Gives this picture's payload at once. `length` is the room in `payload` on entry, and then the payload's length,
    // or 0 after a failure. `keyFrame` is 1 on entry to ask for a key frame, and then 1 when the payload is one.
    void __cdecl VideoCodec_Compress(void* handle, const uint8_t* pixels, uint8_t* payload, int32_t* length,
                                     int32_t* keyFrame);

    // `pixelsLength` receives the picture's size in bytes. It is 0, and the pixels stay as they are, from a damaged
    // payload on until the next key frame.
    void __cdecl VideoCodec_Decompress(void* handle, const uint8_t* payload, int32_t length, uint8_t* pixels,
                                       int32_t* pixelsLength);

    // After a change the next payload is a key frame.
    void __cdecl VideoCodec_SetBaudwidth(void* handle, int32_t bitRate);
    void __cdecl VideoCodec_Cleanup(void* handle);
}
