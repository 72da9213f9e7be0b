#include "client/chat/ChatTabCtrl.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controls/Icons.h"
#include "controls/LinkedFonts.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "models/chat/ChatPost.h"
#include "registrations/LayoutMetrics.h"
#include "resources/chat/ChatIds.h"

#include <algorithm>
#include <set>
#include <utility>

namespace CorvaneClient
{
namespace
{

constexpr VerticalMetric kPageMargin{10};
constexpr ScaledMetric kTabFontHeight{16};
constexpr ScaledMetric kLabelAllowance{32};
constexpr ScaledMetric kTabIconGap{3}; // between a tab's icon and its label
constexpr ScaledMetric kTabRowHeight{23};
constexpr ScaledMetric kCloseButtonSize{18};
constexpr ScaledMetric kCloseButtonInset{20};
constexpr ScaledMetric kCloseButtonDrop{2};
constexpr ScaledMetric kStripExtension{2};
constexpr ScaledMetric kStripRise{3};
// The rows of tabs may take this share of the control's height at most; more tabs stand in one row that scrolls.
constexpr int kTabsHeightShare = 3;
constexpr int kBold = 700;
constexpr const wchar_t* kCloseRoom = L"      "; // room for the close mark on the selected tab
// The control's own default would stop taking text after 32,767 characters, short of the lines that a page keeps.
constexpr LPARAM kPageTextLimit = 0x7FFFFFFE;
// What a page puts on in one turn: under Wine, on the conference window's page, some 450 ms of text that changes
// script at every character.
constexpr size_t kMostCharactersPerTurn = 10'000;

CConversationDataController* Chat()
{
    return g_pControllerManager ? g_pControllerManager->GetConversationDataController(false) : nullptr;
}

CHARFORMAT2W MakeFormat(COLORREF colour, bool bold)
{
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_BOLD;
    format.yHeight = 192;
    format.crTextColor = colour;
    format.dwEffects = bold ? CFE_BOLD : 0;
    return format;
}

CFont MakeArial(int height, int weight)
{
    LOGFONTW font{};
    font.lfHeight = -height;
    font.lfWeight = weight;
    lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
    return CFont(CreateFontIndirectW(&font));
}

// Each character once, a pair of surrogates as one, in the order of code points.
std::wstring DistinctCharacters(std::wstring_view text)
{
    std::set<std::wstring_view> characters;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool pair = IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]);
        characters.insert(text.substr(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    std::wstring distinct;
    for (const std::wstring_view character : characters)
        distinct += character;
    return distinct;
}

void LogMissingPage(std::uint32_t conversationId)
{
    LogWarning(L"Unable to find chat tab page for conversation id %d  ", conversationId);
}

} // namespace

CChatTabCtrl::CChatTabCtrl()
    : m_pageFont(MakeArial(kTabFontHeight, FW_NORMAL)), m_labelFont(MakeArial(kTabFontHeight, kBold)),
      m_linkedFonts(m_pageFont.Get()), m_labelFaces(m_labelFont.Get())
{
    On<WM_SIZE>(&CChatTabCtrl::OnSize);
    On<WM_PAINT>(&CChatTabCtrl::OnPaint);
    On<WM_HSCROLL>(&CChatTabCtrl::OnHScroll);
    OnReflectedNotify(TCN_SELCHANGE, [this](NMHDR&) { OnSelectionChange(); });
    m_conversations.Subscribe(Chat());
    m_controlSettings.Subscribe(g_pControllerManager->GetControlSettingsController(false), NotifyNow::Yes);
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
}

CChatTabCtrl::~CChatTabCtrl()
{
    StopTimer(kFlashTimer);
    StopTimer(kShowTimer);
}

void CChatTabCtrl::Initialize(bool embedded)
{
    SetFont(m_labelFont, false);
    m_embedded = embedded;
    m_images.Create({kTabFontHeight, kTabFontHeight}, ILC_COLOR24 | ILC_MASK);
    m_images.Add(LoadIconResourceAtSize(IDI_CHAT_READ, kTabFontHeight));
    m_images.Add(LoadIconResourceAtSize(IDI_CHAT_UNREAD, kTabFontHeight));
    SetImageList(m_images.Get());
    m_closeButton.Create({}, WS_CHILD | WS_VISIBLE | BS_ICON | BS_OWNERDRAW, {0, 0, kCloseButtonSize, kCloseButtonSize},
                         *this, IDC_CHAT_CLOSE_BUTTON);
    m_closeButton.SetImageResource(IDB_CHAT_CLOSE_CONVERSATION);
    m_closeButton.SetShowTextAndIcon(true, false);
    m_closeButton.SetDrawFocusRect(false);
    m_closeButton.Show(false);

    auto* chat = Chat();
    if (!chat)
        return;
    chat->SetCurrentConversation(kMeetingConversationId);
    const std::vector<std::uint32_t> ids = chat->GetModel().GetConversationIds();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const int index = static_cast<int>(i);
        InsertItem(index, ids[i] == kMeetingConversationId ? LoadLocalizedString(L"All Users") : std::wstring(),
                   kReadImage);
        CreatePage(ids[i], index);
        CChatTabPage& page = *m_pages.back();
        page.lines = chat->GetModel().GetMessages(ids[i]);
        page.unshown = page.lines.size();
        UpdateTabText(ids[i]);
    }
    if (!m_pages.empty())
        MakeControl(*m_pages.front());
}

