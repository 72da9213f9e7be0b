// A webcam codec library whose every payload fills the room that it is given, and whose every frame is a key frame.
#include "components/videocodec/VideoCodecApi.h"

#include <cstring>

namespace
{
int g_handle = 0;
} // namespace

void* __cdecl VideoCodec_Enc_Init(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return &g_handle;
}

void* __cdecl VideoCodec_Dec_Init(int32_t, int32_t, int32_t, int32_t)
{
    return &g_handle;
}

void __cdecl VideoCodec_Compress(void*, const uint8_t*, uint8_t* payload, int32_t* length, int32_t* keyFrame)
{
    std::memset(payload, 'R', *length);
    *keyFrame = 1;
}

void __cdecl VideoCodec_Decompress(void*, const uint8_t*, int32_t, uint8_t*, int32_t* pixelsLength)
{
    *pixelsLength = 0;
}

void __cdecl VideoCodec_SetBaudwidth(void*, int32_t) {}

void __cdecl VideoCodec_Cleanup(void*) {}
