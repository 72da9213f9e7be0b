// The audio window, its volume meter, the tab's audio button and the microphone buttons of the participant rows.
#include "client/audio/AudioButton.h"
#include "client/audio/AudioIconButton.h"
#include "client/audio/AudioPopup.h"
#include "client/audio/AudioWindow.h"
#include "client/audio/CiscoAudioIconButton.h"
#include "client/participants/ParticipantListWnd.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ToolTipWindow.h"
#include "framework/Format.h"
#include "protocol/AudioMessages.h"
#include "protocol/LifecycleMessages.h"
#include "registrations/LayoutMetrics.h"
#include "resources/audio/AudioIds.h"
#include "resources/audio/AudioSetupIds.h"
#include "support/GraphicsEnvironment.h"
#include "support/MessageCount.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The fixture joins as kLocal in a meeting owned by kOwner, so the local user is an ordinary
// participant. Only the test for the owner's buttons joins again as kOwner, and there kLocal plays
// a remote participant.
constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kLocal = 2;
// The key of the fixture's display. Panel state is kept per key, so kWindowKey + 1 can stand for
// another display whose requests must leave this one alone.
constexpr int kWindowKey = 0;

TEST(AudioVolumeSlider, LightsOneSegmentPerLevelInTheMetersColours)
{
    CAudioVolumeSlider slider;
    // Each row gives a level, the number of lit segments it must yield and the colour of the last
    // one lit. Segments count from zero, so level 7 is checked at index 6, which is yellow, and
    // level 9 at index 8, which is red.
    const struct
    {
        int level;
        int lit;
        COLORREF last;
    } cases[] = {{0, 0, 0}, {1, 1, RGB(0, 128, 0)}, {7, 7, RGB(255, 255, 0)}, {9, 9, RGB(255, 0, 0)}};
    for (const auto& c : cases)
    {
        slider.SetLevel(c.level);
        EXPECT_EQ(slider.GetLitSegments(), c.lit) << c.level;
        // Level 0 lights nothing, so there is no last segment and the index would be -1.
        if (c.lit > 0)
        {
            EXPECT_EQ(CAudioVolumeSlider::GetSegmentColor(c.lit - 1), c.last) << c.level;
        }
    }
}

// Paints a meter of 9 pixels a segment into a bitmap and reads the middle of each segment back.
std::vector<COLORREF> PaintMeter(int level, bool vertical)
{
    // The channel is 90 pixels long, which gives each of the nine segments a pitch of 10. The
    // bitmap adds a margin of 5 pixels on every side.
    constexpr int kLength = 90;
    constexpr int kThickness = 4;
    CAudioVolumeSlider slider;
    slider.SetLevel(level);
    CAutoCompatibleDC dc;
    const CSize size = vertical ? CSize(kThickness + 10, kLength + 10) : CSize(kLength + 10, kThickness + 10);
    CBitmap bitmap(::CreateBitmap(size.cx, size.cy, 1, 32, nullptr));
    const CAutoSelectObject selected(dc, bitmap.Get());
    // A bitmap made without initial bits has undefined contents. The white ground is also what the
    // caller looks for where a segment is not lit.
    dc.FillSolidRect({CPoint(0, 0), size}, RGB(255, 255, 255));
    const CRect channel =
        vertical ? CRect(5, 5, 5 + kThickness, 5 + kLength) : CRect(5, 5, 5 + kLength, 5 + kThickness);
    slider.DrawMeter(dc, channel, vertical);
    std::vector<COLORREF> segments;
    for (int i = 0; i < CAudioVolumeSlider::kSegmentCount; ++i)
    {
        // Samples lie at 10, 20 and so on up to 90, each near the middle of its segment. The
        // vertical reading mirrors this to 100 - along, so segment 0 is read at y = 90, near the
        // bottom, and segment 8 at y = 10.
        const int along = 5 + i * 10 + 5;
        segments.push_back(vertical ? ::GetPixel(dc, 5 + kThickness / 2, 5 + kLength - along + 5)
                                    : ::GetPixel(dc, along, 5 + kThickness / 2));
    }
    return segments;
}

TEST(AudioVolumeSlider, PaintsTheMeterFromTheStartOfTheChannelAndFromTheBottomWhenVertical)
{
    for (const bool vertical : {false, true})
    {
        // Level 7 lights indices 0 to 6. The two above it must keep the background, which shows
        // that the meter leaves unlit segments unpainted.
        const std::vector<COLORREF> segments = PaintMeter(7, vertical);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(segments[i], CAudioVolumeSlider::GetSegmentColor(i)) << i << " vertical " << vertical;
        EXPECT_EQ(segments[7], RGB(255, 255, 255)) << "vertical " << vertical;
        EXPECT_EQ(segments[8], RGB(255, 255, 255)) << "vertical " << vertical;
    }
}