void CChatTabCtrl::CreatePage(std::uint32_t conversationId, int tabIndex)
{
    auto page = std::make_unique<CChatTabPage>();
    page->conversationId = conversationId;
    page->tabIndex = tabIndex;
    m_pages.push_back(std::move(page));
}

size_t CChatTabCtrl::AddComingTabs(size_t most)
{
    const auto end = m_coming.begin() + static_cast<std::ptrdiff_t>(std::min(m_coming.size(), most));
    std::vector<SComingConversation> coming(std::make_move_iterator(m_coming.begin()), std::make_move_iterator(end));
    m_coming.erase(m_coming.begin(), end);
    if (!m_coming.empty())
        m_layoutTurns.Note();
    for (SComingConversation& each : coming)
    {
        const int index = GetItemCount();
        InsertItem(index, std::wstring(), kReadImage);
        CreatePage(each.conversationId, index);
        CChatTabPage& page = *m_pages.back();
        page.lines = std::move(each.lines);
        page.unshown = page.lines.size();
        if (each.flashing)
        {
            page.flashing = true;
            StartTimer(kFlashTimer, kFlashPeriodMs, true);
        }
        UpdateTabText(each.conversationId);
    }
    return coming.size();
}

// Each label is measured again at the next updates, a few at a time: the width that they share, the tabs' font or
// which tab is chosen may have changed.
void CChatTabCtrl::MeasureLabelsSoon()
{
    for (const auto& page : m_pages)
        page->labelBehind = true;
    m_layoutTurns.Note();
}

void CChatTabCtrl::MeasureLabelsBehind(size_t most)
{
    if (IsBehindWhileHidden())
        return;
    for (const auto& page : m_pages)
    {
        if (!page->labelBehind)
            continue;
        if (most == 0)
            return m_layoutTurns.Note();
        --most;
        UpdateTabText(page->conversationId);
    }
}

// Making a rich edit control is a good part of what a conversation's tab costs under Wine, and of a hundred
// conversations that strangers open most are never looked at: a page has its control from the first time it shows.
void CChatTabCtrl::MakeControl(CChatTabPage& page)
{
    if (page.edit.IsWindow())
        return;
    page.edit.Create(WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | ES_MULTILINE | ES_READONLY, PagePlace(), *this, 0,
                     WS_EX_CLIENTEDGE);
    page.edit.Send(EM_EXLIMITTEXT, 0, kPageTextLimit);
    // Nobody edits a page, so it keeps no record of the steps that add each line to take them back.
    page.edit.Send(EM_SETUNDOLIMIT, 0, 0);
    page.edit.SetFont(m_pageFont);
}

CRect CChatTabCtrl::PagePlace() const
{
    const int current = GetCurSel();
    const CRect tab = current >= 0 ? GetItemRect(current) : CRect();
    const CRect client = GetClientRect();
    return {kPageMargin, kPageMargin + tab.bottom, client.right - kPageMargin, client.bottom - kPageMargin};
}

CChatTabPage* CChatTabCtrl::FindPage(std::uint32_t conversationId) const
{
    const auto found = std::ranges::find(m_pages, conversationId, &CChatTabPage::conversationId);
    return found == m_pages.end() ? nullptr : found->get();
}

void CChatTabCtrl::AddMessage(std::uint32_t conversationId, const CChatMessageEntry& entry)
{
    CChatTabPage* page = FindPage(conversationId);
    if (!page)
    {
        const auto coming = std::ranges::find(m_coming, conversationId, &SComingConversation::conversationId);
        if (coming != m_coming.end())
            coming->lines.Add(entry);
        return;
    }
    ++page->unshown;
    page->lines.Add(entry);
    page->unshown = std::min(page->unshown, page->lines.size());
    // A page is laid out only once it has its width: at none, the control gives every character a row of its own.
    if (m_sized && IsShown(*page))
        PutOnSoon(*page);
}

// The lines that wait go on at the next turn, once for all that arrive meanwhile. A window that is hidden, such as
// the participant window's chat while the conference window's shows, keeps them until it is shown and paints.
void CChatTabCtrl::PutOnSoon(CChatTabPage& page)
{
    if (page.showPending || !IsVisible())
        return;
    page.showPending = true;
    StartTimer(kShowTimer, kShowDelayMs, false);
}

