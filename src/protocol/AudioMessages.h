// The messages of voice, the floor and the telephone bridge.
#pragma once

#include "protocol/ConferenceMessage.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

// One voice packet, on the audio channel.
class CAudioDataMessage : public CTypedMessage<MessageType::AudioData>
{
public:
    CAudioDataMessage() = default;
    CAudioDataMessage(std::uint32_t senderId, std::span<const std::uint8_t> data)
        : senderId(senderId), data(data.begin(), data.end())
    {
    }

    std::uint32_t senderId = 0;
    std::vector<std::uint8_t> data; // never empty

private:
    void Fields(CFieldArchive& fields) override
    {
        fields(senderId, data);
        fields.Require(!data.empty());
    }
};

class CChangeTalkStateMessage : public CTypedMessage<MessageType::ChangeTalkState>
{
public:
    CChangeTalkStateMessage() = default;
    CChangeTalkStateMessage(std::uint32_t userId, int requesting, int talking)
        : userId(userId), requesting(requesting), talking(talking)
    {
    }

    std::uint32_t userId = 0;
    int requesting = 0;               // non-zero: asks for the floor
    int talking = 0;                  // non-zero: holds the floor
    std::uint32_t replacedUserId = 0; // who must stop talking to make room; 0 for nobody

private:
    void Fields(CFieldArchive& fields) override { fields(userId, requesting, talking, replacedUserId); }
};

class CChangeMustRequestToTalkMessage : public CTypedMessage<MessageType::ChangeMustRequestToTalk>
{
public:
    CChangeMustRequestToTalkMessage() = default;
    explicit CChangeMustRequestToTalkMessage(bool mustRequestToTalk) : mustRequestToTalk(mustRequestToTalk) {}

    bool mustRequestToTalk = false;

private:
    void Fields(CFieldArchive& fields) override { fields(mustRequestToTalk); }
};

class CAudioEnabledOnServerMessage : public CTypedMessage<MessageType::AudioEnabledOnServer>
{
public:
    CAudioEnabledOnServerMessage() = default;
    CAudioEnabledOnServerMessage(bool enabled, AudioMode phoneAudioMode)
        : enabled(enabled), phoneAudioMode(phoneAudioMode)
    {
    }

    bool enabled = false;
    AudioMode phoneAudioMode{};

private:
    void Fields(CFieldArchive& fields) override { fields(enabled, phoneAudioMode); }
};

class CAudioEnabledOnConferenceMessage : public CTypedMessage<MessageType::AudioEnabledOnConference>
{
public:
    CAudioEnabledOnConferenceMessage() = default;
    CAudioEnabledOnConferenceMessage(std::wstring conferenceText, bool enabled, int audioMode)
        : conferenceText(std::move(conferenceText)), enabled(enabled), audioMode(audioMode)
    {
    }

    std::wstring conferenceText;
    bool enabled = false;
    int audioMode = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(conferenceText, enabled, audioMode); }
};

class CAudioOptTypeUpdateMessage : public CTypedMessage<MessageType::AudioOptTypeUpdate>
{
public:
    CAudioOptTypeUpdateMessage() = default;
    explicit CAudioOptTypeUpdateMessage(AudioOptType audioOptType) : audioOptType(audioOptType) {}

    AudioOptType audioOptType{};

private:
    void Fields(CFieldArchive& fields) override { fields(audioOptType); }
};

class CAutoOpenMicMessage : public CTypedMessage<MessageType::AutoOpenMic>
{
public:
    CAutoOpenMicMessage() = default;
    explicit CAutoOpenMicMessage(bool autoOpenMic) : autoOpenMic(autoOpenMic) {}

    bool autoOpenMic = false;

private:
    void Fields(CFieldArchive& fields) override { fields(autoOpenMic); }
};

// Whether the server has a telephone bridge.
class CPSTNEnabledOnServerMessage : public CSwitchMessage<MessageType::PSTNEnabledOnServer>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

