#include "client/shell/AboutDlg.h"

#include "client/shell/OnlineHelp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AboutBoxController.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "foundation/StringUtils.h"
#include "foundation/SystemLibraries.h"
#include "localisation/LocalizedString.h"
#include "registrations/DeploymentSettings.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/options/OptionsIds.h"
#include "settings/Version.h"

namespace CorvaneClient
{
namespace
{
constexpr WindowKind kKind = WindowKind::About;

constexpr ScaledMetric kTitleFontHeight{24};
constexpr ScaledMetric kSmallFontHeight{12};
constexpr ScaledMetric kGap{8};

enum Tab
{
    DescriptionTab,
    LegalTab,
    SupportTab
};

constexpr const wchar_t* kTabNames[] = {L"Description", L"Intellectual Property", L"Technical Support"};

constexpr std::pair<int, Tab> kTabOfControl[] = {
    {IDC_ABOUT_DESCRIPTION, DescriptionTab}, {IDC_ABOUT_COPYRIGHT, LegalTab},
    {IDC_ABOUT_NOTICES, LegalTab},           {IDC_ABOUT_SOURCE_LINK, LegalTab},
    {IDC_ABOUT_VERSION, SupportTab},         {IDC_ABOUT_ADDRESS, SupportTab},
    {IDC_ABOUT_PHONE_LABEL, SupportTab},     {IDC_ABOUT_PHONE, SupportTab},
    {IDC_ABOUT_SUPPORT_LABEL, SupportTab},   {IDC_ABOUT_SUPPORT_LINK, SupportTab},
    {IDC_ABOUT_TROUBLESHOOTING, SupportTab},
};

constexpr wchar_t kCompanyName[] = L"Quelm Technologies Inc.";

// In the words that the licences ask for, so they are not translated.
constexpr const wchar_t* kComponentNotices[] = {
    L"OpenSSL: Copyright \u00A9 The OpenSSL Project Authors. Apache License 2.0.",
    L"TinyXML: Copyright \u00A9 Lee Thomason. zlib License.",
    L"This software uses libraries from the FFmpeg project under the LGPL version 2.1.",
};

CWindowPositionController& Positions()
{
    return *g_pControllerManager->GetWindowPositionController();
}

CFont CreateGuiFont(int height, std::optional<int> weight = {})
{
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = height;
    font.lfWeight = weight.value_or(font.lfWeight);
    return CFont(CreateFontIndirectW(&font));
}

// Without a manifest the controls are not themed, and the plain background is the one that matches the tabs.
void UseTabBackground(CWindow dialog)
{
    const auto hasManifest = [](int id) { return FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_MANIFEST); };
    constexpr int kProcessManifest = 1;
    constexpr int kShellManifest = 123;
    if ((hasManifest(kProcessManifest) || hasManifest(kShellManifest)) &&
        GetUxthemeDll().GetLoadError() == ERROR_SUCCESS &&
        GetUxthemeDll().EnableThemeDialogTexture(dialog, ETDT_ENABLETAB) != S_OK)
        LogError(L"Error attempting to set WinXP style with call to EnableThemeDialogTexture.");
}

std::wstring GetPostalAddress()
{
    const auto localize = [](const std::wstring& part) {
        return LoadLocalizedString(part, L"context: Do not translate; part of an address. This is the Contact "
                                         L"information given in the Corvane 'About' dialog.");
    };
    const auto part = [&](DeploymentSetting setting) { return localize(GetDeploymentSetting(setting)); };
    std::vector<std::wstring> lines{
        localize(kCompanyName), part(DeploymentSetting::SupportStreet),
        Trim(part(DeploymentSetting::SupportCity) + L"  " + part(DeploymentSetting::SupportPostalCode)),
        part(DeploymentSetting::SupportCountry)};
    std::erase(lines, std::wstring());
    return Join(lines, L"\n");
}
} // namespace