// The control lays out what changes at once, and a burst of posts would have it lay out each, and then take most of
// them off again. What waits goes on together, and only as much of it as the page keeps.
void CChatTabCtrl::ShowLines(CChatTabPage& page)
{
    page.showPending = false;
    if (!m_sized || !IsVisible() || !page.edit.IsWindow() || (page.unshown == 0 && page.unfinished == 0))
        return;
    const CRichEditCtrl& edit = page.edit;
    // The control scrolls to what is inserted; a reader who has scrolled back stays where he is.
    const bool endWasVisible = IsEndVisible(page.conversationId);
    const CPoint readerAt = edit.GetScrollPosition();
    // The control repaints after each of the steps below unless told not to, which makes a busy chat crawl.
    edit.SetRedraw(false);
    const size_t staying = page.lines.size() - page.unshown;
    const size_t leaving = page.shownLengths.size() - staying;
    if (staying == 0)
    {
        edit.SelectAll();
        edit.ReplaceSel({});
        page.shownLengths.clear();
        page.noticeLength = 0;
        page.unfinished = 0;
    }
    else if (leaving > 0)
    {
        int length = 0;
        for (size_t i = 0; i < leaving; ++i)
            length += page.shownLengths[i];
        page.shownLengths.erase(page.shownLengths.begin(), page.shownLengths.begin() + static_cast<int>(leaving));
        edit.SetSel(page.noticeLength, page.noticeLength + length);
        edit.ReplaceSel({});
    }
    // A page-full of the costliest text takes the control seconds, and so does the longest post alone; the window
    // answers between turns of it.
    size_t characters = 0;
    if (page.unfinished > 0)
        characters += ContinueLine(page, page.lines[staying - 1], kMostCharactersPerTurn);
    size_t next = staying;
    for (; page.unfinished == 0 && next < page.lines.size() && characters < kMostCharactersPerTurn; ++next)
    {
        const int before = edit.GetEndPosition();
        page.shownLengths.push_back(0);
        characters += AppendLine(page, page.lines[next], kMostCharactersPerTurn - characters);
        page.shownLengths.back() = edit.GetEndPosition() - before;
    }
    page.unshown = page.lines.size() - next;
    if (page.unshown > 0 || page.unfinished > 0)
        PutOnSoon(page);
    if (page.lines.HasDropped())
        ShowEarlierLinesNotice(page);
    edit.SetRedraw(true);
    // Only now: a control that does not redraw may put off its scrolling until it does.
    if (endWasVisible)
        edit.ScrollToEnd();
    else
        edit.SetScrollPosition(readerAt);
    edit.Invalidate();
}

namespace
{
// Where the piece of `text` that starts at `from` ends: after the last line break within `room` characters, or at the
// text's end. A piece holds a paragraph at least, however little room is left.
size_t EndOfPiece(std::wstring_view text, size_t from, size_t room)
{
    const size_t most = std::max(room, kLongestChatParagraph + 2);
    if (text.size() - from <= most)
        return text.size();
    const size_t lineBreak = text.substr(from, most).find_last_of(L'\n');
    return lineBreak == std::wstring_view::npos ? from + most : from + lineBreak + 1;
}
} // namespace

size_t CChatTabCtrl::ContinueLine(CChatTabPage& page, const CChatMessageEntry& entry, size_t room)
{
    const CRichEditCtrl& edit = page.edit;
    const std::wstring text = BreakLongParagraphs(entry.text);
    const size_t end = EndOfPiece(text, page.unfinished, room);
    const int before = edit.GetEndPosition();
    edit.SetSel(-1, -1);
    m_linkedFonts.ReplaceSel(edit, text.substr(page.unfinished, end - page.unfinished));
    page.shownLengths.back() += edit.GetEndPosition() - before;
    const size_t put = end - page.unfinished;
    page.unfinished = end < text.size() ? end : 0;
    return put;
}

size_t CChatTabCtrl::AppendLine(CChatTabPage& page, const CChatMessageEntry& entry, size_t room)
{
    const CRichEditCtrl& edit = page.edit;
    const auto atEnd = [&edit] { edit.SetSel(-1, -1); };
    const auto paragraph = [&edit](LONG indent, LONG before) {
        PARAFORMAT2 format{};
        format.cbSize = sizeof(format);
        format.dwMask = PFM_OFFSETINDENT | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_OFFSET;
        format.dxStartIndent = indent;
        format.dySpaceBefore = before;
        format.dySpaceAfter = kSpaceAfter;
        edit.SetParaFormat(format);
    };
    // Reads the present indent, to bring a paragraph back to the left edge.
    const auto currentIndent = [&edit] {
        PARAFORMAT2 format{};
        format.cbSize = sizeof(format);
        edit.Send(EM_GETPARAFORMAT, 0, &format);
        return (format.dwMask & PFM_OFFSETINDENT) && format.dxStartIndent > 0 ? format.dxStartIndent : 0;
    };
    // A long paragraph costs the control the square of its length, so a long text goes in as several.
    const std::wstring whole = BreakLongParagraphs(entry.text);
    const size_t end = EndOfPiece(whole, 0, room);
    const std::wstring text = whole.substr(0, end);
    page.unfinished = end < whole.size() ? end : 0;

    // EM_REPLACESEL takes the text as it is: nothing that a sender writes is read as formatting.
    if (!entry.senderName.empty())
    {
        const COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
        atEnd();
        edit.ReplaceSel(L"\n");
        atEnd();
        edit.SetSelectionCharFormat(MakeFormat(colour, false));
        // Names and messages may be in scripts that the page's font lacks.
        m_linkedFonts.ReplaceSel(edit, entry.senderName + L":");
        paragraph(-currentIndent(), kSpaceBefore);
        atEnd();
        edit.ReplaceSel(L"\n");
        atEnd();
        edit.SetSelectionCharFormat(MakeFormat(colour, false));
        paragraph(kBodyIndent, 0);
        atEnd();
        m_linkedFonts.ReplaceSel(edit, text);
    }
    else
    {
        atEnd();
        edit.ReplaceSel(L"\n");
        edit.SetSelectionCharFormat(MakeFormat(kSystemColour, true));
        atEnd();
        paragraph(-currentIndent(), kSpaceBefore);
        atEnd();
        m_linkedFonts.ReplaceSel(edit, text);
    }
    return text.size();
}

