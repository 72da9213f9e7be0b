// The shape of a notice: its content, and a centred OK button below.
#pragma once

#include "controls/Layout.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

inline constexpr ScaledMetric kNoticeMargin{12};

// Also translates the button, and fits the dialog around it all.
void LayOutNotice(CWindow dialog, CLayout& content);

} // namespace CorvaneClient