CAboutDlg::CAboutDlg() : CAutoHatchingDialog(IDD_ABOUT)
{
    Bind(IDC_ABOUT_TABS, m_tabs);
    Bind(IDC_ABOUT_SOURCE_LINK, m_sourceLink);
    Bind(IDC_ABOUT_SUPPORT_LINK, m_supportLink);
    OnNotify(IDC_ABOUT_TABS, TCN_SELCHANGE, &CAboutDlg::OnTabChanged);
    OnCommand(IDC_ABOUT_HELP, [] { OpenHelp(); });
    OnCommand(IDC_ABOUT_SOURCE_LINK, &CAboutDlg::OnSourceDistribution);
    OnCommand(IDC_ABOUT_SUPPORT_LINK, &CAboutDlg::OnSupportLink);
    OnCommand(IDC_ABOUT_TROUBLESHOOTING, &CAboutDlg::OnTroubleshooting);
    OnMessage(kEnterOnLinkMessage, &CAboutDlg::OnEnterOnLink);
    On<WM_MOVE>(&CAboutDlg::OnMove);
    On<WM_DESTROY>(&CAboutDlg::OnDestroy);
}

bool CAboutDlg::Create(CWindow parent)
{
    Positions().HandleSetWindowVisible(kKind, false);
    return CAutoHatchingDialog::Create(parent);
}

bool CAboutDlg::OnInitDialog()
{
    CAutoHatchingDialog::OnInitDialog();
    UseTabBackground(this);
    m_titleFont = CreateGuiFont(kTitleFontHeight);
    m_smallFont = CreateGuiFont(kSmallFontHeight, FW_THIN);
    GetDlgItem(IDC_ABOUT_TITLE).SetFont(m_titleFont);
    GetDlgItem(IDC_ABOUT_WARNING).SetFont(m_smallFont);
    for (const wchar_t* name : kTabNames)
        m_tabs.InsertItem(m_tabs.GetItemCount(), name);
    SetTexts();

    Positions().SetSavedWindowRect(kKind, GetWindowRect(), false);
    m_positions.Subscribe(&Positions());
    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    return true;
}

void CAboutDlg::OnDestroy()
{
    m_positions.Unsubscribe();
    m_language.Unsubscribe();
    CAutoHatchingDialog::OnDestroy();
}

void CAboutDlg::SetTexts()
{
    SetText(FormatLocalized(L"About %s software", kProductName));
    for (int tab = 0; const wchar_t* name : kTabNames)
        m_tabs.SetItemText(tab++, LoadLocalizedString(name));
    SetDlgItemText(IDC_ABOUT_TITLE, FormatLocalized(L"%s\u00AE Software", kProductName));
    SetDlgItemText(IDC_ABOUT_DESCRIPTION,
                   FormatLocalized(L"%s software lets people at different locations share the information displayed on "
                                   L"their computer quickly and easily.\n\nParticipants can draw or write over the "
                                   L"shared display, use a screen pointer and invite others to join the meeting.",
                                   kProductName));
    SetLegalTexts();
    SetSupportTexts();

    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDC_ABOUT_HELP, LoadLocalizedString(L"Help"));
    PlaceButtonsAtRight({GetDlgItem(IDOK), GetDlgItem(IDC_ABOUT_HELP)}, RightOf(m_tabs), kGap);
    ShowSelectedTab();
    Invalidate();
}

void CAboutDlg::SetLegalTexts()
{
    SetDlgItemText(IDC_ABOUT_WARNING,
                   LoadLocalizedString(L"Warning: This program is protected by copyright law and international "
                                       L"treaties. It may be copied and distributed only as its license allows."));
    SetDlgItemText(IDC_ABOUT_COPYRIGHT, FormatLocalized(L"\u00A9 %s All rights reserved.", kCompanyName));

    std::vector<std::wstring> notices{FormatLocalized(L"%s software contains the following components.", kProductName)};
    notices.insert(notices.end(), std::begin(kComponentNotices), std::end(kComponentNotices));
    SetDlgItemText(IDC_ABOUT_NOTICES, Join(notices, L"\r\n\r\n"));

    m_sourceLink.SetText(LoadLocalizedString(
        L"Source redistribution page for libffmpeg",
        L"context: 'libffmpeg' is a technical term and should not be translated. This is the title of a link used to "
        L"provide the user with a download of libffmpeg source code; this is required by the libffmpeg licensing "
        L"model"));
    SizeWindowToText(m_sourceLink, false);
}

