// The base of the options sheet's pages. A page's window exists for as long as the sheet's.
#pragma once

#include "framework/PropertyPage.h"

namespace CorvaneClient
{

class COptionsPage : public CPropertyPage
{
public:
    using CPropertyPage::CPropertyPage;

    virtual std::wstring GetLocalizedTitle() const = 0;
    // Sets the controls from the models, dropping what the user did not apply. Called whenever the sheet appears.
    virtual void RefreshControls() = 0;
};

} // namespace CorvaneClient
