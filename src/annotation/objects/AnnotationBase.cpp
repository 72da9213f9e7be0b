// Identity, properties, persistence and drawing. The geometry of selection is in AnnotationBaseHandles.cpp.
#include "annotation/objects/AnnotationBase.h"

#include "annotation/BrushConfigure.h"
#include "annotation/ImageExport.h"
#include "foundation/Paths.h"
#include "foundation/StringUtils.h"
#include "foundation/TempFiles.h"

namespace
{
// Stands in for the update rectangle when DrawInRect gets none.
constexpr CRect kWholePage(0, 0, 10000, 10000);

template <class Field, class Access>
HRESULT AccessField(const Field& field, Access access)
{
    return std::visit(
        [&](auto member) -> HRESULT {
            // The lambda is compiled for every alternative of the variant, so the dereference must
            // be left out for one that is no pointer. That case means "no such field" and answers
            // E_NOTIMPL.
            if constexpr (std::is_pointer_v<decltype(member)>)
                return access(*member);
            else
                return E_NOTIMPL;
        },
        field);
}

// Reads the record's value and hands it on.
template <class Value, class Setter>
HRESULT SetThrough(const CAnnProp& property, Setter set)
{
    Value value{};
    const HRESULT result = property.CopyTo(value);
    // A value that cannot be read leaves the annotation as it was.
    if (SUCCEEDED(result))
        set(value);
    return result;
}
} // namespace

// Both accepted ids get the same IAnnotation4Base pointer, with a reference that the caller must
// release.
HRESULT CAnnotationBase::QueryInterface(REFIID interfaceId, void** object)
{
    if (interfaceId != IID_IUnknown && interfaceId != kIid)
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IAnnotation4Base*>(this);
    AddRef();
    return S_OK;
}

ULONG CAnnotationBase::Release()
{
    // The count is kept in a local, because no member may be read after `delete this`.
    const ULONG references = --m_references;
    if (references == 0)
        delete this;
    return references;
}

void CAnnotationBase::RenewId()
{
    // Leaves loadedId alone, so the id from the document can still be read.
    m_attributes.id = MakeUniqueId(L"annotation.");
}

CAnnotationBase::PropertyField CAnnotationBase::FindField(PropertyId id)
{
    using enum PropertyId;
    // Built anew on each call, since the pointers lead into this very object. Reading and writing
    // share the table, so a row added here opens the property both ways, unless IsUnset or a case
    // in GetProperty or SetProperty catches it first.
    const std::pair<PropertyId, PropertyField> fields[] = {
        {StrokeColor, &m_strokeColor},
        {Opacity, &m_attributes.opacity},
        {Lock, &m_attributes.lock},
        {Cloner, &m_attributes.cloner},
        {PageSerial, &m_attributes.pageSerial},
        {Comment, &m_attributes.comment},
        {Shortcut, &m_attributes.shortcut},
        {ShortcutArea, &m_attributes.shortcutArea},
        {SoundToken, &m_attributes.soundToken},
        {SoundLaunch, &m_attributes.soundLaunch},
        {ForeignData, &m_attributes.foreignData},
        {MirroredHorizontally, &m_placement.mirroredHorizontally},
        {MirroredVertically, &m_placement.mirroredVertically},
        {OnClick, &m_attributes.onClick},
        {OnMouseDown, &m_attributes.onMouseDown},
        {OnMouseMove, &m_attributes.onMouseMove},
        {OnMouseUp, &m_attributes.onMouseUp},
        {AnimationType, &m_attributes.animation.type},
        {AnimationPath, &m_attributes.animation.path},
        {AnimationSpeed, &m_attributes.animation.speed},
        {AnimationOptions, &m_attributes.animation.options},
        {AnimationOccurs, &m_attributes.animation.occurs},
        {AnimationRepeats, &m_attributes.animation.repeats},
        {Id, &m_attributes.id},
        {MetadataToken, &m_attributes.metadataToken},
        {DownloadTag, &m_attributes.downloadTag},
        {Attachment, &m_attributes.attachment},
    };
    const auto row = std::ranges::find_if(fields, [id](const auto& field) { return field.first == id; });
    return row == std::end(fields) ? PropertyField() : row->second;
}

