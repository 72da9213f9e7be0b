// The bases of the client's modal dialogs, property sheets and wizards. They are hatched while the user presents, keep
// the server connections alive for as long as the object lives, and count themselves while they run.
#pragma once

#include "controllers/server/KeepAliveSender.h"
#include "controls/AutoHatching.h"

namespace CorvaneClient
{

// The number of these windows that are in their modal loop. A presenter who has one open is not asked to hand over.
// User-interface thread only.
inline int g_openModalCount = 0;

template <class Base>
class CCorvaneModal : public Base
{
public:
    using Base::Base;

    int DoModal() override
    {
        ++g_openModalCount;
        const CScopeExit closed([] { --g_openModalCount; });
        return Base::DoModal();
    }

private:
    CKeepAliveSender m_keepAliveSender;
};

using CCorvaneModalDialog = CCorvaneModal<CAutoHatchingDialog>;

// Also translates the sheet's own buttons.
class CCorvaneModalPropertySheet : public CCorvaneModal<CAutoHatchingPropertySheet>
{
public:
    using CCorvaneModal::CCorvaneModal;

protected:
    bool OnInitDialog() override;
};

void TranslateSheetButtons(const CPropertySheet& sheet);

} // namespace CorvaneClient
