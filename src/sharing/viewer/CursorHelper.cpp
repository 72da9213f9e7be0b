#include "sharing/viewer/CursorHelper.h"

#include "foundation/Log.h"
#include "framework/Gdi.h"

#include <algorithm>
#include <array>

namespace CorvaneClient
{

namespace
{

constexpr std::uint32_t kOutlineColour = RGB(255, 0, 0);
constexpr int kFullAlpha = 255;

bool IsOpaque(const CCursorDataMessage& shape, int x, int y)
{
    return shape.mask[static_cast<size_t>(y) * shape.width + x] == kOpaqueCursorPixel;
}

// Pixels gathered into one output pixel of a pass.
class CPixelSum
{
public:
    void Add(std::uint32_t colour, int alpha, bool countsForColour)
    {
        ++m_count;
        m_alpha += alpha;
        if (!countsForColour)
            return;
        ++m_coloured;
        m_red += GetRValue(colour);
        m_green += GetGValue(colour);
        m_blue += GetBValue(colour);
    }

    bool IsEmpty() const { return m_count == 0; }

    // Black and clear when nothing counted for the colour.
    CursorPixel Take()
    {
        CursorPixel pixel;
        if (m_coloured > 0)
            pixel.colour = RGB(m_red / m_coloured, m_green / m_coloured, m_blue / m_coloured);
        pixel.alpha = static_cast<std::uint8_t>(m_coloured > 0 ? m_alpha / m_count : 0);
        *this = {};
        return pixel;
    }

private:
    int m_count = 0;
    int m_coloured = 0;
    int m_alpha = 0;
    unsigned m_red = 0;
    unsigned m_green = 0;
    unsigned m_blue = 0;
};

// One pass along a line of `length` pixels to about `target` of them: each pixel adds `target`, and an output pixel
// is due whenever that reaches `length`. What is left at the end makes one more.
template <class Read, class Write>
void ShrinkLine(int length, int target, Read read, Write write)
{
    CPixelSum sum;
    int accumulator = 0;
    for (int index = 0; index < length; ++index)
    {
        read(index, sum);
        accumulator += target;
        if (accumulator >= length)
        {
            write(sum.Take());
            accumulator -= length;
        }
    }
    if (!sum.IsEmpty())
        write(sum.Take());
}

// In 256ths, as every viewer blends the presenter's cursor, so that all of them show the same picture: an opaque pixel
// comes out a level darker than its colour.
std::uint8_t Blend(int cursor, int screen, int alpha)
{
    constexpr int kBlendScale = 256;
    return static_cast<std::uint8_t>((alpha * cursor + (kFullAlpha - alpha) * screen) / kBlendScale);
}

} // namespace

bool IsDrawableCursorShape(const CCursorDataMessage& shape)
{
    if (shape.width == 0 || shape.height == 0 || shape.width > CCursorDataMessage::kMaxSide ||
        shape.height > CCursorDataMessage::kMaxSide)
        return false;
    const size_t area = static_cast<size_t>(shape.width) * shape.height;
    return shape.mask.size() == area && shape.pixels.size() == area;
}

CCursorDataMessage OutlineCursorShape(const CCursorDataMessage& shape)
{
    CCursorDataMessage outlined = shape;
    const int width = static_cast<int>(shape.width);
    const int height = static_cast<int>(shape.height);
    const auto opaqueAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && IsOpaque(shape, x, y);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (!IsOpaque(shape, x, y))
                continue;
            bool onOutline = false;
            for (int dy = -1; dy <= 1 && !onOutline; ++dy)
                for (int dx = -1; dx <= 1 && !onOutline; ++dx)
                    onOutline = !opaqueAt(x + dx, y + dy);
            if (onOutline)
                outlined.pixels[static_cast<size_t>(y) * width + x] = kOutlineColour;
        }
    return outlined;
}