// The thumb rides on the meter. At the lowest and the highest volume it stands within the meter, whose ends stay in
// sight beside it, rather than covering an end and looking as if it stood past the meter.
TEST(AudioVolumeSlider, TheThumbTravelsWithinTheMeter)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Frame", WS_POPUP | WS_VISIBLE, {100, 100, 400, 400}, nullptr));
    for (const bool vertical : {false, true})
    {
        CAudioVolumeSlider slider;
        // The slider is 201 pixels long and 24 across in both directions, so the same limits can
        // be applied to either.
        const CRect place = vertical ? CRect(10, 10, 34, 211) : CRect(10, 10, 211, 34);
        ASSERT_TRUE(
            slider.Create(WS_CHILD | WS_VISIBLE | TBS_BOTH | TBS_NOTICKS | (vertical ? TBS_VERT : 0), place, frame));
        slider.SetRange(0, 255);
        CRect channel;
        slider.Send(TBM_GETCHANNELRECT, 0, &channel);
        // The meter's rectangle is derived from the channel that the control reports, with the
        // direction passed along. It is taken once, since moving the thumb does not change it.
        const CRect meter = slider.GetMeterRect(channel, vertical);
        EXPECT_TRUE(slider.GetClientRect().Contains(meter)) << "vertical " << vertical;
        for (const int position : {0, 255})
        {
            slider.SetPos(position);
            CRect thumb;
            slider.Send(TBM_GETTHUMBRECT, 0, &thumb);
            // The meter's outline is drawn on its rectangle's edges; the thumb's rectangle ends before its edges.
            const int before = vertical ? thumb.top - meter.top : thumb.left - meter.left;
            // A rectangle's right and bottom lie one past its last pixel, hence the - 1. With a
            // meter ending at 195 and a thumb whose right is 190, the last thumb pixel is 189 and
            // 6 pixels remain.
            const int after = vertical ? meter.bottom - (thumb.bottom - 1) : meter.right - (thumb.right - 1);
            EXPECT_GT(before, 1) << position << " vertical " << vertical;
            EXPECT_GT(after, 1) << position << " vertical " << vertical;
        }
    }
}

// A thread timer's callback that ends the menu now open on this thread. The menu's own message
// loop dispatches it while the code that opened the menu is still blocked. The timer repeats until
// killed, so it is killed first and fires for one menu only.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    ::EndMenu();
}

// Sets up a meeting with two participants, computer audio, a voice key, three microphones, one
// loudspeaker and a visible host window. Tests change the state through the controllers and then
// look at the windows, or at the messages that the client has posted to the test server.
class AudioWindows : public testing::Test
{
protected:
    AudioWindows()
    {
        client.MakeCurrent();
        client.JoinMeeting(kLocal, kOwner);
        Join(kOwner, L"Owen");
        Join(kLocal, L"Lena");
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
        audio.SetAudioKeyText(L"0123456789abcdefghijklmnopqrstuvwxyz");
        // Each entry pairs a device's index with its name. Menu tests rely on three inputs and on
        // their order, with "Line in" at index 2.
        audio.SetDeviceLists({{0, L"Headset"}, {1, L"Webcam"}, {2, L"Line in"}}, {{0, L"Speakers"}});
        audio.SelectInputDevice(0);
        audio.SelectOutputDevice(0);
        audio.ChangeInputVolume(100);
        // The slider tests count on this 60: the speaker slider stands at 60 in a row and at 195
        // in a column.
        audio.ChangeOutputVolume(60);
        displayInfo.SetWindowKey(kWindowKey);
        host.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480}, nullptr);
    }
    // Runs after the test body's own windows have gone and before the members are destroyed, so
    // the client and the display information still exist while the host goes down.
    ~AudioWindows() override { host.DestroyWindow(); }

    void Join(std::uint32_t id, const std::wstring& name) { client.AnnounceParticipant(id, name); }

    // As a message from the server: the windows follow once it has been handled.
    void SetTalkState(std::uint32_t id, int requesting, int talking)
    {
        // The three values are the user, whether a microphone is requested and whether it is open.
        // Both flags may be set at once.
        client.manager.GetParticipantListController()->HandleTalkStateMessage(
            CChangeTalkStateMessage(id, requesting, talking));
        PumpMessages();
    }

    // The shape of the rectangle decides the layout: 300 by 40 gives a row, 60 by 200 a column
    // with upright sliders.
    std::unique_ptr<CAudioWindow> MakeWindow(const CRect& rect)
    {
        auto window = std::make_unique<CAudioWindow>(&displayInfo);
        EXPECT_TRUE(window->CreateIn(host));
        window->MoveWindow(rect, true);
        return window;
    }

    // Takes the talk state messages posted since the last call. Tests also call it and drop the
    // result, so that messages from their setup do not count towards the click they examine.
    std::vector<CChangeTalkStateMessage> Posted() { return client.server.Take<CChangeTalkStateMessage>(); }

    CTestClient client;
    // Bound through client, so client has to be declared before it: members are initialised in the
    // order of their declaration.
    CAudioInfoController& audio = *client.manager.GetAudioInfoController();
    CDisplayInfo displayInfo;
    CWnd host;
};

