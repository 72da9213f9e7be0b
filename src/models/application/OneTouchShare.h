// The command line's request to start sharing through one of the hosted services.
#pragma once

#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

enum class OneTouchShareMode
{
    None = 0,
    Create = 1,
    Join = 2,
    Support = 3
};

class COneTouchShare : public CObservable<>
{
public:
    static std::wstring GetSupportServiceHost();

    bool IsOneTouchShare() const { return m_mode != OneTouchShareMode::None; }
    OneTouchShareMode GetOneTouchShareMode() const { return m_mode; }

    // The mode as the command line spelt it.
    const std::wstring& GetOneTouchShareWord() const { return m_word; }

    // Does nothing unless the mode changes.
    void SetOneTouchShare(OneTouchShareMode mode, const std::wstring& word);

private:
    OneTouchShareMode m_mode = OneTouchShareMode::None;
    std::wstring m_word;
};

using IOneTouchShareModel = const COneTouchShare;
using IOneTouchShareObserver = CObserver<COneTouchShare>;

} // namespace CorvaneClient
