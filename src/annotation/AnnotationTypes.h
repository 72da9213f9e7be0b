// The codes and small records that every annotation shares.
//
// Positions and sizes are page units, with y pointing down. A `scale` is the zoom from page units to device pixels.
// Everything in the annotation library belongs to the user-interface thread.
#pragma once

#include "framework/Geometry.h"
#include "graphics/GraphicsTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The page format knows all of these; only Pen, Shape, Group, Highlighter and FancyPen can be built.
enum class AnnotationKind
{
    Text = 1,
    Pen = 2,
    Shape = 3,
    Line = 4,
    Group = 5,
    Image = 6,
    Metafile = 7,
    Flash = 8,
    Highlighter = 9,
    FancyPen = 10,
    Video = 11,
    FlashPanel = 12,
    QuestionChoice = 13,
    Question = 14,
    Table = 15,
    DownloadedImage = 16,
    LearningObject = 17,
    DocumentScanner = 18,
};

// Who will read a saved annotation.
enum class SaveMode
{
    Full = 0,       // other participants and our own copies
    Portable = 1,   // no sounds; what is mirrored becomes a picture
    Board = 2,      // as Portable; textured pens and groups of mixed rotations become pictures too
    Svg = 4,        // no shortcuts; line ends are defined as well as named
    NoMetadata = 5, // no metadata token
};

inline constexpr COLORREF kAnnotationColorNone = static_cast<COLORREF>(-1);
inline constexpr COLORREF kAnnotationColorUnset = static_cast<COLORREF>(-2);
inline constexpr int kAnnotationOpaque = 255;

// The mark at an end of a stroke. The values are GDI+'s anchor caps.
enum class LineEnd
{
    None = 16,
    Square = 17,
    Circle = 18,
    Diamond = 19,
    Arrow = 20,
    Mixed = 255,
};

// The values are GDI+'s dash styles.
enum class LineDash
{
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Mixed = 5,
};

enum class ShapeKind
{
    Ellipse = 0,
    Polygon = 1,
    Arc = 2,
};

// Bits of PropertyId::Lock. Any bit at all keeps the eraser away.
inline constexpr int kLockResize = 0x4;
inline constexpr int kLockRotate = 0x8;
inline constexpr int kLockAll = 30;

// The modifier bit of ContinueCreate that keeps a shape square.
inline constexpr UINT kKeepSquare = MK_SHIFT;

// A part of an annotation: singly the answer of a hit test, joined by | the request.
enum class HitCode : uint32_t
{
    Miss = 0x1,
    Body = 0x2,
    Interior = 0x8, // of a closed shape without a fill
    ResizeHandle = 0x10,
    RotateHandle = 0x20,
    CornerButton = 0x40,
    Shortcut = 0x80,
    Sound = 0x100,
    // Requests only. Any one of these bits asks for what is drawn, where Body also takes the rectangle around it.
    ExactBody = 0x400 | 0x2000 | 0x4000,
    Attachment = 0x10000,
};

constexpr HitCode operator|(HitCode left, HitCode right)
{
    return static_cast<HitCode>(static_cast<uint32_t>(left) | static_cast<uint32_t>(right));
}

constexpr HitCode operator&(HitCode left, HitCode right)
{
    return static_cast<HitCode>(static_cast<uint32_t>(left) & static_cast<uint32_t>(right));
}

constexpr bool AsksForAny(HitCode request, HitCode parts)
{
    return (request & parts) != HitCode{};
}

struct HitResult
{
    HitCode code = HitCode::Miss;
    // The link for Shortcut, the file for Sound.
    std::wstring text{};

    explicit operator bool() const { return code != HitCode::Miss; }
};

// How much of an annotation lies inside a rectangle.
enum class Coverage
{
    None = 1,
    Most = 2,
    Some = 4,
};

struct InkPoint
{
    PointF position;
    // False where the stroke breaks or ends after this point.
    bool joined = true;
};
using InkPoints = std::vector<InkPoint>;

enum class PointSpace
{
    Stored, // as recorded
    Placed, // fitted into the annotation's present rectangle
    Page,   // also mirrored and rotated: where the point is seen
};

// Who drew an annotation, and with what.
struct SInkSource
{
    std::wstring userName;
    std::wstring userId;
    std::wstring source;

    bool operator==(const SInkSource&) const = default;
};