TEST_F(AudioWindows, TheMicrophoneButtonFollowsTheLocalAudioState)
{
    const auto window = MakeWindow({0, 0, 300, 40});
    CControlSettingsController& settings = *client.manager.GetControlSettingsController();
    // Talking gives the close caption and a pending request the cancel caption. With neither, the
    // meeting's rule decides between asking for a microphone and opening it. The last two rows
    // differ in that rule alone.
    const struct
    {
        bool mustRequest;
        int requesting;
        int talking;
        const wchar_t* caption;
        UINT image;
    } cases[] = {
        {false, 0, 1, L"Close My Mic", IDB_AUDIO_CLOSE_MIC},
        {true, 1, 0, L"Cancel", IDB_AUDIO_CANCEL_REQUEST},
        {true, 0, 0, L"Request a Mic", IDB_AUDIO_REQUEST_MIC},
        {false, 0, 0, L"Open My Mic", IDB_AUDIO_OPEN_MIC},
    };
    for (const auto& c : cases)
    {
        // The rule is set before the talk state, so that the updates that follow can settle on the
        // row's full combination.
        settings.HandleChangeMustRequestToTalkMessage(CChangeMustRequestToTalkMessage(c.mustRequest));
        SetTalkState(kLocal, c.requesting, c.talking);
        // Past the few updates of a turn, the next waits for the turn's end.
        EXPECT_TRUE(WaitUntil([&] { return window->GetMicButton().GetText() == c.caption; })) << c.caption;
        // Read only once the caption has arrived, since before that the button may still show the
        // previous row's picture.
        EXPECT_EQ(window->GetMicButton().GetImageResource(), c.image);
    }
    EXPECT_GT(window->GetButtonTextWidth(), 0);
    // The window's content width reaches the tab's model under the key of its display, where the
    // panel can be sized from it.
    EXPECT_EQ(client.manager.GetCorvaneTabController()->GetModel().GetPanelContentWidth(kWindowKey) > 0, true);
}

// The visible tip of this thread that says the text; null while there is none.
CWindow FindShownTip(const std::wstring& text)
{
    // Walks the top-level tooltip windows, handing the last one found back as the starting point
    // until no more follow. Several may exist at once, so a hidden tip or one with another text is
    // passed over and does not end the search.
    for (HWND tip = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip;
         tip = ::FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr))
    {
        if (CWindow(tip).IsVisible() && CWindow(tip).GetText() == text)
            return tip;
    }
    // An empty window converts to false, which lets WaitUntil poll this function directly.
    return {};
}

// A disabled button gets no mouse messages, yet its tip has to say why it is disabled.
// Each update of the controls measures the button's captions and has the hosts lay out again: a crowd of a thousand
// that leaves in one turn costs a few, and the button ends as the local audio state says.
TEST_F(AudioWindows, ACrowdThatLeavesBringsTheControlsUpToDateAFewTimes)
{
    const auto window = MakeWindow({0, 0, 300, 40});
    constexpr std::uint32_t kCrowd = 1000;
    for (std::uint32_t id = 100; id < 100 + kCrowd; ++id)
        Join(id, Format(L"Guest %u", id));
    // The local microphone is opened before counting begins, so the final caption is known: the
    // crowd's leaving must not alter it.
    SetTalkState(kLocal, 0, 1);
    PumpMessages();
    // Each update sets the button's caption, so WM_SETTEXT messages stand for updates. Counting
    // starts after the joins have been pumped, which keeps their updates out of the result.
    const CMessageCount captions(window->GetMicButton(), WM_SETTEXT);
    ASSERT_TRUE(captions.IsCounting());
    // The false announces a departure. No messages are pumped between the calls, so all thousand
    // fall into one turn.
    for (std::uint32_t id = 100; id < 100 + kCrowd; ++id)
        client.AnnounceParticipant(id, Format(L"Guest %u", id), false);
    EXPECT_TRUE(WaitUntil([&] { return captions.Get() > 0; }));
    PumpMessages();
    // The first few changes of a turn may update at once, and the remainder share one more update
    // at the turn's end. Without that merging the count would grow with the crowd.
    EXPECT_LE(captions.Get(), CUpdateTurns::kPromptUpdates + 1);
    EXPECT_EQ(window->GetMicButton().GetText(), L"Close My Mic");
}

TEST_F(AudioWindows, WithoutAMicrophoneTheButtonIsDisabledAndItsTipSaysSo)
{
    audio.SelectInputDevice(kNoAudioDevice);
    const auto window = MakeWindow({0, 0, 224 * 2, LayoutMetrics::kAudioBandHeight});
    // Brings the button up to date directly, so that the checks below need not wait for a turn to
    // end.
    window->UpdateControls();
    EXPECT_FALSE(window->GetMicButton().IsEnabled());
    EXPECT_EQ(window->GetToolTipText(window->GetMicButton()), L"No microphone found");

    const CPoint middle = window->GetMicButton().ClientToScreen(window->GetMicButton().GetClientRect().CenterPoint());
    ::SetForegroundWindow(host);
    ::SetCursorPos(middle.x - 1, middle.y);
    // The cursor first rests one pixel to the left and that position is handled here. The step to
    // the middle is then a real movement even if the cursor already happened to be there.
    PumpMessages();
    ::SetCursorPos(middle.x, middle.y);
    EXPECT_TRUE(WaitUntil([] { return FindShownTip(L"No microphone found"); }));
    SaveScreenshot(host, L"audio-window-no-microphone");

    // Choosing a device enables the button and restores the shortcut as its tip without any
    // pumping in between, so the window follows this change at once.
    audio.SelectInputDevice(1);
    EXPECT_TRUE(window->GetMicButton().IsEnabled());
    EXPECT_EQ(window->GetToolTipText(window->GetMicButton()), L"Alt+M");
}

