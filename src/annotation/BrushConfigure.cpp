#include "annotation/BrushConfigure.h"

#include "annotation/AttributeValues.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/XmlWriter.h"
#include "graphics/Brush.h"
#include "graphics/Image.h"

namespace
{
constexpr CSize kSizeWithoutPicture(32, 32);

// A page must not be able to push the counter to where it overflows.
constexpr int kHighestCountedId = 1 << 30;

int g_lastBrushId = 1;

void WriteGradientAxis(IQuelmXMLWriter& writer, int mode)
{
    const auto write = [&](const char* name, bool farSide) { writer.WriteAttribute(name, farSide ? "100%" : "0%"); };
    write("x1", mode == Gdiplus::LinearGradientModeBackwardDiagonal);
    write("y1", false);
    write("x2", mode == Gdiplus::LinearGradientModeHorizontal || mode == Gdiplus::LinearGradientModeForwardDiagonal);
    write("y2", mode != Gdiplus::LinearGradientModeHorizontal);
}

void WriteStop(IQuelmXMLWriter& writer, const char* offset, Gdiplus::Color color)
{
    writer.StartElement("stop");
    writer.WriteAttribute("offset", offset);
    writer.WriteAttribute("style", FormatNarrow("stop-color:rgb(%i,%i,%i);stop-opacity:%f", color.GetR(), color.GetG(),
                                                color.GetB(), FractionFromOpacity(color.GetA())));
    writer.EndElement("stop");
}

// "C:\", and no second colon that would name a stream.
bool HasDriveForm(std::wstring_view path)
{
    return path.size() > 2 && std::iswalpha(path[0]) && path.rfind(L':') == 1 && (path[2] == L'\\' || path[2] == L'/');
}
} // namespace

bool IsLocalFilePath(const std::wstring& path)
{
    // The full form of a reserved name such as C:\COM1 is \\.\COM1.
    wchar_t fullPath[MAX_PATH] = {};
    if (!HasDriveForm(path) || GetFullPathNameW(path.c_str(), MAX_PATH, fullPath, nullptr) >= MAX_PATH ||
        !HasDriveForm(fullPath))
        return false;
    const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
    return GetDriveTypeW(root) != DRIVE_REMOTE;
}

void QDBrushConfigure::AssignNewId()
{
    id = ++g_lastBrushId;
}

void QDBrushConfigure::AdoptId(int brushId)
{
    id = brushId;
    if (brushId <= kHighestCountedId)
        g_lastBrushId = std::max(g_lastBrushId, brushId);
}

std::string QDBrushConfigure::GetDefinitionId() const
{
    return std::to_string(id);
}

void QDBrushConfigure::SetPicturePath(const std::wstring& path)
{
    m_picturePath = NormalizePath(path);
    m_picture.reset();
    if (!m_picturePath.empty() && !IsLocalFilePath(m_picturePath))
        LogWarning(L"The picture of a fill is not on a local drive and will not be opened");
}

const QDImage* QDBrushConfigure::GetPicture() const
{
    if (!m_picture && IsLocalFilePath(m_picturePath))
        m_picture = std::make_shared<QDImage>(m_picturePath);
    return m_picture && m_picture->IsValid() ? m_picture.get() : nullptr;
}

