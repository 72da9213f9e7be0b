// The client's main window outside a meeting: the user joins a running meeting here, knocks on one, or creates one.
// Modeless: call Create. It shows itself unless the way the client was started makes that needless, connects to the
// stored server, and requests AppState::Viewer when it has brought the client into a meeting.
#pragma once

#include "client/controls/HyperLink.h"
#include "client/controls/PngAwareStatic.h"
#include "client/controls/TextIconButton.h"
#include "client/join/ConferenceComboBox.h"
#include "foundation/Timerable.h"
#include "framework/CommonControls.h"
#include "framework/Dialog.h"
#include "framework/ScopedWindowDisabler.h"
#include "framework/ToolTipCtrl.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ConferenceList.h"
#include "models/meeting/KnockToJoinData.h"
#include "models/server/MasterServerConnection.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

// What the dialog needs of the application.
class IConferenceSelectionHost
{
public:
    virtual ~IConferenceSelectionHost() = default;

    virtual bool LoadGdiplus() = 0;

    // The meeting that is never listed; empty for none.
    virtual std::wstring GetRemovedConferenceId() const = 0;

    // Called at each login to a master server.
    virtual void SetCurrentServerName(const std::wstring& name) = 0;
};

class CConferenceSelectionDlg : public CDialog, private CTimerable
{
public:
    explicit CConferenceSelectionDlg(IConferenceSelectionHost& host);
    ~CConferenceSelectionDlg() override;

    bool PreTranslateMessage(MSG& message) override;

private:
    IConferenceSelectionHost& m_host;
};

} // namespace CorvaneClient