TEST_F(AudioWindows, TheMicrophoneSliderWorksOnlyWhileTheLocalUserTalks)
{
    const auto window = MakeWindow({0, 0, 300, 40});
    EXPECT_FALSE(window->GetMicSlider().IsEnabled());
    SetTalkState(kLocal, 0, 1);
    EXPECT_TRUE(window->GetMicSlider().IsEnabled());
}

TEST_F(AudioWindows, AColumnTurnsTheSlidersSoThatTheLoudestIsAtTheTop)
{
    const auto window = MakeWindow({0, 0, 60, 200});
    EXPECT_TRUE(window->GetSpeakerSlider().GetStyle() & TBS_VERT);
    // An upright trackbar has its minimum at the top, so the position is the volume mirrored: 255
    // - 60 = 195. Unmirrored, the loudest setting would lie at the bottom.
    EXPECT_EQ(window->GetSpeakerSlider().GetPos(), 255 - 60);

    // The user drags the microphone slider to 40 from the top.
    window->GetMicSlider().SetPos(40);
    // Setting a position in code does not notify the parent, so the test sends the scroll message
    // that a drag would cause. The window reads 40 from the slider named in the message and stores
    // 255 - 40 = 215.
    window->Send(WM_VSCROLL, SB_THUMBTRACK, window->GetMicSlider().Handle());
    EXPECT_EQ(audio.GetModel().GetInputVolume(), 255 - 40);

    // Turning back to a row has to recompute the positions as well as the style. The speaker
    // slider goes from 195 to 60 while the volume itself stays at 60.
    window->MoveWindow({0, 0, 300, 40}, true);
    EXPECT_FALSE(window->GetSpeakerSlider().GetStyle() & TBS_VERT);
    EXPECT_EQ(window->GetSpeakerSlider().GetPos(), 60);
    window->GetSpeakerSlider().SetPos(30);
    // In a row position and volume are the same number, so 30 is stored as 30.
    window->Send(WM_HSCROLL, SB_THUMBTRACK, window->GetSpeakerSlider().Handle());
    EXPECT_EQ(audio.GetModel().GetOutputVolume(), 30);

    // Too small to lay out: the controls stay.
    const CRect before = window->GetSpeakerSlider().GetWindowRect();
    window->MoveWindow({0, 0, 9, 200}, true);
    EXPECT_EQ(window->GetSpeakerSlider().GetWindowRect(), before);
}

TEST_F(AudioWindows, DeviceMenusListTheDevicesAndChooseByPosition)
{
    const auto window = MakeWindow({0, 0, 300, 40});
    window->BuildMicrophoneMenu();
    const CMenuHandle menu = window->GetMicrophoneMenu();
    // Three microphones and two further entries, one of which opens the setup wizard.
    ASSERT_EQ(menu.GetItemCount(), 5);
    EXPECT_EQ(menu.GetItemText(0, MF_BYPOSITION), L"Headset");
    EXPECT_TRUE(menu.IsItemChecked(ID_FIRST_DEVICE_COMMAND));
    EXPECT_EQ(menu.GetItemText(ID_MICROPHONE_SETUP_WIZARD), L"&Audio Setup Wizard...");

    // A click on the microphone icon shows the menu, which the test closes.
    ::SetTimer(nullptr, 0, 200, &CloseMenu);
    // Showing the menu blocks this call until the menu closes, so the timer has to be running
    // beforehand. Without it the test would hang here.
    window->Send(WM_COMMAND, IDC_AUDIO_MIC_DEVICE_BUTTON);
    // A device's command is the first device command plus its position, so + 2 picks the third
    // microphone. The check mark must then move with the choice.
    window->Send(WM_COMMAND, ID_FIRST_DEVICE_COMMAND + 2);
    EXPECT_EQ(audio.GetModel().GetInputDeviceIndex(), 2);
    EXPECT_TRUE(window->GetMicrophoneMenu().IsItemChecked(ID_FIRST_DEVICE_COMMAND + 2));
    EXPECT_FALSE(window->GetMicrophoneMenu().IsItemChecked(ID_FIRST_DEVICE_COMMAND));
    // The next command lies one past those given to devices. It has to be refused, so that a
    // command which belongs to no device selects nothing.
    EXPECT_FALSE(window->OnDeviceCommand(window->GetNextDeviceCommand()));

    audio.SetDeviceLists({}, {});
    window->BuildSpeakerMenu();
    const CMenuHandle empty = window->GetSpeakerMenu();
    // An empty list still yields an entry that says so in place of the devices, followed by the
    // separator and one more entry.
    ASSERT_EQ(empty.GetItemCount(), 3);
    EXPECT_EQ(empty.GetItemText(0, MF_BYPOSITION), L"No speaker found");
    EXPECT_EQ(empty.GetItemId(1), 0u) << "a separator";
}

