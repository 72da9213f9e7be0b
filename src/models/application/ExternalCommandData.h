// A request to open a web page or to compose an e-mail. Its texts can be read only during the notification.
#pragma once

#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

enum class ExternalCommandHint
{
    Subscribed = 0,
    SendEmail = 1,
    OpenUrl = 2
};

class CExternalCommandData : public CObservable<ExternalCommandHint>
{
public:
    const std::wstring& GetUrl() const { return m_url; }
    const std::wstring& GetEmailAddress() const { return m_email.address; }
    const std::wstring& GetEmailSubject() const { return m_email.subject; }
    const std::wstring& GetEmailBody() const { return m_email.body; }

    void OpenUrl(const std::wstring& url)
    {
        SetAndNotify(m_url, url, Hint::OpenUrl);
        m_url.clear();
    }

    void SendEmail(const std::wstring& address, const std::wstring& subject, const std::wstring& body)
    {
        SetAndNotify(m_email, {address, subject, body}, Hint::SendEmail);
        m_email = {};
    }

private:
    struct Email
    {
        std::wstring address;
        std::wstring subject;
        std::wstring body;
    };

    std::wstring m_url;
    Email m_email;
};

using IExternalCommandDataModel = const CExternalCommandData;
using IExternalCommandDataObserver = CObserver<CExternalCommandData>;

} // namespace CorvaneClient
