// The description of a shape's fill, from which the drawing brush and the page's brush definition are made.
#pragma once

#include "annotation/AnnotationTypes.h"

#include <memory>

class IQuelmXMLWriter;
class QDBrush;
class QDImage;

enum class FillKind
{
    Solid = 0,
    Texture = 1,
    LinearGradient = 2,
    Hatch = 3,
    None = 4,
};

class QDBrushConfigure
{
public:
    static constexpr int kNoId = -1;

    struct Gradient
    {
        RectF rect;
        ARGB firstColor = kOpaqueBlack;
        ARGB secondColor = kOpaqueBlack;
        int mode = Gdiplus::LinearGradientModeHorizontal;
        // Carried, but not drawn.
        int colorCount = 2;
    };

    struct Hatch
    {
        ARGB foreColor = kOpaqueBlack;
        ARGB backColor = kOpaqueWhite;
        // The size is carried, but not drawn.
        int width = 0;
        int height = 0;
        int style = Gdiplus::HatchStyleTotal;
    };

    explicit QDBrushConfigure(int brushId = kNoId) : id(brushId) {}

    void AssignNewId();
    // Takes a number that was read from a page, which AssignNewId then never hands out.
    void AdoptId(int brushId);
    std::string GetDefinitionId() const;

    // Texture, gradient and hatch: the kinds that need a definition in the page.
    bool IsPattern() const { return kind != FillKind::Solid && kind != FillKind::None; }

    // The picture is read when it is first needed, and only from a local drive: the path may be a stranger's.
    void SetPicturePath(const std::wstring& path);
    const std::wstring& GetPicturePath() const { return m_picturePath; }

    // Null for a texture without a picture and for a pattern that GDI+ does not know. A texture ignores `alpha`.
    std::unique_ptr<QDBrush> CreateBrush(int alpha) const;
    // Writes nothing unless IsPattern.
    HRESULT WriteDefinition(IQuelmXMLWriter& writer) const;

    bool Equals(const QDBrushConfigure& other) const;
    // False, with `equal` untouched, when the ids differ.
    bool CompareWithSameId(const QDBrushConfigure& other, bool& equal) const;

    FillKind kind = FillKind::None;
    ARGB solidColor = kOpaqueBlack;
    Gradient gradient;
    Hatch hatch;
    int wrapMode = Gdiplus::WrapModeTile;
    int opacity = kAnnotationOpaque;
    int id;

private:
    // Null when there is none or it cannot be read.
    const QDImage* GetPicture() const;
    std::unique_ptr<QDBrush> CreateBrushOfKind(int alpha) const;
    void WriteGradient(IQuelmXMLWriter& writer) const;
    void WriteHatch(IQuelmXMLWriter& writer) const;
    void WriteTexture(IQuelmXMLWriter& writer) const;
    void StartPattern(IQuelmXMLWriter& writer, const char* patternClass, CSize size) const;

    std::wstring m_picturePath;
    mutable std::shared_ptr<QDImage> m_picture;
};

constexpr ARGB WithAlpha(ARGB color, int alpha)
{
    return (color & 0x00FFFFFF) | static_cast<ARGB>(alpha) << 24;
}

// Whether the path names a plain file on a drive of this machine, and no share, device, stream or URL.
bool IsLocalFilePath(const std::wstring& path);