TEST_F(AudioWindows, TheLocalTalkStateShowsANoticeThatTheNextReplaces)
{
    const auto window = MakeWindow({300, 60, 300 + 224 * 2, 60 + LayoutMetrics::kAudioBandHeight});
    SetTalkState(kLocal, 0, 1);
    ASSERT_NE(window->GetStatusBubble(), nullptr);
    // Used only until the next talk state, since the bubble it points to may be gone once another
    // notice replaces it.
    const CToolTipWindow* const first = window->GetStatusBubble();
    EXPECT_EQ(first->GetLineCount(), 1u);
    SetTalkState(kLocal, 0, 0);
    ASSERT_NE(window->GetStatusBubble(), nullptr);
    // A second notice added to the first would give two lines here. One line shows that the old
    // text went.
    EXPECT_EQ(window->GetStatusBubble()->GetLineCount(), 1u);
    SaveScreenshot(host, L"audio-window-notice");

    // Someone else's arrival is no change of the local talk state, so the notice stays as it is.
    Join(9, L"Late");
    EXPECT_EQ(window->GetStatusBubble()->GetLineCount(), 1u);
}

// A headset unplugged that was the last device of its side: the window says that there is none, in the words of its
// menus, where the user had heard, or been heard, no more without a word.
TEST_F(AudioWindows, SaysSoWhenTheLastDeviceOfASideGoes)
{
    const auto window = MakeWindow({300, 60, 300 + 224 * 2, 60 + LayoutMetrics::kAudioBandHeight});
    const struct
    {
        AudioDeviceList inputs, outputs;
        const wchar_t* notice;
    } cases[] = {
        {{{0, L"Headset"}}, {}, L"No speaker found"},
        {{}, {{0, L"Speakers"}}, L"No microphone found"},
    };
    for (const auto& each : cases)
    {
        // Gives both sides a device again before each case, so that the loss under test is a
        // change from one device to none and does not depend on the case before.
        audio.SetDeviceLists({{0, L"Headset"}}, {{0, L"Speakers"}});
        audio.SelectInputDevice(0);
        audio.SelectOutputDevice(0);
        audio.SetDeviceLists(each.inputs, each.outputs);
        // The side that kept its device finds it at index 0, while the other has nothing there.
        // ElementsAre demands exactly one line, so the side that still works must not be reported.
        audio.SelectInputDeviceByIndex(0);
        audio.SelectOutputDeviceByIndex(0);
        ASSERT_NE(window->GetStatusBubble(), nullptr) << each.notice;
        EXPECT_THAT(window->GetStatusBubble()->GetLineTexts(), ElementsAre(each.notice));
    }
    SaveScreenshot(host, L"audio-window-no-speaker");
}

// A meeting without a voice key speaks under a key of zeros: the microphone button says so, and so does the notice as
// the microphone opens.
TEST_F(AudioWindows, SaysThatTheVoiceIsNotProtectedWhenTheMeetingHasNoKey)
{
    const auto window = MakeWindow({300, 60, 300 + 224 * 2, 60 + LayoutMetrics::kAudioBandHeight});
    const std::wstring warning = L"Your voice is not protected in this meeting.";
    // The tip is searched for the warning because it also carries other text, whereas the notice
    // below is compared line by line, including the order.
    EXPECT_THAT(window->GetToolTipText(window->GetMicButton()), Not(HasSubstr(warning)));

    audio.SetAudioKeyText(L"");
    EXPECT_THAT(window->GetToolTipText(window->GetMicButton()), HasSubstr(warning));
    SetTalkState(kLocal, 0, 1);
    ASSERT_NE(window->GetStatusBubble(), nullptr);
    EXPECT_THAT(window->GetStatusBubble()->GetLineTexts(), ElementsAre(L"Your microphone is open.", warning));
    SaveScreenshot(host, L"audio-window-unprotected");

    audio.SetAudioKeyText(L"0123456789abcdefghijklmnopqrstuvwxyz");
    EXPECT_THAT(window->GetToolTipText(window->GetMicButton()), Not(HasSubstr(warning)));
}

