// What the participants of this meeting may do. Every meeting starts with these defaults.
#pragma once

#include "models/Observer.h"

namespace CorvaneClient
{

enum class ControlSettingsHint
{
    Share = 0,
    Annotate = 1,
    Webcam = 2,
    MustRequestToTalk = 3,
    Ink = 4,
    Chat = 5, // data: which of the two changed
    RaiseHand = 6,
    Knock = 7
};

struct ChatPermissionChange
{
    bool publicChanged = false;
    bool privateChanged = false;
};

class CControlSettings : public CObservable<ControlSettingsHint, ChatPermissionChange>
{
public:
    bool IsAnnotateAllowed() const { return m_annotate; }
    bool IsInkEnabled() const { return m_ink; }
    bool IsShareAllowed() const { return m_share; }
    bool IsWebcamAllowed() const { return m_webcam; }
    bool IsPublicChatAllowed() const { return m_publicChat; }
    bool IsPrivateChatAllowed() const { return m_privateChat; }
    bool MustRequestToTalk() const { return m_mustRequestToTalk; }
    bool IsRaiseHandAllowed() const { return m_raiseHand; }
    bool IsKnockAllowed() const { return m_knock; }

    void SetAnnotateAllowed(bool allowed) { SetIfChanged(m_annotate, allowed, Hint::Annotate); }
    void SetInkEnabled(bool enabled) { SetIfChanged(m_ink, enabled, Hint::Ink); }
    void SetShareAllowed(bool allowed) { SetIfChanged(m_share, allowed, Hint::Share); }
    void SetWebcamAllowed(bool allowed) { SetIfChanged(m_webcam, allowed, Hint::Webcam); }
    void SetMustRequestToTalk(bool must) { SetIfChanged(m_mustRequestToTalk, must, Hint::MustRequestToTalk); }
    void SetRaiseHandAllowed(bool allowed) { SetIfChanged(m_raiseHand, allowed, Hint::RaiseHand); }
    void SetKnockAllowed(bool allowed) { SetIfChanged(m_knock, allowed, Hint::Knock); }

    void SetChatAllowed(bool publicChat, bool privateChat)
    {
        const ChatPermissionChange change{std::exchange(m_publicChat, publicChat) != publicChat,
                                          std::exchange(m_privateChat, privateChat) != privateChat};
        if (change.publicChanged || change.privateChanged)
            NotifyObservers(Hint::Chat, change);
    }

private:
    bool m_annotate = true;
    bool m_ink = true;
    bool m_share = true;
    bool m_webcam = true;
    bool m_publicChat = true;
    bool m_privateChat = true;
    bool m_mustRequestToTalk = false;
    bool m_raiseHand = true;
    bool m_knock = true;
};

using IControlSettingsModel = const CControlSettings;
using IControlSettingsObserver = CObserver<CControlSettings>;

} // namespace CorvaneClient