// The first paragraph of a page is empty, as every line starts one; the notice takes it. Taking the oldest line off
// joins the notice to what is left of that line's last paragraph, so its look is set each time.
void CChatTabCtrl::ShowEarlierLinesNotice(CChatTabPage& page)
{
    const CRichEditCtrl& edit = page.edit;
    if (page.noticeLength == 0)
    {
        const int before = edit.GetEndPosition();
        edit.SetSel(0, 0);
        m_linkedFonts.ReplaceSel(edit, LoadLocalizedString(L"Earlier messages are no longer shown."));
        page.noticeLength = edit.GetEndPosition() - before;
    }
    edit.SetSel(0, page.noticeLength);
    edit.SetSelectionCharFormat(MakeFormat(kSystemColour, true));
    PARAFORMAT2 format{};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_SPACEBEFORE | PFM_SPACEAFTER;
    format.dySpaceBefore = kSpaceBefore;
    format.dySpaceAfter = kSpaceAfter;
    edit.SetParaFormat(format);
    edit.SetSel(-1, -1);
}

void CChatTabCtrl::EmptyControl(CChatTabPage& page)
{
    if (page.shownLengths.empty() && page.noticeLength == 0)
        return;
    page.edit.SelectAll();
    page.edit.ReplaceSel({});
    page.shownLengths.clear();
    page.noticeLength = 0;
    page.unfinished = 0;
    page.unshown = page.lines.size();
    page.showPending = false;
}

bool CChatTabCtrl::IsEndVisible(std::uint32_t conversationId) const
{
    const CChatTabPage* page = FindPage(conversationId);
    if (!page)
    {
        LogMissingPage(conversationId);
        return false;
    }
    // The scroll bar knows without laying the text out again, which asking for the last character's place does.
    SCROLLINFO scroll{.cbSize = sizeof(scroll), .fMask = SIF_RANGE | SIF_PAGE | SIF_POS};
    if (!::GetScrollInfo(page->edit, SB_VERT, &scroll) || scroll.nPage == 0)
        return true;
    // Scrolled to the bottom, the control stops with the range's last pixel under the page's edge.
    return scroll.nPos + static_cast<int>(scroll.nPage) >= scroll.nMax;
}

void CChatTabCtrl::ScrollToEnd(std::uint32_t conversationId)
{
    const CChatTabPage* page = FindPage(conversationId);
    if (!page)
    {
        LogMissingPage(conversationId);
        return;
    }
    page->edit.ScrollToEnd();
}

void CChatTabCtrl::ClearPage(std::uint32_t conversationId)
{
    if (CChatTabPage* page = FindPage(conversationId))
    {
        if (page->edit.IsWindow())
        {
            page->edit.SelectAll();
            page->edit.ReplaceSel({});
        }
        page->lines.Clear();
        page->unshown = 0;
        page->shownLengths.clear();
        page->noticeLength = 0;
        page->unfinished = 0;
    }
}

void CChatTabCtrl::UpdateTabText(std::uint32_t conversationId)
{
    if (IsBehindWhileHidden())
        return;
    CChatTabPage* page = FindPage(conversationId);
    if (page)
        page->labelBehind = false;
    if (conversationId == kMeetingConversationId)
    {
        if (page)
        {
            SetItemText(page->tabIndex, LoadLocalizedString(L"All Users"));
            SetItemImage(page->tabIndex, kReadImage);
        }
        return;
    }
    const auto* chat = Chat();
    std::wstring label = chat ? chat->GetConversationUserNames(conversationId) : std::wstring();
    if (label.empty())
        label = LoadLocalizedString(L"No Users");
    if (ChooseLabelFont())
    {
        // Every other label is measured again in the new font, a few an update.
        for (const auto& each : m_pages)
            each->labelBehind = each.get() != page;
        m_layoutTurns.Note();
    }
    label = FitLabel(label);
    if (!page)
    {
        LogMissingPage(conversationId);
        return;
    }
    SetItemText(page->tabIndex, label + kCloseRoom);
    SetItemImage(page->tabIndex, kReadImage);
    PlaceCloseButton(conversationId);
}