TEST_F(AudioWindows, ANoticeAtTheLeftEdgeOfTheScreenStaysWholeOnIt)
{
    // The notice ends at the microphone button, which here is a few pixels from the screen's left edge.
    const auto window = MakeWindow({0, 60, 224 * 2, 60 + LayoutMetrics::kAudioBandHeight});
    SetTalkState(kLocal, 0, 1);
    ASSERT_NE(window->GetStatusBubble(), nullptr);
    const CRect tip = window->GetStatusBubble()->GetWindowRect();
    const CRect button = window->GetMicButton().GetWindowRect();
    // The notice would end at the button, so it needs moving only if it is wider than the space to
    // the left. With a button at 10 and a tip 250 wide it would start at -240. Without this
    // condition the test could pass with nothing to correct.
    ASSERT_LT(button.left, tip.Width()) << "the notice would start off the screen";
    // The initialiser fills the structure's size field, without which GetMonitorInfoW fails.
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(host, MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_TRUE(CRect(monitor.rcWork).Contains(tip)) << tip.left << "," << tip.top;
    EXPECT_EQ(tip.left, monitor.rcWork.left);
}

TEST_F(AudioWindows, WithATelephoneBridgeTheWindowStaysEmpty)
{
    // The mode is set before the window is made: on creation the window then leaves out its
    // controls, and later talk states bring up no notice either.
    audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge);
    const auto window = MakeWindow({0, 0, 300, 40});
    EXPECT_FALSE(window->GetMicButton().IsWindow());
    SetTalkState(kLocal, 0, 1);
    EXPECT_EQ(window->GetStatusBubble(), nullptr);
}

TEST_F(AudioWindows, TheTabButtonShowsTheMicrophoneAndTogglesThePanelOfItsOwnDisplay)
{
    CCorvaneTabController& tabs = *client.manager.GetCorvaneTabController();
    // The tab state for this key is set up before the button exists, and the panel queries below
    // read that state.
    tabs.HandleInitializeTab(kWindowKey);
    CAudioButton button(displayInfo);
    ASSERT_TRUE(button.Create({}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {0, 0, 20, 20}, host, 2202));
    EXPECT_EQ(button.GetImageResource(), static_cast<UINT>(IDB_AUDIO_MIC_DEVICE));
    SetTalkState(kLocal, 0, 1);
    EXPECT_EQ(button.GetImageResource(), static_cast<UINT>(IDB_AUDIO_MIC_TALKING));
    SetTalkState(kOwner, 0, 1);
    EXPECT_EQ(button.GetImageResource(), static_cast<UINT>(IDB_AUDIO_MIC_TALKING));

    // The request carries the other display's key, so this display's panel has to stay closed.
    tabs.ActivateAudioButton(kWindowKey + 1);
    EXPECT_FALSE(tabs.GetModel().IsPanelShown(kWindowKey)) << "another display's request";
    Click(button);
    EXPECT_TRUE(tabs.GetModel().IsPanelShown(kWindowKey));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_TRUE(audio.GetModel().IsAudioWindowVisible());
    // The controller's call does the same as the click: with the panel open, it closes it and
    // releases the button.
    tabs.ActivateAudioButton(kWindowKey);
    EXPECT_FALSE(tabs.GetModel().IsPanelShown(kWindowKey));
    EXPECT_FALSE(button.IsPressed());
    button.DestroyWindow();
}

// A meeting tells each talk spurt of the local user, and a burst of them, each handled in a turn of its own, paints the
// tab's button a few times a turn, not at each; it ends with the picture of the last.
TEST_F(AudioWindows, TheTabButtonPaintsABurstOfTalkSpurtsAFewTimesATurn)
{
    CAudioButton button(displayInfo);
    ASSERT_TRUE(button.Create({}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {0, 0, 20, 20}, host, 2202));
    // Lets the button's first paint pass, so that only paints caused by the burst are counted.
    PumpMessages();
    const CMessageCount paints(button, WM_PAINT, CMessageCount::Road::Queued);
    ASSERT_TRUE(paints.IsCounting());
    constexpr int kSpurts = 1000;
    // Even steps close the microphone and odd ones open it. The last index is 999, so the burst
    // ends with an open microphone; an odd number of spurts would end closed and the wait below
    // would run out.
    for (int index = 0; index < kSpurts; ++index)
        SetTalkState(kLocal, 0, index % 2);
    ASSERT_TRUE(WaitUntil([&] { return button.GetImageResource() == IDB_AUDIO_MIC_TALKING; }));
    PumpMessages();
    // A few a turn of a quarter of a second: past this bound only if the burst took longer than 20 s.
    std::printf("%d talk spurts, %d paints of the button\n", kSpurts, paints.Get());
    // The bound is 250 paints. Twenty seconds hold 80 turns of a quarter of a second, which allows
    // about three paints a turn. The lower bound that follows shows that the counter sees paints
    // at all.
    EXPECT_LE(paints.Get(), kSpurts / 4);
    EXPECT_GE(paints.Get(), 1);
    button.DestroyWindow();
}

TEST_F(AudioWindows, WithATelephoneBridgeTheTabButtonKeepsTheHandset)
{
    audio.SetAudioEnabledOnServer(true, AudioMode::GenericPhone);
    CAudioButton button(displayInfo);
    ASSERT_TRUE(button.Create({}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {0, 0, 20, 20}, host, 2202));
    EXPECT_EQ(button.GetImageResource(), static_cast<UINT>(IDB_AUDIO_PHONE));
    SetTalkState(kLocal, 0, 1);
    EXPECT_EQ(button.GetImageResource(), static_cast<UINT>(IDB_AUDIO_PHONE));
    button.DestroyWindow();
}

