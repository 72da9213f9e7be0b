// One request for a message box, which the simple-message view shows.
#pragma once

#include "framework/Win32.h"
#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

struct SimpleMessageData
{
    enum class Kind
    {
        Message = 0, // a plain message box, shown at once
        Alert = 1    // the client's own modal alert, queued
    };

    Kind kind = Kind::Message;
    bool error = false; // the error icon in place of the information icon
    std::wstring caption;
    std::wstring text;
    HWND parent = nullptr; // null: the main window
};

enum class SimpleMessageHint
{
    Stored = 0,
    Cleared = 1
};

class CSimpleMessage : public CObservable<SimpleMessageHint>
{
public:
    // A copy, since the next request may arrive while this one is on screen.
    SimpleMessageData GetMessage() const { return m_message; }

    void SetMessage(const SimpleMessageData& message) { SetAndNotify(m_message, message, Hint::Stored); }
    void ClearMessage() { SetAndNotify(m_message, {}, Hint::Cleared); }

private:
    SimpleMessageData m_message;
};

using ISimpleMessageModel = const CSimpleMessage;
using ISimpleMessageObserver = CObserver<CSimpleMessage>;

} // namespace CorvaneClient