CursorImage ShrinkCursorShape(const CCursorDataMessage& shape, int targetWidth, int targetHeight)
{
    CursorImage image;
    if (!IsDrawableCursorShape(shape) || targetWidth < 1 || targetHeight < 1)
        return image;
    const int width = static_cast<int>(shape.width);
    const int height = static_cast<int>(shape.height);

    // Across each row, counting only the opaque pixels for the colour.
    std::vector<std::vector<CursorPixel>> rows(height);
    for (int y = 0; y < height; ++y)
    {
        ShrinkLine(
            width, targetWidth,
            [&](int x, CPixelSum& sum) {
                const size_t at = static_cast<size_t>(y) * width + x;
                sum.Add(shape.pixels[at], shape.mask[at], shape.mask[at] != 0);
            },
            [&](const CursorPixel& pixel) { rows[y].push_back(pixel); });
    }

    // Down each column of that, counting the entries that are not clear.
    image.width = static_cast<int>(rows.front().size());
    std::vector<std::vector<CursorPixel>> columns(image.width);
    for (int x = 0; x < image.width; ++x)
    {
        ShrinkLine(
            height, targetHeight,
            [&](int y, CPixelSum& sum) {
                const CursorPixel& pixel = rows[y][x];
                sum.Add(pixel.colour, pixel.alpha, pixel.alpha != 0);
            },
            [&](const CursorPixel& pixel) { columns[x].push_back(pixel); });
    }
    image.height = static_cast<int>(columns.front().size());
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y)
            image.pixels[static_cast<size_t>(y) * image.width + x] = columns[x][y];
    return image;
}

void CCursorHelper::SetShape(const CCursorDataMessage& shape)
{
    if (!IsDrawableCursorShape(shape))
    {
        LogWarning(L"Ignoring a cursor of %u by %u with %u mask bytes and %u colours", shape.width, shape.height,
                   shape.mask.size(), shape.pixels.size());
        return;
    }
    m_shape = shape;
    m_outlined = OutlineCursorShape(shape);
}

HCURSOR CCursorHelper::BuildSystemCursor(const CCursorDataMessage& shape)
{
    m_systemCursor.Reset();
    if (!IsDrawableCursorShape(shape))
        return nullptr;
    const int width = static_cast<int>(shape.width);
    const int height = static_cast<int>(shape.height);
    const CAutoScreenDC screen;
    CBitmap mask(::CreateCompatibleBitmap(screen, width, height));
    CBitmap colour(::CreateCompatibleBitmap(screen, width, height));
    {
        const CAutoCompatibleDC maskDC(screen);
        const CAutoCompatibleDC colourDC(screen);
        const CAutoSelectObject maskSelection(maskDC, mask);
        const CAutoSelectObject colourSelection(colourDC, colour);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool opaque = IsOpaque(shape, x, y);
                ::SetPixel(maskDC, x, y, opaque ? RGB(0, 0, 0) : RGB(255, 255, 255));
                ::SetPixel(colourDC, x, y, opaque ? shape.pixels[static_cast<size_t>(y) * width + x] : RGB(0, 0, 0));
            }
    }
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = std::min<DWORD>(shape.hotspotX, width - 1);
    info.yHotspot = std::min<DWORD>(shape.hotspotY, height - 1);
    info.hbmMask = mask;
    info.hbmColor = colour;
    m_systemCursor.Reset(::CreateIconIndirect(&info));
    if (!m_systemCursor)
        LogError(L"Error creating Cursor in DrawCursor. Icon wasn't created");
    return m_systemCursor;
}

void CCursorHelper::Draw(HDC dc, int left, int top, int right, int bottom) const
{
    if (!m_outlined)
        return;
    const CursorImage image = ShrinkCursorShape(*m_outlined, right - left - 1, bottom - top - 1);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const CursorPixel& pixel = image.At(x, y);
            if (pixel.alpha == 0)
                continue;
            const COLORREF under = ::GetPixel(dc, left + x, top + y);
            if (under == CLR_INVALID)
                continue;
            ::SetPixel(dc, left + x, top + y,
                       RGB(Blend(GetRValue(pixel.colour), GetRValue(under), pixel.alpha),
                           Blend(GetGValue(pixel.colour), GetGValue(under), pixel.alpha),
                           Blend(GetBValue(pixel.colour), GetBValue(under), pixel.alpha)));
        }
}

} // namespace CorvaneClient
