#pragma once
// Sizes that are written for a 96-dpi screen and read as pixels of the real one.
//
// The sizes that several windows or models share are below. A window declares its own beside its code:
//     constexpr ScaledMetric kMargin{15};
//     rect.left += kMargin;

struct ScreenDpi
{
    int x;
    int y;
};

inline constexpr int kDesignDpi = 96;

// Asks the system now; kDesignDpi when it does not answer.
ScreenDpi GetScreenDpi();
int GetScreenDpiX();

// Fixes the resolution of all metrics. Start-up calls it before any window or thread exists, and a later change of
// the display leaves the metrics alone. Without the call, the first use of a metric fixes the screen's resolution.
void InitLayoutMetrics(ScreenDpi dpi = GetScreenDpi());

// By the horizontal resolution, truncated, and never smaller than the given size.
int ScaleToScreenDpi(int size);

// By the vertical resolution, truncated; shrinks on a screen of less than 96 dpi.
int ScaleToScreenDpiY(int size);

// A constant that converts to pixels. Use Pixels() where a template would not convert, as in std::max and Format.
template <int (*Scale)(int)>
class BasicScaledMetric
{
public:
    constexpr explicit BasicScaledMetric(int designSize) : m_designSize(designSize) {}

    int Pixels() const { return Scale(m_designSize); }
    operator int() const { return Pixels(); }

private:
    int m_designSize;
};

using ScaledMetric = BasicScaledMetric<ScaleToScreenDpi>;
using VerticalMetric = BasicScaledMetric<ScaleToScreenDpiY>;

// A metric made of others. The operands are scaled one by one, so that the parts add up to the whole exactly.
class DerivedMetric
{
public:
    constexpr explicit DerivedMetric(int (*formula)()) : m_formula(formula) {}

    int Pixels() const { return m_formula(); }
    operator int() const { return Pixels(); }

private:
    int (*m_formula)();
};

namespace LayoutMetrics
{

inline constexpr ScaledMetric kToolTipMaxWidth{500};

// The audio controls, alike in the audio window, its pop-up, the tab's panel and the toolbar.
inline constexpr ScaledMetric kAudioBarHeight{30};
inline constexpr ScaledMetric kAudioWideItem{106};
inline constexpr ScaledMetric kAudioNarrowItem{39};
inline constexpr ScaledMetric kAudioMargin{5};
inline constexpr DerivedMetric kAudioBandHeight{[] { return kAudioBarHeight + 2 * kAudioMargin; }};
inline constexpr DerivedMetric kAudioControlsWidth{[] { return kAudioWideItem + kAudioNarrowItem + 3 * kAudioMargin; }};
inline constexpr ScaledMetric kAudioPopupDefaultWidth{224};
inline constexpr ScaledMetric kAudioPopupDefaultHeight{67};

// The tab.
inline constexpr ScaledMetric kTabDefaultDistance{150};
inline constexpr ScaledMetric kTabThickness{24};
inline constexpr ScaledMetric kTabMinEdgeDistance{5};
inline constexpr ScaledMetric kTabButtonSize{20};
inline constexpr ScaledMetric kTabButtonHeight{20};
inline constexpr ScaledMetric kTabMenuTextPadding{12};
inline constexpr ScaledMetric kTabGap{2};
inline constexpr ScaledMetric kTabGripLength{8};
inline constexpr ScaledMetric kTabIconSize{16};
inline constexpr ScaledMetric kTabBalloonOffsetX{10};
inline constexpr ScaledMetric kTabBalloonOffsetY{3};
inline constexpr ScaledMetric kStatusToolTipSize{50};

// The toolbar.
inline constexpr ScaledMetric kToolbarButtonSize{32};
inline constexpr ScaledMetric kToolbarPadding{12};
inline constexpr DerivedMetric kToolbarHeight{[] { return kToolbarPadding + kToolbarButtonSize; }};
inline constexpr ScaledMetric kToolbarGap{2};
inline constexpr DerivedMetric kToolbarGroupGap{[] { return 3 * kToolbarGap; }};
inline constexpr ScaledMetric kToolbarAudioInset{2};

// The participant list and its pop-up.
inline constexpr ScaledMetric kParticipantColumnWidth{280};
inline constexpr ScaledMetric kParticipantPopupMinWidth{280};
inline constexpr ScaledMetric kParticipantPopupMinHeight{200};
inline constexpr ScaledMetric kParticipantPopupChatMinHeight{300};

// The conference window.
inline constexpr ScaledMetric kMeetingPanelWidth{585};
inline constexpr DerivedMetric kMeetingPanelExtraWidth{[] { return kMeetingPanelWidth - kParticipantColumnWidth; }};
inline constexpr ScaledMetric kDesktopThumbnailWidth{120};
inline constexpr ScaledMetric kDesktopThumbnailHeight{100};
inline constexpr DerivedMetric kCollapsedThumbnailWidth{[] { return kDesktopThumbnailWidth / 4; }};
inline constexpr DerivedMetric kCollapsedThumbnailHeight{[] { return kDesktopThumbnailHeight / 4; }};

// The video window.
inline constexpr ScaledMetric kVideoWindowMinWidth{231};
inline constexpr ScaledMetric kVideoWindowMinHeight{161};
inline constexpr ScaledMetric kVideoPanelInsideMinWidth{192}; // a smaller window has no room for the controls panel
inline constexpr ScaledMetric kVideoPanelInsideMinHeight{161};
inline constexpr ScaledMetric kVideoPanelIconSize{16};
inline constexpr ScaledMetric kVideoPanelButtonSize{24};
inline constexpr ScaledMetric kVideoPanelButtonGap{4};
inline constexpr ScaledMetric kVideoPanelButtonSpacing{3};
inline constexpr ScaledMetric kVideoPanelMargin{2};
inline constexpr ScaledMetric kVideoTileMinHeight{80};
inline constexpr ScaledMetric kVideoTileNameHeight{15};
inline constexpr ScaledMetric kVideoStripTileHeight{156};
inline constexpr ScaledMetric kVideoStripSpacing{3};
inline constexpr ScaledMetric kVideoFrameMargin{4}; // around the filmstrip
inline constexpr ScaledMetric kVideoGridTileHeight{288};
inline constexpr ScaledMetric kVideoGridSpacing{6};
inline constexpr ScaledMetric kVideoExpandedMargin{7}; // around the grid
inline constexpr ScaledMetric kVideoThumbWidth{60};
inline constexpr ScaledMetric kVideoThumbSpacing{5};
inline constexpr ScaledMetric kVideoThumbSideGap{10};
inline constexpr ScaledMetric kVideoThumbBandHeight{49}; // also the height of one thumbnail
inline constexpr ScaledMetric kVideoThumbBandCaption{21};
inline constexpr ScaledMetric kVideoThumbBandGap{2};

// Presenting.
inline constexpr ScaledMetric kPresenterSnapDistance{25};
inline constexpr ScaledMetric kPresenterMinFrameSize{300};
inline constexpr ScaledMetric kPointerSize{48}; // side of a remote pointer's square
inline constexpr ScaledMetric kSampleDefaultPenWidth{3};

} // namespace LayoutMetrics