// Asks the server to call a number; it answers with the outcome.
class CPSTNOutboundCallMessage : public CTypedMessage<MessageType::PSTNOutboundCall>
{
public:
    CPSTNOutboundCallMessage() = default;
    CPSTNOutboundCallMessage(std::wstring phoneNumber, PSTNCallStatus callStatus)
        : phoneNumber(std::move(phoneNumber)), callStatus(callStatus)
    {
    }

    std::wstring phoneNumber;
    PSTNCallStatus callStatus{};

private:
    void Fields(CFieldArchive& fields) override { fields(phoneNumber, callStatus); }
};

class CPSTNOutboundCallOnServerMessage : public CTypedMessage<MessageType::PSTNOutboundCallOnServer>
{
public:
    CPSTNOutboundCallOnServerMessage() = default;
    CPSTNOutboundCallOnServerMessage(std::wstring phoneNumber, PSTNCallStatus callStatus, std::wstring extraText,
                                     std::uint32_t extraValue)
        : phoneNumber(std::move(phoneNumber)), callStatus(callStatus), extraText(std::move(extraText)),
          extraValue(extraValue)
    {
    }

    std::wstring phoneNumber;
    PSTNCallStatus callStatus{};
    std::wstring extraText;
    std::uint32_t extraValue = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(phoneNumber, callStatus, extraText, extraValue); }
};

// How to dial into the meeting's voice bridge, and the receiver's state on it.
class CPhoneConferenceInfoMessage : public CTypedMessage<MessageType::PhoneConferenceInfo>
{
public:
    static constexpr int kInitialState = 3;

    CPhoneConferenceInfoMessage() = default;
    CPhoneConferenceInfoMessage(std::wstring phoneNumber, std::wstring passcode, int phoneConferenceState)
        : phoneNumber(std::move(phoneNumber)), passcode(std::move(passcode)), phoneConferenceState(phoneConferenceState)
    {
    }

    std::wstring phoneNumber;
    std::wstring passcode;
    int phoneConferenceState = kInitialState;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(phoneNumber, passcode, phoneConferenceState);
    }
};

// Asks the voice bridge to phone a participant; it answers with the outcome.
class CMakeOutboundCallMessage : public CTypedMessage<MessageType::MakeOutboundCall>
{
public:
    CMakeOutboundCallMessage() = default;
    CMakeOutboundCallMessage(std::wstring phoneNumber, std::uint32_t userId, OutboundCallStatus callStatus)
        : phoneNumber(std::move(phoneNumber)), userId(userId), callStatus(callStatus)
    {
    }

    std::wstring phoneNumber;
    std::uint32_t userId = 0;
    OutboundCallStatus callStatus{};

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(phoneNumber, userId, callStatus);
    }
};

class CChangePhoneNumberMessage : public CTypedMessage<MessageType::ChangePhoneNumber>
{
public:
    CChangePhoneNumberMessage() = default;
    CChangePhoneNumberMessage(std::wstring phoneNumber, std::uint32_t userId)
        : phoneNumber(std::move(phoneNumber)), userId(userId)
    {
    }

    std::wstring phoneNumber;
    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(phoneNumber, userId);
    }
};

// Asks a participant to join the telephone conference.
class CRequestCallMessage : public CTypedMessage<MessageType::RequestCall>
{
public:
    CRequestCallMessage() = default;
    explicit CRequestCallMessage(std::uint32_t userId) : userId(userId) {}

    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(userId); }
};

// The details of a telephone conference that the owner arranged elsewhere.
class CGenericPhoneConferenceInfoMessage : public CTypedMessage<MessageType::GenericPhoneConferenceInfo>
{
public:
    CGenericPhoneConferenceInfoMessage() = default;
    CGenericPhoneConferenceInfoMessage(bool detailsFlag, std::wstring phoneNumber, std::wstring passcode)
        : phoneNumber(std::move(phoneNumber)), passcode(std::move(passcode)), detailsFlag(detailsFlag)
    {
    }

    std::wstring phoneNumber;
    std::wstring passcode;
    bool detailsFlag = false;

private:
    void Fields(CFieldArchive& fields) override
    {
        fields.TolerateDamagedTexts();
        fields(phoneNumber, passcode, detailsFlag);
    }
};

} // namespace CorvaneClient