// A tab as wide as the control would have its icon and its close mark drawn over its text, so a label takes three
// quarters of the width at most, measured in the tabs' own font with the room for the mark: longer, it is cut to 25
// characters and "...", and a name of wide letters to fewer.
std::wstring CChatTabCtrl::FitLabel(const std::wstring& label) const
{
    const CAutoDC dc(*this);
    const CAutoSelectObject font(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    const int limit = GetClientRect().Width() * 3 / 4;
    const auto fits = [&](const std::wstring& text) {
        return dc.GetTextExtent(text + kCloseRoom).cx + kLabelAllowance <= limit;
    };
    if (fits(label))
        return label;
    const auto cut = [&](size_t keep) {
        // Never between the two halves of one character.
        const size_t whole = keep > 1 && IS_HIGH_SURROGATE(label[keep - 1]) ? keep - 1 : keep;
        return label.substr(0, whole) + L"...";
    };
    // The longest cut that fits, found by halving: a longer cut is never narrower, and measuring a name of many
    // scripts is slow under Wine.
    size_t fitting = 1;
    size_t tooLong = std::min(label.size(), kLabelCut) + 1;
    while (tooLong - fitting > 1)
    {
        const size_t keep = fitting + (tooLong - fitting) / 2;
        (fits(cut(keep)) ? fitting : tooLong) = keep;
    }
    return cut(fitting);
}

// A tab control draws all its labels in one font. Windows' Arial has the scripts that the system reads; where the
// system substitutes a face that lacks some, as Wine does, the tabs take a face that has every character of every name.
bool CChatTabCtrl::ChooseLabelFont()
{
    const auto* chat = Chat();
    if (!chat)
        return false;
    std::wstring names = LoadLocalizedString(L"All Users") + LoadLocalizedString(L"No Users");
    for (const auto& page : m_pages)
    {
        if (page->conversationId != kMeetingConversationId)
            names += chat->GetConversationUserNames(page->conversationId);
    }
    // The face depends only on which characters the labels hold. Asked of the labels whole, each new conversation
    // would have the faces searched anew through the names of all, which a hundred strangers make some 25,000
    // characters long; their characters are a few dozen, and the same ones give the same face without a search.
    const std::wstring face = m_labelFaces.FindFaceFor(DistinctCharacters(names)).value_or(std::wstring());
    if (face == m_otherLabelFace)
        return false;
    m_otherLabelFace = face;
    if (face.empty())
        SetFont(m_labelFont, true);
    else
    {
        LOGFONTW description = GetLogFont(m_labelFont.Get());
        lstrcpynW(description.lfFaceName, face.c_str(), LF_FACESIZE);
        description.lfCharSet = DEFAULT_CHARSET;
        CFont font(CreateFontIndirectW(&description));
        SetFont(font, true);
        m_otherLabelFont = std::move(font);
    }
    return true;
}

// The control draws the tabs and measures their labels in its font, and a label here: a label whose names need two
// faces has each name drawn in a face that has its letters. As the control lays a tab out, its icon and label stand
// together in the middle.
void CChatTabCtrl::DrawItem(const DRAWITEMSTRUCT& item)
{
    const int index = static_cast<int>(item.itemID);
    if (index < 0 || index >= GetItemCount())
        return;
    const CDC dc(item.hDC);
    const CRect room = item.rcItem;
    TCITEMW tab{};
    tab.mask = TCIF_IMAGE;
    Send(TCM_GETITEMW, index, &tab);
    const bool withIcon = tab.iImage >= 0;
    const std::wstring label = GetItemText(index);
    const CAutoSelectObject font(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const int icon = withIcon ? static_cast<int>(kTabFontHeight) : 0;
    const int gap = withIcon ? static_cast<int>(kTabIconGap) : 0;
    int x = room.left + std::max<int>(0, (room.Width() - icon - gap - dc.GetTextExtent(label).cx) / 2);
    if (withIcon)
    {
        ::ImageList_Draw(m_images.Get(), tab.iImage, dc, x, room.top + (room.Height() - icon) / 2, ILD_TRANSPARENT);
        x += icon + gap;
    }
    dc.DrawText(label, {x, room.top, room.right, room.bottom},
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, mode);
}

// On the right end of the selected private tab, kept inside the control. The meeting's own chat cannot be left, so
// its tab never has the button.
void CChatTabCtrl::PlaceCloseButton(std::uint32_t conversationId)
{
    const auto* chat = Chat();
    if (!chat || !m_closeButton.IsWindow())
        return;
    const std::uint32_t selected = chat->GetModel().GetCurrentConversationId();
    if (selected == kMeetingConversationId)
        return m_closeButton.Show(false);
    if (conversationId != selected)
        return;
    const CRect tab = GetItemRect(GetCurSel());
    const int right = GetVisibleTabsRight();
    // A selected tab scrolled out of sight has no mark; one partly in sight has it at the end of what shows.
    if (tab.right - kCloseButtonInset < 0 || tab.left >= right)
        return m_closeButton.Show(false);
    const int x = tab.right >= right ? right - kCloseButtonInset : tab.right - kCloseButtonInset;
    m_closeButton.MoveWindow(
        {x, tab.top + kCloseButtonDrop, x + kCloseButtonSize, tab.top + kCloseButtonDrop + kCloseButtonSize});
    m_closeButton.Show();
}

int CChatTabCtrl::GetVisibleTabsRight() const
{
    const CRect client = GetClientRect();
    const HWND arrows = ::FindWindowExW(Handle(), nullptr, UPDOWN_CLASSW, nullptr);
    if (!arrows || !::IsWindowVisible(arrows))
        return client.right;
    return std::min<int>(client.right, CWindow(arrows).GetRectInParent().left);
}

// The server opens up to a hundred conversations. In rows their tabs would leave the pages no room, so from a few
// rows on they stand in one row, which the control scrolls with its arrows. In one row the control tells nothing of
// the rows that the tabs would take, so they are tried in rows again only when there may be fewer: after tabs went, or
// the control grew.
void CChatTabCtrl::FitTabRows()
{
    const CRect client = GetClientRect();
    if (client.Width() <= 10 || client.Height() <= 10 || GetItemCount() == 0)
        return;
    const int rowHeight = std::max<int>(GetItemRect(0).Height(), 1);
    const int rowsAllowed = std::max(1, client.Height() / kTabsHeightShare / rowHeight);
    const RowTrial now{GetItemCount(), client.Size()};
    if (AreTabsScrolled())
    {
        const bool mayFitNow =
            now.tabs < m_scrolledAt.tabs || now.size.cx > m_scrolledAt.size.cx || now.size.cy > m_scrolledAt.size.cy;
        if (!mayFitNow)
            return;
        SetRedraw(false);
        ModifyStyle(0, TCS_MULTILINE);
    }
    else if (GetRowCount() <= rowsAllowed)
        return;
    else
        SetRedraw(false);
    if (GetRowCount() > rowsAllowed)
    {
        ModifyStyle(TCS_MULTILINE, 0);
        m_scrolledAt = now;
    }
    // The control lays its tabs out anew at once, but leaves the old ones painted, and its arrows too.
    SetRedraw(true);
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Measuring labels and placing pages are most of what a new conversation costs, and a hidden chat, such as the
// participant window's while the conference window's shows, would do it all for nothing: it does it once it shows.
bool CChatTabCtrl::IsBehindWhileHidden()
{
    if (IsVisible())
        return false;
    m_tabsBehind = true;
    return true;
}

void CChatTabCtrl::CatchUpTabs()
{
    if (!m_tabsBehind || !IsVisible())
        return;
    m_tabsBehind = false;
    MeasureLabelsSoon();
    MeasureLabelsBehind(kMostTabsPerUpdate);
    LayoutPages();
    Invalidate();
}

CWindow CChatTabCtrl::GetShownPage() const
{
    const int current = GetCurSel();
    if (current < 0 || current >= static_cast<int>(m_pages.size()))
        return {};
    const CWindow page(m_pages[current]->edit.Handle());
    return page.IsWindow() && page.IsVisible() ? page : CWindow();
}

bool CChatTabCtrl::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || ::GetKeyState(VK_CONTROL) < 0 ||
        ::GetKeyState(VK_MENU) < 0)
        return CTabCtrl::PreTranslateMessage(message);
    const CWindow page = GetShownPage();
    const HWND focus = ::GetFocus();
    const bool backwards = ::GetKeyState(VK_SHIFT) < 0;
    if (!page || (focus != Handle() && focus != page.Handle()) || (focus == Handle() && backwards))
        return CTabCtrl::PreTranslateMessage(message);
    const CWindow root(::GetAncestor(Handle(), GA_ROOT));
    root.Send(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    if (focus == Handle())
        page.SetFocus();
    else if (backwards)
        SetFocus();
    else if (const HWND next = ::GetNextDlgTabItem(root, Handle(), false))
        ::SetFocus(next);
    return true;
}

void CChatTabCtrl::LayoutPages()
{
    if (IsBehindWhileHidden())
        return;
    FitTabRows();
    const int current = GetCurSel();
    if (current < 0)
        return;
    const CRect place = PagePlace();
    // The control keeps its top line where its height changes, as when the tabs take another row or give one up: a
    // page that showed its end would end below its edge.
    CChatTabPage* shown = current < static_cast<int>(m_pages.size()) ? m_pages[current].get() : nullptr;
    const bool endWasVisible = shown && IsEndVisible(shown->conversationId);
    for (const auto& page : m_pages)
    {
        if (page->edit.IsWindow())
            page->edit.MoveWindow(place, page->tabIndex == current);
    }
    if (endWasVisible)
        shown->edit.ScrollToEnd();
    if (const auto* chat = Chat())
        PlaceCloseButton(chat->GetModel().GetCurrentConversationId());
}

void CChatTabCtrl::ShowOnly(CChatTabPage* shown)
{
    for (const auto& page : m_pages)
    {
        if (page.get() != shown && page->edit.IsWindow())
        {
            page->edit.ShowWindow(SW_HIDE);
            EmptyControl(*page);
        }
    }
    if (shown)
    {
        MakeControl(*shown);
        ShowLines(*shown);
        shown->edit.ShowWindow(SW_SHOW);
    }
}

void CChatTabCtrl::RenumberPages()
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->tabIndex = static_cast<int>(i);
}

void CChatTabCtrl::OnSelectionChange()
{
    const int focused = GetCurSel();
    if (focused < 0 || focused >= static_cast<int>(m_pages.size()))
        return;
    CChatTabPage& page = *m_pages[focused];
    page.flashing = false;
    page.flashCount = 0;
    const std::uint32_t id = page.conversationId;
    if (auto* chat = Chat())
        chat->SetCurrentConversation(id);
    MeasureLabelsSoon();
    UpdateTabText(id);
    LayoutPages();
    ShowOnly(&page);
    page.edit.RedrawWindow();
    ScrollToEnd(id);
}

void CChatTabCtrl::OnSize(UINT, CSize client)
{
    Default();
    if (client.cx <= 10 || client.cy <= 10)
        return;
    MeasureLabelsSoon();
    if (const auto* chat = Chat())
        UpdateTabText(chat->GetModel().GetCurrentConversationId());
    LayoutPages();
    m_sized = true;
    const int current = GetCurSel();
    if (current >= 0 && current < static_cast<int>(m_pages.size()))
        ShowLines(*m_pages[current]);
    if (const auto* chat = Chat())
        ScrollToEnd(chat->GetModel().GetCurrentConversationId());
}

// The scroll arrows of a single row move the tabs, and the close mark with its tab.
void CChatTabCtrl::OnHScroll(UINT, int, HWND)
{
    Default();
    if (const auto* chat = Chat())
        PlaceCloseButton(chat->GetModel().GetCurrentConversationId());
}

void CChatTabCtrl::OnPaint()
{
    Default();
    PaintTabs();
    // What arrived while the window was hidden goes on once it shows.
    if (m_tabsBehind)
        StartTimer(kShowTimer, kShowDelayMs, false);
    const int current = GetCurSel();
    if (m_sized && current >= 0 && current < static_cast<int>(m_pages.size()))
    {
        CChatTabPage& page = *m_pages[current];
        if (page.unshown > 0 || page.unfinished > 0)
            PutOnSoon(page);
    }
}

void CChatTabCtrl::PaintTabs()
{
    const int current = GetCurSel();
    if (current >= 0 && current < static_cast<int>(m_pages.size()))
        m_pages[current]->edit.RedrawWindow();
    if (m_closeButton.IsWindow() && m_closeButton.IsVisible())
        m_closeButton.RedrawWindow();
    if (m_embedded)
        PaintTabRowBackground();
}

// In the white conference window, each row of tabs is white right of its last tab.
void CChatTabCtrl::PaintTabRowBackground()
{
    const int selected = GetCurSel();
    const int right = GetClientRect().right;
    std::vector<CRect> strips;
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        const int index = m_pages[i]->tabIndex;
        const CRect tab = GetItemRect(index);
        const auto row = std::ranges::find(strips, tab.top, &CRect::top);
        if (row == strips.end())
            strips.push_back({tab.right + (i == 0 ? kStripExtension.Pixels() : 0), tab.top, right, tab.bottom});
        else if (row->left < tab.right)
            row->left = tab.right + (index == selected ? kStripExtension.Pixels() : 0);
    }
    const CAutoDC dc(*this);
    for (CRect strip : strips)
    {
        strip.top -= kStripRise;
        dc.FillSolidRect(strip, RGB(255, 255, 255));
    }
}

