#include "registrations/RegisteredMessages.h"

UINT RegisteredMessage::Id() const
{
    // Threads that race here all get the same number from the system.
    if (m_id == 0)
        m_id = RegisterWindowMessageW(m_name);
    return m_id;
}

std::wstring GetRegisteredMessageName(UINT message)
{
    // Registered messages and clipboard formats share one table of names.
    constexpr int kMaxNameLength = 255;
    std::wstring name(kMaxNameLength, L'\0');
    name.resize(GetClipboardFormatNameW(message, name.data(), kMaxNameLength + 1));
    return name;
}
