// WebRTC's audio pieces, as the engine uses them. Only the engine's own sources include this.
#pragma once

#ifndef WEBRTC_WIN
#define WEBRTC_WIN 1
#endif
#define WEBRTC_APM_DEBUG_DUMP 0
#define RTC_DISABLE_LOGGING 1
#define RTC_DISABLE_METRICS 1

#include "common_audio/vad/include/webrtc_vad.h"
#include "modules/audio_coding/codecs/isac/main/include/isac.h"
#include "modules/audio_processing/aec3/echo_canceller3.h"
#include "modules/audio_processing/agc/legacy/gain_control.h"
#include "modules/audio_processing/audio_buffer.h"
#include "modules/audio_processing/ns/noise_suppressor.h"