TEST_F(AudioWindows, ThePoolGivesBackTheLastButtonReturned)
{
    CAudioIconButtonPool pool;
    CAudioIconButton* const first = pool.TakeButton(host);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsVisible());
    CAudioIconButton* const second = pool.TakeButton(host);
    pool.ReturnButton(first, true);
    pool.ReturnButton(second, true);
    EXPECT_FALSE(second->IsVisible());

    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, host));
    // The pool hands out the button returned last, here second, and gives it a new parent: it was
    // taken for host and now has to sit in other.
    EXPECT_EQ(pool.TakeButton(other), second);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(::GetParent(second->Handle()), other.Handle());
    // Done before other is destroyed, since second is now its child and destroying a parent window
    // destroys its children too.
    pool.DeleteAll();
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    other.DestroyWindow();
}

// A click grants the microphone to one who waits and closes it for one who talks; both, in that order, for one who
// does both.
TEST_F(AudioWindows, AMicrophoneButtonGrantsAndCloses)
{
    CAudioIconButtonPool pool;
    CAudioIconButton& button = *pool.TakeButton(host);
    button.MoveWindow({0, 0, 18, 18}, true);
    button.SetIconData(kOwner);
    SetTalkState(kOwner, 1, 1);
    // Drops anything posted during setup, so that the two messages below stem from the click.
    Posted();
    Click(button);
    const std::vector<CChangeTalkStateMessage> posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    // The grant has to come first: in the opposite order the microphone would be open again after
    // the click.
    EXPECT_EQ(posted[0].talking, 1);
    EXPECT_EQ(posted[1].talking, 0);
    EXPECT_EQ(posted[1].userId, kOwner);

    // A participant who is neither, or no longer there, gets nothing.
    button.SetIconData(77);
    Click(button);
    EXPECT_TRUE(Posted().empty());
}

// At the limit the one who grants chooses a microphone to close; the grant and the close go in one message.
TEST_F(AudioWindows, WithNineOpenMicrophonesAGrantClosesTheChosenOne)
{
    // Ids 10 to 18, nine talkers, which is the limit. The tenth participant then asks for a
    // microphone.
    for (std::uint32_t id = 10; id < 19; ++id)
    {
        Join(id, L"Talker");
        SetTalkState(id, 0, 1);
    }
    Join(30, L"Waiting");
    SetTalkState(30, 1, 0);
    Posted();
    CAudioIconButtonPool pool;
    CAudioIconButton& button = *pool.TakeButton(host);
    button.SetIconData(30);
    {
        // The script has to be in place before the click, which does not return until the dialog
        // closes. Its own block ends it before the next one starts, so the cancelling answer
        // cannot meet the second dialog.
        CModalScript script;
        script.When(L"Close a microphone", [](CWindow dialog) { ClickControl(dialog, IDCANCEL); });
        button.OnIconClicked();
    }
    EXPECT_TRUE(Posted().empty()) << "no choice, no grant";
    {
        CModalScript script;
        script.When(L"Close a microphone", [](CWindow dialog) {
            // Item 1 is the second talker, counted from zero, which is why the message must name
            // 11 as the one replaced. The talkers share one name, so the id alone tells them
            // apart.
            ChooseItem(FindControl(dialog, IDC_STOP_TALKING_LIST), 1);
            ClickControl(dialog, IDOK);
        });
        button.OnIconClicked();
    }
    const std::vector<CChangeTalkStateMessage> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].userId, 30u);
    EXPECT_EQ(posted[0].talking, 1);
    EXPECT_EQ(posted[0].replacedUserId, 11u);
    // The posted grant has changed nothing on the client: 30 still waits and nine still talk.
    // Closing 10 leaves eight, so no dialog may appear; no script is there to answer one.
    SetTalkState(10, 0, 0);
    button.OnIconClicked();
    EXPECT_EQ(Posted().size(), 1u) << "below the limit the grant goes at once";
}

TEST_F(AudioWindows, TheOwnerGetsMicrophoneButtonsOnTheRowsOfTalkers)
{
    // Joins again as the owner, so that kLocal's row becomes that of another participant whose
    // microphone the local user may control.
    client.JoinMeeting(kOwner, kOwner);
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 300, 400}, host));
    SetTalkState(kLocal, 1, 0);
    PumpMessages();
    CAudioIconButton* const button = list.FindMicrophoneButton(kLocal);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());
    // The owner neither asks nor talks, so that row has no button.
    EXPECT_EQ(list.FindMicrophoneButton(kOwner), nullptr);
    SetTalkState(kLocal, 0, 0);
    PumpMessages();
    // The button is hidden and not destroyed when its row no longer needs it, so the pointer taken
    // earlier can still be used.
    EXPECT_FALSE(button->IsVisible());
}