std::wstring CChatTabCtrl::GetParticipantName(std::uint32_t participantId) const
{
    const auto* participants = g_pControllerManager->GetParticipantListController(false);
    return participants ? participants->GetModel().FindParticipant(participantId).shownName : std::wstring();
}

void CChatTabCtrl::UpdateConversationData(ConversationHint hint, const SConversationUpdate& update)
{
    if (!Handle())
        return;
    switch (hint)
    {
    case ConversationHint::Message:
        OnMessage(update);
        break;
    case ConversationHint::Created:
        OnConversationCreated(update);
        break;
    case ConversationHint::UserAdded:
    case ConversationHint::UserRemoved: {
        // A conversation that waits for its tab has its label made with the tab.
        if (std::ranges::find(m_coming, update.conversationId, &SComingConversation::conversationId) == m_coming.end())
            UpdateTabText(update.conversationId);
        const std::wstring name = hint == ConversationHint::UserAdded ? GetParticipantName(update.userId) : update.text;
        const wchar_t* format = hint == ConversationHint::UserAdded ? L"*** %s Has Joined the Conversation ***"
                                                                    : L"*** %s Has Left the Conversation ***";
        AddMessage(update.conversationId, {{}, FormatLocalized(format, name), {}});
        m_layoutTurns.Note();
        Invalidate();
        break;
    }
    case ConversationHint::Removed:
        OnConversationRemoved(update.conversationId);
        break;
    default:
        break;
    }
}