void CAboutDlg::SetSupportTexts()
{
    SetDlgItemText(IDC_ABOUT_VERSION,
                   FormatLocalized(L"Version %s", kClientVersion.ToString()) + Format(L" %S %S", __TIME__, __DATE__));
    SetDlgItemText(IDC_ABOUT_ADDRESS, GetPostalAddress());
    SetDlgItemText(IDC_ABOUT_TROUBLESHOOTING, LoadLocalizedString(L"&Troubleshooting..."));
    SizeButtonToText(GetDlgItem(IDC_ABOUT_TROUBLESHOOTING));

    // A way of contact that the installation does not name loses its label too.
    const auto setContact = [](CWindow label, const std::wstring& name, CWindow field, const std::wstring& value) {
        label.SetText(value.empty() ? value : name);
        field.SetText(value);
        field.Enable(!value.empty());
        SizeWindowToText(label, false);
        SizeWindowToText(field, false);
    };
    const CWindow phoneLabel = GetDlgItem(IDC_ABOUT_PHONE_LABEL);
    const CWindow phone = GetDlgItem(IDC_ABOUT_PHONE);
    const CWindow supportLabel = GetDlgItem(IDC_ABOUT_SUPPORT_LABEL);
    setContact(phoneLabel, LoadLocalizedString(L"Phone:"), phone,
               GetDeploymentSetting(DeploymentSetting::SupportPhone));
    setContact(supportLabel, LoadLocalizedString(L"Contact Support:"), m_supportLink,
               GetProductWebPageUrl(ProductWebPage::ContactSupport));

    const int fieldLeft = std::max(RightOf(phoneLabel), RightOf(supportLabel)) + kGap;
    MoveLeftEdgeTo(phone, fieldLeft);
    MoveLeftEdgeTo(m_supportLink, fieldLeft);
}

void CAboutDlg::ShowSelectedTab() const
{
    for (const auto& [id, tab] : kTabOfControl)
        GetDlgItem(id).Show(tab == m_tabs.GetCurSel());
}

void CAboutDlg::OnTabChanged()
{
    ShowSelectedTab();
    GetStatCollector()->Record(StatCategory::Application, "si", "AboutTab", m_tabs.GetCurSel());
}

void CAboutDlg::OnCancel()
{
    Positions().HandleSetWindowVisible(kKind, false);
}

void CAboutDlg::OnMove()
{
    Default();
    Positions().HandleSetWindowPos(kKind, GetWindowRect(), IsZoomed());
}

void CAboutDlg::OnEnterOnLink()
{
    if (m_sourceLink.HasFocus())
        OnSourceDistribution();
    else
        OnSupportLink();
}

void CAboutDlg::OnSourceDistribution()
{
    g_pControllerManager->GetAboutBoxController()->OpenServerWebPage();
}

void CAboutDlg::OnSupportLink()
{
    g_pControllerManager->GetExternalCommandController()->Help(m_supportLink.GetText());
}

void CAboutDlg::OnTroubleshooting()
{
    IMonitorModel& monitors = g_pControllerManager->GetMonitorController()->GetModel();
    g_pControllerManager->GetAboutBoxController()->ShowTroubleShootDialog(
        monitors.MonitorFromRect(m_positions->GetStoredWindowRect(kKind)));
}

void CAboutDlg::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != kKind)
        return;
    const bool visible = m_positions->IsStoredWindowVisible(kKind);
    if (!visible)
        Show(false);
    MoveWindow(m_positions->GetStoredWindowRect(kKind));
    if (visible && !IsVisible())
        Show();
}

void CAboutDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        SetTexts();
}

} // namespace CorvaneClient
