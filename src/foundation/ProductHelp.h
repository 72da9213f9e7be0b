// The addresses of the online help. They are empty, and nothing should be opened, while no help host is configured.
#pragma once

#include <string>

class IProductHelp
{
public:
    virtual ~IProductHelp() = default;

    virtual std::wstring GetHelpURL() const = 0;
    // The code of the user-interface language.
    virtual std::wstring GetLanguage() const = 0;
    virtual std::wstring GetVersion() const = 0;
    // The product's name as the help server knows it.
    virtual std::wstring GetProject() const = 0;
    virtual std::wstring GetSystem() const = 0;
};

class CProductHelp : public IProductHelp
{
public:
    std::wstring GetHelpURL() const override;
    std::wstring GetWhatsNewURL() const;

private:
    std::wstring BuildUrl(const std::wstring& context) const;
};

// Leaves the language and the system to the application.
class CProductHelpCorvane : public CProductHelp
{
public:
    std::wstring GetVersion() const override;
    std::wstring GetProject() const override;
};
