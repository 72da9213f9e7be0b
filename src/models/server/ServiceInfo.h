// The account with which the client signs in to a hosted master server.
#pragma once

#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

enum class ServiceInfoHint
{
    Subscribed = 0,
    AccountChanged = 1
};

class CServiceInfo : public CObservable<ServiceInfoHint>
{
public:
    const std::wstring& GetAccountName() const { return m_name; }
    const std::wstring& GetAccountPassword() const { return m_password; }

    void SetAccountName(const std::wstring& name) { SetIfChanged(m_name, name, Hint::AccountChanged); }
    void SetAccountPassword(const std::wstring& password) { SetIfChanged(m_password, password, Hint::AccountChanged); }

private:
    std::wstring m_name;
    std::wstring m_password;
};

using IServiceInfoModel = const CServiceInfo;
using IServiceInfoObserver = CObserver<CServiceInfo>;

} // namespace CorvaneClient
