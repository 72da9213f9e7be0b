// Completes an automatic join, modally, once the meeting's conference server is connected: asks for the user's name,
// the password and whatever else the server wants to know. IDOK means that the client is in the meeting; IDCANCEL has
// dropped the connection.
#pragma once

#include "controllers/server/KeepAliveSender.h"
#include "controls/HyperLink.h"
#include "controls/PngAwareStatic.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "models/application/LanguageInfo.h"
#include "models/files/FileTransferData.h"

#include <deque>

namespace CorvaneClient
{

class CJoinDlg : public CDialog
{
public:
    explicit CJoinDlg(CWindow parent = {});

private:
    // The rows that the master server defines: what it says about the meeting, and what it asks about the user.
    struct ConferenceField
    {
        CStatic label;
        CStatic value;
    };
    struct UserField
    {
        CStatic label;
        CStatic portalValue;
        CEdit edit;
    };

    // A label and the control beside it.
    struct Row
    {
        CWindow label;
        CWindow field;
        CWindow alternative; // in the place of the field, when that is hidden
    };

    // An ownerless meeting asks for the owner key, by which its owner takes it back.
    static bool HasOwnerKeyRow();

    bool OnInitDialog() override;
    void OnDestroy();
    void FillFixedFields();
    void ApplyAutoJoin();
    void BringToFront() const;
    void FillUserFields();
    void CreateOwnerKeyRow();
    void CreateExtraRows();
    void CreateStatic(CStatic& control, const std::wstring& text, UINT id);
    void CreateEdit(CEdit& edit, UINT id, DWORD style = 0);
    void SetTabOrder() const;

    void LocalizeAndLayout();
    void Localize() const;
    std::vector<Row> GetRows() const;
    int LayOutRow(const Row& row, int valueLeft, int right, int top) const;
    bool IsSameRoomQuestionShown() const;

    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnAutoSubmitTimer();
    void StoreUserDetails() const;
    void StoreOwnerKey() const;
    void Join();
    void AskForPassword();
    void LayoutKeepingTypedFields();

    void OnFileTransferUpdate();
    void OnLanguageUpdate(LanguageHint hint);

    CKeepAliveSender m_keepAliveSender;
    CFont m_meetingNameFont;
    CFont m_linkFont;
    CEdit m_nameEdit;
    CEdit m_passwordEdit;
    CPngAwareStatic m_picture;
    CHyperLink m_sameRoomLink;
    CStatic m_ownerKeyLabel; // with the edit, only while HasOwnerKeyRow()
    CEdit m_ownerKeyEdit;
    std::deque<ConferenceField> m_conferenceFields;
    std::deque<UserField> m_userFields;
    bool m_autoSubmitPending = false;

    IFileTransferObserver m_fileTransfer{this, &CJoinDlg::OnFileTransferUpdate};
    ILanguageObserver m_language{this, &CJoinDlg::OnLanguageUpdate};
};

} // namespace CorvaneClient
