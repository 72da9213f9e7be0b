#include "annotation/AnnotationTest.h"

#include "annotation/AnnProp.h"
#include "annotation/Decorations.h"
#include "graphics/Matrix.h"

#include <cmath>
#include <optional>
#include <ostream>

namespace
{
// A square from 100 to 200 whose stroke reaches from 94 to 206, and its frame from 90.5 to 209.5 at scale 1.
std::string Square(const std::string& attributes = "")
{
    return "<rect x='100' y='100' width='100' height='100' stroke='#000000' stroke-width='2' " + attributes + "/>";
}

// What the renderer was asked for, with the box as the device sees it.
struct Request
{
    std::optional<AnnotationIcon> icon; // none for the flat button face
    PointF centre;
    float side;
};

std::ostream& operator<<(std::ostream& stream, const Request& request)
{
    stream << (request.icon ? static_cast<int>(*request.icon) : -1) << " at " << request.centre.X << ", "
           << request.centre.Y << " side " << request.side;
    return stream;
}

bool operator==(const Request& left, const Request& right)
{
    constexpr float kTolerance = 0.01f;
    return left.icon == right.icon && std::abs(left.centre.X - right.centre.X) < kTolerance &&
           std::abs(left.centre.Y - right.centre.Y) < kTolerance && std::abs(left.side - right.side) < kTolerance;
}

// An icon whose box has its top left corner at (x, y) in device pixels.
Request At(std::optional<AnnotationIcon> icon, float x, float y, float side)
{
    return {icon, {x + side / 2, y + side / 2}, side};
}

class CCountingRenderer : public IAnnotationIconRenderer
{
public:
    CCountingRenderer() { SetAnnotationIconRenderer(this); }
    ~CCountingRenderer() override { SetAnnotationIconRenderer(nullptr); }
    CCountingRenderer(const CCountingRenderer&) = delete;
    CCountingRenderer& operator=(const CCountingRenderer&) = delete;

    void DrawIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box) override
    {
        requests.push_back(InDevicePixels(context, icon, box));
    }
    void DrawButtonFace(QDGraphicsContext& context, const RectF& box) override
    {
        requests.push_back(InDevicePixels(context, std::nullopt, box));
    }

    std::vector<Request> requests;

private:
    static Request InDevicePixels(const QDGraphicsContext& context, std::optional<AnnotationIcon> icon,
                                  const RectF& box)
    {
        QDMatrix transform;
        EXPECT_EQ(context.GetTransform(transform), S_OK);
        PointF corners[] = {{box.X, box.Y}, {box.GetRight(), box.Y}};
        transform.TransformPoints(corners);
        const PointF centre = transform.TransformPoint({box.X + box.Width / 2, box.Y + box.Height / 2});
        return {icon, centre, std::hypot(corners[1].X - corners[0].X, corners[1].Y - corners[0].Y)};
    }
};

// A page seen at a zoom, as a shared display sees it.
class CZoomedPage
{
public:
    explicit CZoomedPage(float scale) : m_scale(scale) { Context().ScaleTransform(scale, scale); }

    QDGraphicsContext& Context() { return *m_store.GetGraphicsContext(); }

    void DrawIcons(const IAnnotation4Base& annotation)
    {
        annotation.DrawShortcutIcon(Context(), m_scale);
        annotation.DrawSoundIcon(Context(), m_scale);
        annotation.DrawAttachmentIcon(Context(), m_scale);
    }

    void DrawCornerButton(const IAnnotation4Base& annotation)
    {
        annotation.DrawSelection(Context(), m_scale, HitCode::CornerButton, false);
    }

private:
    float m_scale;
    QDBackingStore m_store{600, 600, true};
};

using enum AnnotationIcon;
} // namespace

