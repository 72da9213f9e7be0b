// The conversations of the chat window: a tab and a read-only page for each conversation of the model, "All Users"
// first. Pages follow the model: a page for each new conversation (those that others open get theirs a few times a
// turn, and one that ends before never has one), a line when someone joins or leaves, each message that the server
// delivers, and a line when the owner switches chat on or off. Text from others goes in as plain text. Each page keeps
// the conversation's newest lines (CChatLines), and only the page that shows holds them laid out, in a control that a
// page has from the first time it shows; what arrives in one go goes on together, once the window has nothing else to
// do. A hidden chat window lays out nothing, and catches up once it shows.
#pragma once

#include "client/chat/ChatCloseButton.h"
#include "controls/FollowingObserver.h"
#include "controls/LinkedFonts.h"
#include "controls/UpdateTurns.h"

#include "foundation/Timerable.h"
#include "framework/CommonControls.h"
#include "framework/Gdi.h"
#include "framework/RichEditCtrl.h"
#include "models/application/LanguageInfo.h"
#include "models/chat/ConversationData.h"
#include "models/meeting/ControlSettings.h"

#include <deque>
#include <memory>
#include <vector>

namespace CorvaneClient
{

struct CChatTabPage
{
    std::uint32_t conversationId = kMeetingConversationId;
    int tabIndex = 0;
    bool flashing = false;
    int flashCount = 0;
    CChatLines lines;             // what the page shows, its system lines too
    size_t unshown = 0;           // the newest of `lines` that are not on the control yet
    std::deque<int> shownLengths; // the characters on the control of each line that it holds, oldest first
    size_t unfinished = 0;        // of the newest line on the control, what it holds of the text, while not all of it
    int noticeLength = 0;         // of the line at the top that says that earlier lines left; 0 without
    bool showPending = false;     // lines wait to go on together
    bool labelBehind = false;     // the tab's label waits to be measured again
    CRichEditCtrl edit;           // made when the page first shows
};

class CChatTabCtrl : public CTabCtrl, private CTimerable
{
public:
    // A tab whose label needs several faces is measured in some 10 ms under Wine, and a burst of strangers opens a
    // hundred conversations: the tabs come, and their labels are measured again, ten an update, between which the
    // window answers.
    static constexpr size_t kMostTabsPerUpdate = 10;

    CChatTabCtrl();
    ~CChatTabCtrl() override;

    // Right after creation: builds the pages of the conversations that exist.
    void Initialize(bool embedded);

    // A message, or a system line when the sender's name is empty. Nothing for a conversation without a page.
    void AddMessage(std::uint32_t conversationId, const CChatMessageEntry& entry);

    CChatTabPage* FindPage(std::uint32_t conversationId) const;
    size_t GetPageCount() const { return m_pages.size(); }
    bool IsEndVisible(std::uint32_t conversationId) const;
    void ScrollToEnd(std::uint32_t conversationId);
    void PaintTabs();
    CChatCloseButton& GetCloseButton() { return m_closeButton; }
    // Whether the tabs stand in one row that scrolls, because in rows they would take too much of the pages' room.
    bool AreTabsScrolled() const { return !(GetStyle() & TCS_MULTILINE); }
    // The right end of what shows of the tabs: the client area's, or the scroll arrows' left edge.
    int GetVisibleTabsRight() const;

    // The page of the chosen tab, where it shows; else none.
    CWindow GetShownPage() const;
    // The pages lie inside the tabs, where the Tab round of the window that holds them does not look: Tab goes from
    // the tabs into the page shown and on from it to what follows the tabs, and Shift+Tab back from the page to the
    // tabs, so that a keyboard user can read back through the conversation.
    bool PreTranslateMessage(MSG& message) override;

private:
    static constexpr int kFlashTimer = 0;
    static constexpr UINT kFlashPeriodMs = 1000;
    static constexpr int kShowTimer = 1;
    static constexpr UINT kShowDelayMs = 10;
    static constexpr int kFlashSteps = 7;
    static constexpr size_t kLabelCut = 25;
    static constexpr LONG kHeightTwips = 192;
    static constexpr LONG kSpaceBefore = 100;
    static constexpr LONG kSpaceAfter = 50;
    static constexpr LONG kBodyIndent = 300;
    static constexpr COLORREF kSystemColour = RGB(140, 26, 26);
    static constexpr int kReadImage = 0;
    static constexpr int kUnreadImage = 1;