std::unique_ptr<QDBrush> QDBrushConfigure::CreateBrush(int alpha) const
{
    auto brush = CreateBrushOfKind(alpha);
    if (!brush || brush->GetGdiBrush()->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    brush->SetId(id);
    return brush;
}

std::unique_ptr<QDBrush> QDBrushConfigure::CreateBrushOfKind(int alpha) const
{
    using namespace Gdiplus;
    const auto isBetween = [](int value, int first, int last) { return first <= value && value <= last; };

    if (kind == FillKind::Solid || kind == FillKind::None)
        return std::make_unique<QDSolidBrush>(WithAlpha(kind == FillKind::Solid ? solidColor : kOpaqueWhite, alpha));
    if (kind == FillKind::Texture && isBetween(wrapMode, WrapModeTile, WrapModeClamp) && GetPicture())
    {
        const QDImage& picture = *GetPicture();
        return std::make_unique<QDTextureBrush>(picture, static_cast<WrapMode>(wrapMode),
                                                MakeRectF(0, 0, picture.GetWidth(), picture.GetHeight()));
    }
    if (kind == FillKind::LinearGradient &&
        isBetween(gradient.mode, LinearGradientModeHorizontal, LinearGradientModeBackwardDiagonal))
    {
        return std::make_unique<QDLinearGradientBrush>(gradient.rect, WithAlpha(gradient.firstColor, alpha),
                                                       WithAlpha(gradient.secondColor, alpha),
                                                       static_cast<LinearGradientMode>(gradient.mode));
    }
    if (kind == FillKind::Hatch && isBetween(hatch.style, HatchStyleHorizontal, HatchStyleTotal - 1))
    {
        return std::make_unique<QDHatchBrush>(static_cast<HatchStyle>(hatch.style), WithAlpha(hatch.foreColor, alpha),
                                              WithAlpha(hatch.backColor, alpha));
    }
    return nullptr;
}

bool QDBrushConfigure::Equals(const QDBrushConfigure& other) const
{
    if (kind != other.kind || id != other.id || opacity != other.opacity)
        return false;
    switch (kind)
    {
    case FillKind::Solid:
        return solidColor == other.solidColor;
    case FillKind::Texture:
        return CFilePath(m_picturePath).IsSamePath(other.m_picturePath);
    case FillKind::LinearGradient:
        return gradient.firstColor == other.gradient.firstColor && gradient.secondColor == other.gradient.secondColor &&
               gradient.mode == other.gradient.mode && gradient.colorCount == other.gradient.colorCount;
    case FillKind::Hatch:
        return hatch.foreColor == other.hatch.foreColor && hatch.backColor == other.hatch.backColor &&
               hatch.style == other.hatch.style;
    default:
        return true;
    }
}

bool QDBrushConfigure::CompareWithSameId(const QDBrushConfigure& other, bool& equal) const
{
    if (id != other.id)
        return false;
    equal = Equals(other);
    return true;
}

HRESULT QDBrushConfigure::WriteDefinition(IQuelmXMLWriter& writer) const
{
    if (!IsPattern())
        return S_OK;
    writer.StartElement("defs");
    writer.WriteAttribute("class", "st_brush");
    if (kind == FillKind::LinearGradient)
        WriteGradient(writer);
    else if (kind == FillKind::Hatch)
        WriteHatch(writer);
    else
        WriteTexture(writer);
    return writer.EndElement("defs");
}

void QDBrushConfigure::WriteGradient(IQuelmXMLWriter& writer) const
{
    writer.StartElement("linearGradient");
    writer.WriteAttribute("id", GetDefinitionId());
    WriteGradientAxis(writer, gradient.mode);
    writer.WriteIntAttribute("st_lgmode", gradient.mode);
    writer.WriteIntAttribute("st_lgcolors", gradient.colorCount);
    WriteStop(writer, "0%", gradient.firstColor);
    WriteStop(writer, "100%", gradient.secondColor);
    writer.EndElement("linearGradient");
}

void QDBrushConfigure::StartPattern(IQuelmXMLWriter& writer, const char* patternClass, CSize size) const
{
    writer.StartElement("pattern");
    writer.WriteAttribute("class", patternClass);
    writer.WriteAttribute("id", GetDefinitionId());
    writer.WriteAttribute("patternUnits", "userSpaceOnUse");
    writer.WriteIntAttribute("x", 0);
    writer.WriteIntAttribute("y", 0);
    writer.WriteIntAttribute("width", size.cx);
    writer.WriteIntAttribute("height", size.cy);
}

void QDBrushConfigure::WriteHatch(IQuelmXMLWriter& writer) const
{
    StartPattern(writer, "st_pattern", {hatch.width, hatch.height});
    writer.WriteColorAttribute("st_hbfgcolor", ColorRefFromArgb(hatch.foreColor));
    writer.WriteColorAttribute("st_hbbkcolor", ColorRefFromArgb(hatch.backColor));
    writer.WriteIntAttribute("st_hbstyle", hatch.style);
    writer.EndElement("pattern");
}

void QDBrushConfigure::WriteTexture(IQuelmXMLWriter& writer) const
{
    const QDImage* picture = GetPicture();
    const CSize size = picture ? CSize(picture->GetWidth(), picture->GetHeight()) : kSizeWithoutPicture;
    StartPattern(writer, "st_texture", size);
    writer.WriteIntAttribute("st_tbmode", wrapMode);

    writer.StartElement("image");
    writer.WriteAttribute("xmlns:xlink", kXLinkNamespace);
    writer.WriteAttribute("transform", "rotate(0.00,0.00,0.00)");
    WriteRectAttributes(writer, MakeRectF(0, 0, size.cx, size.cy));
    writer.WriteAttributeW("xlink:href", m_picturePath);
    writer.EndElement("image");
    writer.EndElement("pattern");
}
