// What the files of the conference window share: the sizes of its layout, given for 96 dpi.
#pragma once

#include "registrations/LayoutMetrics.h"

#include <string>

namespace CorvaneClient
{

namespace ConferenceMetrics
{
inline constexpr ScaledMetric kMargin{15};
inline constexpr ScaledMetric kTopBand{44};
inline constexpr VerticalMetric kPanelHeight{235};
inline constexpr VerticalMetric kPanelHeightWithChatOrAudio{360};
inline constexpr ScaledMetric kParticipantsWidth{250};
// Of the chat beside the participants, or of the meeting's name and hint without it, where the panel must narrow.
inline constexpr ScaledMetric kLeastColumnWidth{160};
inline constexpr VerticalMetric kTextHeight{16};
inline constexpr VerticalMetric kLargeTextHeight{21};
inline constexpr ScaledMetric kButtonHeight{24};
inline constexpr ScaledMetric kBottomRowGap{10};
inline constexpr ScaledMetric kInvitationButtonPadding{32};
inline constexpr ScaledMetric kThumbnailGap{10};
inline constexpr ScaledMetric kThumbnailColumnExtra{15};
inline constexpr ScaledMetric kCollapseTop{15};
inline constexpr ScaledMetric kCollapseTopMeetingRoom{31};
inline constexpr ScaledMetric kFullScreenInset{2};
inline constexpr ScaledMetric kTabMargin{5};
inline constexpr ScaledMetric kLogoWidth{105};
inline constexpr ScaledMetric kLogoHeight{204};
inline constexpr ScaledMetric kLargeLogoWidth{156};
inline constexpr ScaledMetric kLargeLogoHeight{300};
inline constexpr ScaledMetric kParticipantsCaptionInset{2};
inline constexpr ScaledMetric kParticipantsListTop{30};
inline constexpr ScaledMetric kListBottomReserve{40};
inline constexpr DerivedMetric kListBottomReserveWithChat{
    [] { return VerticalMetric(10) + ScaledMetric(5) + VerticalMetric(38); }};
inline constexpr ScaledMetric kSeparatorAbove{5};
inline constexpr ScaledMetric kSeparatorBelow{5};
inline constexpr ScaledMetric kSeparatorBelowWithChat{3};
inline constexpr ScaledMetric kNameWrapGap{10};
inline constexpr ScaledMetric kNameWrapIndent{30};
inline constexpr ScaledMetric kNameWrapHeight{30};
inline constexpr ScaledMetric kPresenterLostGap{10};
inline constexpr ScaledMetric kShareButtonBelowName{20};
inline constexpr DerivedMetric kHintBelowShareButton{[] { return ScaledMetric(32) + ScaledMetric(25); }};
inline constexpr ScaledMetric kWaitingBoxWidth{480};
inline constexpr ScaledMetric kWaitingBoxHeight{125};
inline constexpr ScaledMetric kWaitingBoxFrame{2};
inline constexpr ScaledMetric kSecureTextBelowTab{5};
inline constexpr ScaledMetric kMeetingRoomLostTextTop{40};
} // namespace ConferenceMetrics

// "What's in Quelm Corvane?", translated.
std::wstring GetHelpLinkText();

// Retitles the pages of the Options sheet that a conference window has open, if any.
void RetitleOpenOptionsSheet();

} // namespace CorvaneClient
