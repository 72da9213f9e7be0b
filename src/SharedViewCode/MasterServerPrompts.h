// The questions that the login at a master server puts to the user. The application answers them with modal dialogs.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace CorvaneClient
{

struct TypedPassword
{
    std::wstring password;
    bool remember = false;
};

// Each gives nothing when the user cancels. One that is left unset counts as cancelled.
struct MasterServerPrompts
{
    std::function<std::optional<TypedPassword>()> askAccessPassword{};
    std::function<std::optional<std::wstring>(const std::wstring& presentName)> askAccountName{};
};

} // namespace CorvaneClient