// On the telephone bridge every row has a dial button, the microphone none; one who leaves gives it back to the pool.
TEST_F(AudioWindows, OnTheTelephoneBridgeEveryRowHasADialButton)
{
    audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge);
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 300, 400}, host));
    PumpMessages();
    // Kept so that the button can be recognised later, when another row receives it.
    CCiscoAudioIconButton* const owners = list.FindBridgeButton(kOwner);
    ASSERT_NE(owners, nullptr);
    ASSERT_NE(list.FindBridgeButton(kLocal), nullptr);
    EXPECT_TRUE(owners->IsVisible());
    EXPECT_EQ(owners->GetIconData(), kOwner);
    EXPECT_EQ(owners->GetImageResource(), static_cast<UINT>(IDB_AUDIO_PHONE));
    // A request would bring up a microphone button in computer mode. Here the row must keep its
    // dial button alone.
    SetTalkState(kLocal, 1, 0);
    PumpMessages();
    EXPECT_EQ(list.FindMicrophoneButton(kLocal), nullptr);
    SaveScreenshot(list, L"participants-bridge-buttons");

    CParticipantMessage leaving;
    leaving.userId = kOwner;
    leaving.present = false;
    client.manager.GetParticipantListController()->HandleParticipantMessage(leaving);
    PumpMessages();
    EXPECT_EQ(list.FindBridgeButton(kOwner), nullptr);
    EXPECT_FALSE(owners->IsVisible());
    Join(40, L"Newcomer");
    PumpMessages();
    EXPECT_EQ(list.FindBridgeButton(40), owners) << "the button given back is used again";
    // The reused button must carry the newcomer's id. With the old one left in place, a click
    // would concern the participant who has gone.
    EXPECT_EQ(owners->GetIconData(), 40u);
    EXPECT_TRUE(owners->IsVisible());
    list.DestroyWindow();
}

// A list that is replaced as a whole sends no removal notice; the next notice takes the leavers' buttons back.
TEST_F(AudioWindows, ThoseGoneWithoutANoticeLoseTheirDialButtonsAtTheNextNotice)
{
    audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge);
    CParticipantListWnd list(nullptr);
    ASSERT_TRUE(list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 300, 400}, host));
    PumpMessages();
    ASSERT_NE(list.FindBridgeButton(kOwner), nullptr);
    ASSERT_NE(list.FindBridgeButton(kLocal), nullptr);

    client.manager.GetParticipantListController()->ResetList();
    // Any later notice will do; this arrival is the one that makes the list compare its buttons
    // with those still present.
    Join(40, L"Newcomer");
    PumpMessages();
    EXPECT_EQ(list.FindBridgeButton(kOwner), nullptr);
    EXPECT_EQ(list.FindBridgeButton(kLocal), nullptr);
    EXPECT_NE(list.FindBridgeButton(40), nullptr);
    list.DestroyWindow();
}

TEST_F(AudioWindows, ThePopupKeepsAMoveThatOthersMakeAndHidesOnCloseThroughTheWindowPositionModel)
{
    CWindowPositionController& positions = *client.manager.GetWindowPositionController();
    CAudioPopup popup(displayInfo);
    ASSERT_TRUE(popup.Create(host, {0, 0, 100, 20}, false));
    using namespace LayoutMetrics;
    // The popup is created at 100 by 20, too small for its contents, and has to grow by itself to
    // hold the caption, a wide and a narrow item and three margins.
    EXPECT_GE(popup.GetWindowRect().Width(),
              popup.GetAudioWindow().GetButtonTextWidth() + kAudioWideItem + 3 * kAudioMargin + kAudioNarrowItem);
    EXPECT_GE(popup.GetClientRect().Height(), kAudioBandHeight.Pixels()) << "the row is not clipped";
    const CRect place(CPoint(120, 90), popup.GetWindowRect().Size());
    // The popup is moved and shown through the controller and not directly, which shows that it
    // follows the stored position and visibility.
    positions.HandleSetWindowPos(WindowKind::AudioPopup, place, false);
    positions.HandleSetWindowVisible(WindowKind::AudioPopup, true);
    EXPECT_TRUE(popup.IsVisible());
    ASSERT_TRUE(WaitForTheWindowManager(popup, place));
    EXPECT_EQ(popup.GetText(), L"Audio Settings");
    SaveScreenshot(popup, L"audio-popup");
    ExpectKeepsAMoveThatOthersMake(popup,
                                   [&] { return positions.GetModel().GetStoredWindowRect(WindowKind::AudioPopup); });

    // Closing hides the popup and records that in the model, but keeps the window and its last
    // rectangle, so it can be shown again in the same place.
    popup.Send(WM_CLOSE);
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_FALSE(positions.GetModel().IsStoredWindowVisible(WindowKind::AudioPopup));
    EXPECT_EQ(positions.GetModel().GetStoredWindowRect(WindowKind::AudioPopup), popup.GetWindowRect());
    popup.DestroyWindow();
}

} // namespace
} // namespace CorvaneClient