bool CAnnotationBase::IsUnset(PropertyId id) const
{
    using enum PropertyId;
    const std::pair<PropertyId, bool> optionalTexts[] = {
        {Comment, m_attributes.comment.empty()},          {ResolvedShortcut, m_attributes.shortcut.empty()},
        {ResolvedSound, m_attributes.soundToken.empty()}, {SnapHint, m_attributes.snapHint.empty()},
        {OnClick, m_attributes.onClick.empty()},          {OnMouseDown, m_attributes.onMouseDown.empty()},
        {OnMouseMove, m_attributes.onMouseMove.empty()},  {OnMouseUp, m_attributes.onMouseUp.empty()},
    };
    // Counts rows that match in both id and emptiness, so an id outside the table is never unset.
    // Shortcut and SoundToken are not listed: only their resolved forms are refused when the text
    // is empty.
    return std::ranges::count(optionalTexts, std::pair(id, true)) > 0;
}

HRESULT CAnnotationBase::GetProperty(CAnnProp& property)
{
    using enum PropertyId;
    const PropertyId id = property.GetId();
    if (IsUnset(id))
        return E_NOTIMPL;
    // The range test relies on the order of the PropertyId enumerators from AnimationSpeed to
    // AnimationRepeats.
    if (id >= AnimationSpeed && id <= AnimationRepeats && m_attributes.animation.type.empty())
    {
        // The record is given the "unset" value even though the call answers E_NOTIMPL.
        property.CopyFrom(id == AnimationRepeats ? AnimationSettings::kRepeatsUnset : AnimationSettings::kUnset);
        return E_NOTIMPL;
    }
    switch (id)
    {
    case ResolvedShortcut:
        return GetResolvedShortcut(property);
    case ResolvedSound:
        return property.CopyFrom(ResolveSoundPath());
    case KeepRatio:
        return property.CopyFrom(m_keepRatio);
    case SnapHint:
        return property.CopyFrom(Utf8ToWide(m_attributes.snapHint));
    case Groupable:
        return property.CopyFrom(true);
    case LoadedId:
        return property.CopyFrom(m_attributes.loadedId);
    default:
        return AccessField(FindField(id), [&](const auto& field) { return property.CopyFrom(field); });
    }
}

// The cases here are those whose value must be checked or converted before it is stored; the rest
// is copied straight into its field. An id that has neither a case nor a row in FindField, such as
// KeepRatio or LoadedId, answers E_NOTIMPL.
HRESULT CAnnotationBase::SetProperty(const CAnnProp& property)
{
    using enum PropertyId;
    switch (property.GetId())
    {
    case Opacity:
        return SetThrough<int>(property, [this](int value) {
            // Out of range means opaque, not the nearest limit: -5 gives kAnnotationOpaque rather
            // than 0.
            m_attributes.opacity = value < 0 || value > kAnnotationOpaque ? kAnnotationOpaque : value;
        });
    case Shortcut:
        return SetThrough<std::wstring>(property, [this](const auto& text) { m_attributes.SetShortcut(text); });
    case ShortcutArea:
        // Only 1 switches this on; 2 or -1 counts as off.
        return SetThrough<int>(property, [this](int value) { m_attributes.shortcutArea = value == 1; });
    case SoundLaunch:
        return SetThrough<int>(property, [this](int value) { m_attributes.soundLaunch = value == 1; });
    case ShowShortcutIcon:
        return property.CopyTo(m_attributes.showShortcutIcon);
    case SnapHint:
        // Held as UTF-8 and turned back into wide text by GetProperty.
        return SetThrough<std::wstring>(property, [this](auto& text) { m_attributes.snapHint = WideToUtf8(text); });
    case AnimationType:
        return SetThrough<std::wstring>(property, [this](const auto& text) { m_attributes.animation.SetType(text); });
    default:
        return AccessField(FindField(property.GetId()), [&](auto& field) { return property.CopyTo(field); });
    }
}

// GetProperty has already turned away an empty shortcut with E_NOTIMPL, so E_INVALIDARG tells of
// one that exists but cannot be followed. The prefix is compared without regard to case.
HRESULT CAnnotationBase::GetResolvedShortcut(CAnnProp& property) const
{
    // Attachments stay in the document that they came with; a meeting has none.
    if (StartsWithNoCase(m_attributes.shortcut, L"file://attachments"))
        return E_INVALIDARG;
    return property.CopyFrom(m_attributes.shortcut);
}

std::wstring CAnnotationBase::ResolveSoundPath() const
{
    // Worked out on each read; the stored token keeps its original form.
    return NormalizePath(m_attributes.soundToken);
}

HRESULT CAnnotationBase::LoadFromXml(const TiXmlElement& element)
{
    m_attributes.Load(element);
    m_placement.ReadTransform(element, "transform");
    // Must follow Load, which reads the element's attributes. With m_keepNewId set the annotation
    // keeps its own id, and the document's id remains available as LoadedId.
    if (!m_keepNewId && !m_attributes.loadedId.empty())
        m_attributes.id = m_attributes.loadedId;
    return S_OK;
}

