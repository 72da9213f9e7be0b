// The developers' hidden, modeless window: the four trace channels, and a line for the debug commands. Nothing in it is
// translated. Ctrl+Shift+F1 opens it.
#pragma once

#include "framework/Controls.h"
#include "framework/Dialog.h"

#include <array>

namespace CorvaneClient
{

class DebugDlg : public CDialog
{
public:
    DebugDlg();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }

private:
    void OnDestroy();

    std::array<CEdit, 4> m_traces; // in the order of TraceChannel
    CEdit m_output;
};

} // namespace CorvaneClient
