// The modal dialogs that stop or warn the user before the client settles into its work.
#pragma once

#include "controls/HyperLink.h"
#include "framework/Dialog.h"

namespace CorvaneClient
{

// IDYES starts another client.
class CCorvaneAlreadyRunningDlg : public CDialog
{
public:
    CCorvaneAlreadyRunningDlg(bool presenting, CWindow parent);

protected:
    bool OnInitDialog() override;

private:
    bool m_presenting;
};

// IDOK goes on with so few colours, IDCANCEL closes the client.
class CColorDepthWarningDlg : public CDialog
{
public:
    CColorDepthWarningDlg(int bitsPerPixel, CWindow parent);

protected:
    bool OnInitDialog() override;

private:
    int m_bitsPerPixel;
};

// Says that the board software is too old, and offers its download page.
class CBoardVersionDlg : public CDialog
{
public:
    explicit CBoardVersionDlg(CWindow parent);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnLinkClicked();
    void FitToText();

    std::wstring m_downloadPage;
    CHyperLink m_link;
};

} // namespace CorvaneClient