void CChatTabCtrl::OnMessage(const SConversationUpdate& update)
{
    CChatTabPage* page = FindPage(update.conversationId);
    AddMessage(update.conversationId, {GetParticipantName(update.userId), update.text, {}});
    const auto* chat = Chat();
    if (!chat || update.conversationId == chat->GetModel().GetCurrentConversationId())
        return;
    if (!page)
    {
        const auto coming = std::ranges::find(m_coming, update.conversationId, &SComingConversation::conversationId);
        if (coming != m_coming.end())
            coming->flashing = true;
        else
            LogMissingPage(update.conversationId);
        return;
    }
    StartTimer(kFlashTimer, kFlashPeriodMs, true);
    page->flashing = true;
    page->flashCount = 0;
}

void CChatTabCtrl::OnConversationCreated(const SConversationUpdate& update)
{
    if (update.fromServer)
    {
        m_coming.push_back({update.conversationId});
        m_layoutTurns.Note();
        return;
    }
    // The user's own opens at once, chosen, after those that others opened before it.
    AddComingTabs(m_coming.size());
    const int index = GetItemCount();
    InsertItem(index, std::wstring(), kReadImage);
    CreatePage(update.conversationId, index);
    CChatTabPage& page = *m_pages.back();
    auto* chat = Chat();
    const std::uint32_t previous = chat ? chat->GetModel().GetCurrentConversationId() : kMeetingConversationId;
    SetCurSel(index);
    ShowOnly(&page);
    if (chat)
        chat->SetCurrentConversation(update.conversationId);
    UpdateTabText(previous);
    UpdateTabText(update.conversationId);
    Invalidate();
    LayoutPages();
}

