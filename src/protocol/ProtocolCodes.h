// The codes that conference messages carry and that models keep. The values are fixed by the protocol, and a peer
// may send one that is not listed here.
#pragma once

#include <cstdint>

namespace CorvaneClient
{

enum class ClientMode : std::int32_t
{
    Normal = 0,
    NoAudio = 1,     // a normal client that joins without audio
    MeetingRoom = 2, // integrated with the meeting-room product
};

enum class ClientType : std::int32_t
{
    Desktop = 0,
    NoAudioVideo = 1, // a device that receives neither audio nor video
};

enum class AccountStatus : std::int32_t
{
    Accepted = 0,
    NoSuchAccount = 3,
    InternalError = 4,
};

enum class SelectServerResult : std::int32_t
{
    Assigned = 0,
    AlsoAssigned = 1, // the same to the client
    NoServerAvailable = 2,
    AccessDenied = 5,
};

enum class MessageOfTheDayMode : std::int32_t
{
    Never = 0,
    OncePerDay = 1,
    EveryConnection = 2,
};

// The answer to creating or joining a meeting.
enum class ConferenceResult : std::int32_t
{
    Success = 0,
    Error = 1, // also what a request carries
    WrongPassword = 5,
    NoSuchAccount = 11,
    WebServiceUnavailable = 12,
    SuccessWithoutAudio = 14,
    MeetingNotActive = 18,
};

constexpr bool IsSuccess(ConferenceResult result)
{
    return result == ConferenceResult::Success || result == ConferenceResult::SuccessWithoutAudio;
}

enum class EndReason : std::int32_t
{
    Administrator = 0,
    Owner = 1,
    SenderLeft = 2,
    FastestServerUnreachable = 3,
};

// The answer to setting up an optimized connection through the server network.
enum class GCNResult : std::int32_t
{
    Success = 0,
    RemoteServerUnreachable = 1, // also what a request carries
    TryAgain = 2,
    TryAgainLater = 7, // the same to the client
    RegistrationFailed = 8,
};

enum class GCNServerStatus : std::int32_t
{
    Unknown = 0,
    IncompatibleVersion = 5,
};

enum class ImageKind : std::int32_t
{
    Changes = 0, // since the previous image
    Complete = 1,
    CompleteWithAcetate = 2, // taken while our own acetate was shown
};

// What takes the ink on a display.
enum class AcetateType : std::int32_t
{
    None = 0,
    Corvane = 1, // our own acetate
    Aware = 2,   // an application that is aware of the interactive board
};

enum class AudioMode : std::int32_t
{
    Computer = 0,
    VoiceBridge = 1,
    GenericPhone = 2, // a telephone conference whose details the owner enters
};

enum class AudioOptType : std::int32_t
{
    SoundQuality = 0,
    Bandwidth = 1,
};

enum class PSTNCallStatus : std::int32_t
{
    Succeeded = 0, // also what a request carries
    Failed = 1,
    NoAnswer = 3,
    LineBusy = 4,
    CallInProgress = 5,
    AlreadyInConference = 6,
    FeatureUnavailable = 9,
};

enum class OutboundCallStatus : std::int32_t
{
    Succeeded = 4, // also what a request carries
    Failed = 5,
    NoAnswer = 6,
    LineBusy = 7,
    CallInProgress = 8,
    AlreadyInConference = 9,
    AccessDenied = 10,
};

enum class VideoSharingRequestType : std::int32_t
{
    RequestSlot = 0,
    ReleaseSlot = 1, // sharing did not start after the grant
};

enum class VideoSharingResult : std::int32_t
{
    None = 0,
    Granted = 1,
    Refused = 2, // the meeting has its maximum of webcams
    Acknowledged = 3,
};

enum class RaiseHandType : std::int32_t
{
    Raised = 0,
    Lowered = 1,
    LoweredByOther = 2,
    LoweredByTimeout = 3,
};

enum class KnockKind : std::int32_t
{
    Knock = 1,
    Cancel = 2,
};

// Where a knock stands; a response carries one of the outcomes.
enum class KnockStatus : std::int32_t
{
    None = 0,
    Knocking = 1,
    Allowed = 3,
    Denied = 4,
    Blocked = 5,
    TimedOut = 6,
    Cancelled = 7,
    Error = 8,
    Disabled = 9,
    MeetingEnded = 10,
};

} // namespace CorvaneClient