bool CAnnotationBase::NeedsRasterSave(SaveMode mode) const
{
    // A mirrored annotation is written as an image in these two modes; in other modes it stays an
    // element of its own kind.
    return m_placement.IsMirrored() && (mode == SaveMode::Portable || mode == SaveMode::Board);
}

HRESULT CAnnotationBase::SaveToXml(SaveMode mode, IQuelmXMLWriter& writer)
{
    return NeedsRasterSave(mode) ? SaveAsImageElement(*this, writer) : SaveElement(mode, writer);
}

void CAnnotationBase::SaveCommonAttributes(SaveMode mode, IQuelmXMLWriter& writer) const
{
    m_attributes.Save(mode, writer, m_placement.GetTransformText());
}

void CAnnotationBase::SetCorners(float left, float top, float right, float bottom)
{
    // Corners become origin and size: (10, 20, 110, 70) is stored as 100 by 50 at (10, 20).
    // Nothing is reordered, so a right edge left of the left one gives a negative width.
    m_placement.rect = {left, top, right - left, bottom - top};
}

void CAnnotationBase::SetRotation(float degrees)
{
    // kKeepRotation is a marker, not an angle. NaN would pass the first comparison, hence the
    // second test.
    if (degrees != kKeepRotation && std::isfinite(degrees))
        m_placement.rotation = degrees;
}

// Carries the annotation along when a frame around it, perhaps itself rotated, is moved or
// resized. Its own rotation stays the same; only the rectangle changes.
HRESULT CAnnotationBase::MapRect(const RectF& oldFrame, const RectF& newFrame, float frameRotation)
{
    const Placement from{.rect = oldFrame, .rotation = frameRotation};
    const Placement to{.rect = newFrame, .rotation = frameRotation};
    const auto carry = [&](float x, float y) {
        // Read from the inside out: the corner is turned to where it shows on the page, taken into
        // the unrotated old frame, mapped to the new frame, and turned back onto the page.
        return to.ToPage(MapBetweenFrames(from.FromPage(m_placement.RotatePoint({x, y})), oldFrame, newFrame));
    };
    const RectF& rect = m_placement.rect;
    std::array corners = {carry(rect.X, rect.Y), carry(rect.GetRight(), rect.GetBottom())};
    // The carried corners still include the annotation's own rotation, which must come off before
    // a box is taken. A 40 by 20 rectangle centred on (100, 100) and rotated by 90 degrees has
    // these corners at (110, 80) and (90, 120). Boxed directly they would give 20 by 40; turned
    // back first, they give 40 by 20 again.
    RotatePoints(corners, CentreOf(BoxAround(corners)), -m_placement.rotation);
    SetRect(BoxAround(corners));
    return S_OK;
}

HRESULT CAnnotationBase::Draw(QDGraphicsContext& context, const RectF& update, bool plain, float scale)
{
    // Skips an annotation that lies wholly outside the update area. A plain drawing is made
    // without this test.
    if (!plain && TestDrawnBounds(ToCRect(update)) == Coverage::None)
        return S_OK;
    const CScopedTransform transform(context, m_placement.GetMatrix());
    // DrawPlaced works in the annotation's own unrotated coordinates, so the update area is taken
    // there too. A scale of zero or less counts as 1.
    DrawPlaced(context, m_placement.FromPage(update), plain, scale > 0 ? scale : 1);
    return S_OK;
}

HRESULT CAnnotationBase::DrawInRect(QDGraphicsContext& context, const RECT* update, bool plain, float scale)
{
    return Draw(context, ToRectF(update ? CRect(*update) : kWholePage), plain, scale);
}

ARGB CAnnotationBase::GetStrokeArgb() const
{
    // The colour itself carries no transparency; the opacity becomes its alpha.
    return WithAlpha(OpaqueArgbFromColorRef(m_strokeColor), m_attributes.opacity);
}

HRESULT CAnnotationBase::RefuseErasing(CRect& dirty)
{
    // Together with the failure code this makes the page controller's erase loop pass over the
    // annotation, with nothing to repaint.
    dirty.SetRectEmpty();
    return E_NOTIMPL;
}

HRESULT CAnnotationBase::SplitAtBreaks(bool& split, AnnotationArray&)
{
    // The default for an annotation that cannot be split: the flag is cleared and the array is
    // left untouched.
    split = false;
    return E_NOTIMPL;
}