void CChatTabCtrl::OnConversationRemoved(std::uint32_t conversationId)
{
    if (conversationId == kMeetingConversationId)
        return;
    if (std::erase_if(m_coming,
                      [&](const SComingConversation& each) { return each.conversationId == conversationId; }) > 0)
        return;
    const auto found = std::find_if(m_pages.begin() + (m_pages.empty() ? 0 : 1), m_pages.end(),
                                    [&](const auto& page) { return page->conversationId == conversationId; });
    if (found != m_pages.end())
    {
        DeleteItem((*found)->tabIndex);
        m_pages.erase(found);
    }
    if (auto* chat = Chat())
        chat->SetCurrentConversation(kMeetingConversationId);
    SetCurSel(0);
    if (!m_pages.empty())
    {
        ShowOnly(m_pages.front().get());
        m_pages.front()->edit.RedrawWindow();
    }
    m_closeButton.Show(false);
    RenumberPages();
    MeasureLabelsSoon();
    Invalidate();
}

void CChatTabCtrl::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (!m_controlSettings.IsSubscribed())
        return;
    const bool publicChat = m_controlSettings->IsPublicChatAllowed();
    const bool privateChat = m_controlSettings->IsPrivateChatAllowed();
    const ChatPermissionChange change{std::exchange(m_toldPublicChat, publicChat) != publicChat,
                                      std::exchange(m_toldPrivateChat, privateChat) != privateChat};
    if (hint != ControlSettingsHint::Chat || !Handle() || (!change.publicChanged && !change.privateChanged))
        return;
    std::wstring line = L" ***";
    if (change.privateChanged)
    {
        line = LoadLocalizedString(privateChat ? L"Private chat is enabled." : L"Private chat is disabled.") + line;
        line = L"*** " + line;
    }
    if (change.publicChanged)
    {
        if (change.privateChanged)
            line = L" ***\n" + line;
        if (publicChat)
            line = LoadLocalizedString(L"Public chat is enabled.") + line;
        else
        {
            line = LoadLocalizedString(L"Chat is disabled.") + line;
            ClearPage(kMeetingConversationId);
            if (auto* chat = Chat())
                chat->ClearMessages(kMeetingConversationId);
        }
        line = L"*** " + line;
    }
    AddMessage(kMeetingConversationId, {{}, L"\n" + line, {}});
}

void CChatTabCtrl::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded && Handle())
        UpdateTabText(kMeetingConversationId);
}

void CChatTabCtrl::OnTimer(int timerId)
{
    if (g_pControllerManager->IsExiting())
        return;
    if (timerId == kFlashTimer)
        OnFlashTimer();
    else if (timerId == kShowTimer)
        OnShowTimer();
}

void CChatTabCtrl::OnShowTimer()
{
    CatchUpTabs();
    for (const auto& page : m_pages)
    {
        if (page->showPending)
            ShowLines(*page);
    }
}

void CChatTabCtrl::OnFlashTimer()
{
    bool anyFlashing = false;
    for (const auto& page : m_pages)
    {
        if (!page->flashing)
            continue;
        anyFlashing = true;
        if (page->flashCount < kFlashSteps)
        {
            SetItemImage(page->tabIndex, page->flashCount % 2);
            ++page->flashCount;
        }
        else
        {
            SetItemImage(page->tabIndex, kUnreadImage);
            page->flashing = false;
        }
    }
    if (!anyFlashing)
        StopTimer(kFlashTimer);
    PaintTabs();
}

} // namespace CorvaneClient
