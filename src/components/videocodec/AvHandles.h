// The FFmpeg libraries, and scoped owners of their objects.
#pragma once

#include <memory>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

struct AvDeleter
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

template <class Object>
using AvHandle = std::unique_ptr<Object, AvDeleter>;
