// Explains, modally, where a user finds the name and password of the meeting to join.
#pragma once

#include "framework/Dialog.h"

namespace CorvaneClient
{

class CConferenceDetailsDlg : public CDialog
{
public:
    explicit CConferenceDetailsDlg(CWindow parent = {});

private:
    bool OnInitDialog() override;
    void LocalizeAndLayout();
};

} // namespace CorvaneClient
