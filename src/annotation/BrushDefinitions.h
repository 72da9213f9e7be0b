// The pattern brushes that the pages read so far have defined. The table lasts as long as the process, and a later
// definition replaces an earlier one of the same id.
#pragma once

#include "annotation/BrushConfigure.h"

class TiXmlElement;

// Reads a "defs" element, and drops the definitions that are incomplete. E_FAIL when its class is not that of brushes.
HRESULT ReadBrushDefinitions(const TiXmlElement& element);
bool FindBrushDefinition(const std::string& key, QDBrushConfigure& brush);

// The key in "fill:url(#key)"; empty for any other style.
std::string ExtractFillUrlId(std::string_view style);
// The colour in "stop-color:rgb(r,g,b);stop-opacity:fraction".
ARGB ParseStopStyle(const std::string& style);