TEST(Icons, AreAskedForByWhatTheAnnotationCarries)
{
    constexpr float kLeft = 94;
    constexpr float kTop = 206 - 18;
    const struct
    {
        std::string text;
        std::vector<Request> expected;
    } cases[] = {
        {Square(), {}},
        {Square("shortcut='HTTP://a'"), {At(WebLink, kLeft, kTop, 18)}},
        {Square("shortcut='mailto:a'"), {At(WebLink, kLeft, kTop, 18)}},
        {Square("shortcut='file://a.doc'"), {At(FileLink, kLeft, kTop, 18)}},
        {Square("shortcut='page://3'"), {At(PageLink, kLeft, kTop, 18)}},
        {Square("shortcut='nextPage();'"), {At(PageLink, kLeft, kTop, 18)}},
        {Square("shortcut='Page://3'"), {}},
        // The whole annotation is the link, so it needs no icon.
        {Square("shortcut='http://a' shortcutArea='1'"), {}},
        {Square("soundtoken='a.wav'"), {At(Sound, kLeft, kTop, 18)}},
        {Square("soundtoken='a.wav' soundlaunch='1'"), {}},
        {Square("shortcut='http://a' soundtoken='a.wav'"),
         {At(WebLink, kLeft, kTop, 18), At(Sound, kLeft + 18, kTop, 18)}},
        {Square("shortcut='http://a' shortcutArea='1' soundtoken='a.wav' soundlaunch='1'"),
         {At(Sound, kLeft, kTop, 18)}},
        {"<g class='group'>" + Square("shortcut='file://a'") + "</g>", {At(FileLink, kLeft, kTop, 18)}},
    };
    for (const auto& [text, expected] : cases)
    {
        CCountingRenderer renderer;
        CZoomedPage(1).DrawIcons(*Load(text));
        EXPECT_EQ(renderer.requests, expected) << text;
    }

    CCountingRenderer renderer;
    const AnnotationPtr attached = Load(Square());
    attached->SetProperty(CBoolProp(PropertyId::Attachment, true));
    CZoomedPage(1).DrawIcons(*attached);
    EXPECT_EQ(renderer.requests, std::vector{At(Attachment, kLeft, kTop, 18)});

    // A link that covers the annotation can still be asked to show its icon, and the sound's makes room for it.
    CCountingRenderer forcedRenderer;
    const AnnotationPtr forced = Load(Square("shortcut='http://a' shortcutArea='1' soundtoken='a.wav'"));
    forced->SetProperty(CBoolProp(PropertyId::ShowShortcutIcon, true));
    CZoomedPage(1).DrawIcons(*forced);
    EXPECT_EQ(forcedRenderer.requests, (std::vector{At(WebLink, kLeft, kTop, 18), At(Sound, kLeft + 18, kTop, 18)}));
}

TEST(Icons, KeepTheirSizeInDevicePixelsAtEveryZoom)
{
    const AnnotationPtr square = Load(Square("shortcut='http://a' soundtoken='a.wav'"));
    for (const float scale : {0.25f, 0.5f, 1.0f, 2.0f, 3.0f})
    {
        CCountingRenderer renderer;
        CZoomedPage(scale).DrawIcons(*square);
        const float left = 94 * scale;
        const float top = 206 * scale - 18;
        EXPECT_EQ(renderer.requests, (std::vector{At(WebLink, left, top, 18), At(Sound, left + 18, top, 18)})) << scale;
    }

    // Turned with the annotation about its centre: a quarter turn takes the bottom left corner to the top left.
    CCountingRenderer renderer;
    CZoomedPage(2).DrawIcons(*Load(Square("shortcut='http://a' transform='rotate(90,0,0)'")));
    EXPECT_EQ(renderer.requests, std::vector{At(WebLink, 94 * 2, 94 * 2, 18)});
}

TEST(Icons, TheCornerButtonShowsTheLockOrTheClonerOnAFlatFace)
{
    // The button lies 4 pixels inside the frame's top right corner, whatever the zoom.
    const auto button = [](float scale) {
        const float margin = 3.5f / scale;
        return PointF((206 + margin) * scale - 4 - 8, (94 - margin) * scale + 4 - 8);
    };
    const struct
    {
        std::string attributes;
        std::optional<AnnotationIcon> icon;
    } cases[] = {
        {"locked='1'", Lock},
        {"locked='4'", Lock},
        {"cloner='1'", Cloner},
        {"locked='1' cloner='1'", Cloner},
    };
    for (const auto& [attributes, icon] : cases)
        for (const float scale : {0.5f, 1.0f, 2.0f})
        {
            CCountingRenderer renderer;
            CZoomedPage(scale).DrawCornerButton(*Load(Square(attributes)));
            const PointF at = button(scale);
            EXPECT_EQ(renderer.requests, (std::vector{At(std::nullopt, at.X, at.Y, 16), At(icon, at.X, at.Y, 16)}))
                << attributes << " at " << scale;
        }

    // A plain annotation's button is raised and opens its menu; the renderer has no part in it.
    CCountingRenderer renderer;
    CZoomedPage page(1);
    page.DrawCornerButton(*Load(Square("shortcut='http://a'")));
    EXPECT_TRUE(renderer.requests.empty());
    // Nor when the selection is drawn without the corner button.
    Load(Square("locked='1'"))->DrawSelection(page.Context(), 1, HitCode::ResizeHandle, false);
    EXPECT_TRUE(renderer.requests.empty());
}

TEST(Icons, AreNotDrawnAtAZoomOfZeroOrWithoutARenderer)
{
    const AnnotationPtr square = Load(Square("shortcut='http://a' soundtoken='a.wav' locked='1'"));
    {
        CCountingRenderer renderer;
        CZoomedPage page(1);
        square->DrawShortcutIcon(page.Context(), 0);
        square->DrawSoundIcon(page.Context(), -1);
        square->DrawSelection(page.Context(), 0, HitCode::CornerButton, false);
        EXPECT_TRUE(renderer.requests.empty());
    }
    CZoomedPage page(1);
    page.DrawIcons(*square);
    page.DrawCornerButton(*square);
}