    void CreatePage(std::uint32_t conversationId, int tabIndex);
    // The conversations that others opened since the tabs last followed the model get their tabs and pages, `most` of
    // them, and the count of those added.
    size_t AddComingTabs(size_t most);
    void MeasureLabelsSoon();
    // Labels whose names or font changed meanwhile are measured again, `most` of them.
    void MeasureLabelsBehind(size_t most);
    void MakeControl(CChatTabPage& page);
    CRect PagePlace() const;
    bool IsShown(const CChatTabPage& page) const { return page.tabIndex == GetCurSel(); }
    // Puts the lines that wait on the page that shows, and takes off those that left.
    void ShowLines(CChatTabPage& page);
    void PutOnSoon(CChatTabPage& page);
    // Put on in pieces of whole paragraphs, within what is left of the turn: answers how many characters of its text
    // went on. A line whose text does not all go on is the page's `unfinished`, which the next turn goes on with.
    size_t AppendLine(CChatTabPage& page, const CChatMessageEntry& entry, size_t room);
    size_t ContinueLine(CChatTabPage& page, const CChatMessageEntry& entry, size_t room);
    void ShowEarlierLinesNotice(CChatTabPage& page);
    // A hidden page lets go of its laid-out text, and lays it out again when it shows.
    void EmptyControl(CChatTabPage& page);
    void UpdateTabText(std::uint32_t conversationId);
    std::wstring FitLabel(const std::wstring& label) const;
    // Whether the tabs' font changed.
    bool ChooseLabelFont();
    void LayoutPages();
    // Whether the labels and the pages' places wait, because the window is hidden.
    bool IsBehindWhileHidden();
    void CatchUpTabs();
    void FitTabRows();
    void ClearPage(std::uint32_t conversationId);
    void RenumberPages();
    void ShowOnly(CChatTabPage* shown);
    void OnSelectionChange();
    void OnSize(UINT type, CSize client);
    void OnHScroll(UINT code, int position, HWND bar);
    void OnPaint();
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void PlaceCloseButton(std::uint32_t conversationId);
    void PaintTabRowBackground();
    void OnTimer(int timerId) override;
    void OnFlashTimer();
    void OnShowTimer();

    void UpdateConversationData(ConversationHint hint, const SConversationUpdate& update);
    void OnMessage(const SConversationUpdate& update);
    void OnConversationCreated(const SConversationUpdate& update);
    void OnConversationRemoved(std::uint32_t conversationId);
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void OnLanguageUpdate(LanguageHint hint);
    std::wstring GetParticipantName(std::uint32_t participantId) const;

    std::vector<std::unique_ptr<CChatTabPage>> m_pages;
    CChatCloseButton m_closeButton;
    CImageList m_images;
    CFont m_pageFont;
    CFont m_labelFont;
    // For the characters of the pages that their font lacks.
    CLinkedFonts m_linkedFonts;
    // For a label font that has the characters of every label, where the label font lacks some.
    CLinkedFonts m_labelFaces;
    CFont m_otherLabelFont;
    std::wstring m_otherLabelFace; // empty while the tabs have the label font
    bool m_embedded = false;
    bool m_sized = false;
    bool m_tabsBehind = false; // the labels and the pages' places wait for the window to show
    // The number of tabs and the size of the control when the tabs last went into one row.
    struct RowTrial
    {
        int tabs = 0;
        CSize size;
    } m_scrolledAt;

    // A conversation that another opened, until the tabs next follow the model: what was said in it meanwhile goes
    // on its page then. One that ends before never costs a tab or a page.
    struct SComingConversation
    {
        std::uint32_t conversationId = kMeetingConversationId;
        CChatLines lines;
        bool flashing = false;
    };
    std::vector<SComingConversation> m_coming;

    // Conversations that others start, join, leave and end, which a server may send by the thousand, have their tabs
    // and lay the pages out a few times a turn.
    CUpdateTurns m_layoutTurns{[this] {
        MeasureLabelsBehind(kMostTabsPerUpdate - AddComingTabs(kMostTabsPerUpdate));
        LayoutPages();
    }};
    IConversationDataObserver m_conversations{this, &CChatTabCtrl::UpdateConversationData};
    // The owner's chat switch, which a server may flip by the thousand, gives the meeting's page one line a few times a
    // turn, for the net change since the permissions the page last told of.
    CFollowingObserver<CControlSettings> m_controlSettings{
        this, &CChatTabCtrl::OnControlSettingsUpdate,
        [](ControlSettingsHint hint, const ChatPermissionChange&) { return hint == ControlSettingsHint::Chat; }};
    bool m_toldPublicChat = true;
    bool m_toldPrivateChat = true;
    CObserver<CLanguageInfo> m_language{this, &CChatTabCtrl::OnLanguageUpdate};
};

} // namespace CorvaneClient
