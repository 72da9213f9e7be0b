/*
 * Lets an ordered list of annotations act as one group. A property either belongs to the group or
 * is passed on to the members. Members are kept in the group's upright coordinates, so eraser
 * shapes are converted from the page before they reach a member, and the areas that come back are
 * converted to the page again. The widest stroke and the bounds are derived from the members,
 * which is why Insert, loading and certain property changes refresh them. Groups may contain
 * groups, and stroke widths and serials are looked up recursively.
 */
#include "annotation/objects/AnnotationCollection.h"

#include "annotation/AnnotationUtilities.h"
#include "annotation/PageFormat.h"
#include "foundation/XmlWriter.h"
#include "graphics/Region.h"

namespace
{
using enum PropertyId;

// What belongs to the group as a whole. Everything else is its members'.
constexpr PropertyId kOwnProperties[] = {
    Lock,
    Cloner,
    PageSerial,
    Comment,
    Shortcut,
    ShortcutArea,
    SoundToken,
    SoundLaunch,
    KeepRatio,
    GroupMargin,
    MirroredHorizontally,
    MirroredVertically,
    AnimationType,
    AnimationPath,
    AnimationSpeed,
    AnimationOptions,
    AnimationOccurs,
    AnimationRepeats,
    Id,
    LoadedId,
    Groupable,
};

// Reading and writing both decide by this list. A new property that concerns the group must be
// added to it, or it will be passed on to the members.
bool IsOwnProperty(PropertyId id)
{
    return std::ranges::count(kOwnProperties, id) > 0;
}
} // namespace

HRESULT CoAnnotationCollection::QueryInterface(REFIID interfaceId, void** object)
{
    // Only the list interface is answered here. The cast selects that base's pointer, and the
    // caller receives a counted reference to it.
    if (interfaceId != IAnnotation4List::kIid)
        return CCompoundAnnotation::QueryInterface(interfaceId, object);
    *object = static_cast<IAnnotation4List*>(this);
    AddRef();
    return S_OK;
}

HRESULT CoAnnotationCollection::GetProperty(CAnnProp& property)
{
    // Metafiles cannot be built, so the answer is always 0.
    if (property.GetId() == HasMetafile)
        return S_OK;
    return IsOwnProperty(property.GetId()) ? CCompoundAnnotation::GetProperty(property)
                                           : GetCommonChildProperty(property);
}

HRESULT CoAnnotationCollection::SetProperty(const CAnnProp& property)
{
    const PropertyId id = property.GetId();
    if (IsOwnProperty(id))
        return CCompoundAnnotation::SetProperty(property);
    // What a single member answers is ignored: kinds that do not know the property must not keep
    // the others from getting it.
    for (const AnnotationPtr& member : m_children)
        member->SetProperty(property);

    // Every member has just been given this width, so it replaces the maximum and may also lower
    // it. An empty group keeps its old value.
    if (id == StrokeWidth && !m_children.empty())
        property.CopyTo(m_widestStroke);
    // The rectangle is computed anew for a colour or a new layout; for widths and line ends the
    // margin around it is enough.
    if (id == StrokeColor || id == Relayout)
        UpdateBounds();
    else if (id == StrokeWidth || id == StartLineEnd || id == EndLineEnd)
        ComputeStrokeMargin();
    return S_OK;
}

HRESULT CoAnnotationCollection::LoadFromXml(const TiXmlElement& element)
{
    if (const HRESULT result = CCompoundAnnotation::LoadFromXml(element); FAILED(result))
        return result;
    // Widths are noted before the bounds are computed, the same order as in Insert.
    for (const AnnotationPtr& member : m_children)
        NoteStrokeWidthOf(member);
    if (GetRotation() != 0 && !m_children.empty())
        UnrotateLoadedMembers();
    UpdateBounds();
    return S_OK;
}

// The members are stored as they are seen. The centre about which they were turned is not known until they are
// upright, so they are turned back about the origin and then moved until the first is seen where it was.
void CoAnnotationCollection::UnrotateLoadedMembers()
{
    // Has to be read before the loop, which moves the first member as well.
    const PointF seenAt = GetCenter(m_children.front());
    for (const AnnotationPtr& member : m_children)
        RotateAbout(member, {0, 0}, -GetRotation());
    // RotatePoint turns about the centre of the group's rectangle, so that rectangle must fit the
    // upright members first.
    UpdateBounds();
    // With one member seen at (100, 50) and a rotation of 90, turning back about the origin puts
    // it at (50, -100). That is also the group's centre and stays put when rotated, so the shift
    // is (50, 150).
    const PointF shift = seenAt - m_placement.RotatePoint(GetCenter(m_children.front()));
    Offset(shift.X, shift.Y);
}

// Goes down into nested groups, so the maximum covers the innermost members too. It can raise the
// value but not lower it, and a member without a stroke width counts as 0.
void CoAnnotationCollection::NoteStrokeWidthOf(IAnnotation4Base* member)
{
    if (const auto members = QueryAnnotationList(member))
    {
        for (int i = 0; i < members->GetCount(); ++i)
            NoteStrokeWidthOf(members->GetAt(i));
        return;
    }
    m_widestStroke = std::max(m_widestStroke, GetPropertyOr(*member, StrokeWidth, 0));
}

bool CoAnnotationCollection::NeedsRasterSave(SaveMode mode) const
{
    // Compares with the first member, which exists whenever this runs, since any_of does not call
    // it for an empty group.
    const auto turnedOtherwise = [this](const AnnotationPtr& member) {
        return member->GetRotation() != m_children.front()->GetRotation();
    };
    return (mode == SaveMode::Board && std::ranges::any_of(m_children, turnedOtherwise)) ||
           CCompoundAnnotation::NeedsRasterSave(mode);
}

HRESULT CoAnnotationCollection::SaveElement(SaveMode mode, IQuelmXMLWriter& writer)
{
    writer.StartElement("g");
    writer.WriteAttribute("class", "group");
    // The group's transform goes on the element itself, so the members inside are written in
    // upright group coordinates.
    m_attributes.SaveForGroup(mode, writer, m_placement.GetTransformText());
    const HRESULT members = SaveChildren(mode, writer);
    // The element is closed even if a member failed, to keep the writer's nesting balanced. The
    // member's error is still the one reported.
    const HRESULT end = writer.EndElement("g");
    return FAILED(members) ? members : end;
}

// Members may reach beyond the frame with their mitres, so the widest stroke sets the extra room.
// With handles, the room on the left is reserved whatever the frame's width.
CRect CoAnnotationCollection::GetDirtyRect(bool withHandles, float scale) const
{
    if (m_children.empty())
        return CCompoundAnnotation::GetDirtyRect(withHandles, scale);
    const RectF frame = GetSelectionFrame(scale);
    return GetDirtyRectWithMitres(withHandles ? AddRoomForHandles(InflateForStroke(frame), scale, true) : frame,
                                  m_widestStroke);
}

// Takes a pointer to a virtual method, so each member's own override is called. The full matrix
// applies, mirroring included, because members lie in the group's coordinates.
void CoAnnotationCollection::DrawMemberIcons(QDGraphicsContext& context, float scale,
                                             decltype(&IAnnotation4Base::DrawSoundIcon) draw) const
{
    const CScopedTransform transform(context, m_placement.GetMatrix());
    for (const AnnotationPtr& member : m_children)
        (member.Get()->*draw)(context, scale);
}

// The group's icon comes last and so lies over its members' icons. It is drawn after the members'
// transform has ended, as the base applies the rotation itself; within it, the icon would be
// turned twice.
void CoAnnotationCollection::DrawShortcutIcon(QDGraphicsContext& context, float scale) const
{
    DrawMemberIcons(context, scale, &IAnnotation4Base::DrawShortcutIcon);
    CCompoundAnnotation::DrawShortcutIcon(context, scale);
}

void CoAnnotationCollection::DrawSoundIcon(QDGraphicsContext& context, float scale) const
{
    DrawMemberIcons(context, scale, &IAnnotation4Base::DrawSoundIcon);
    CCompoundAnnotation::DrawSoundIcon(context, scale);
}

// Strings the members' points together in list order. The group's own placement is not applied.
InkPoints CoAnnotationCollection::GetPoints(PointSpace space) const
{
    InkPoints points;
    for (const AnnotationPtr& member : m_children)
        std::ranges::copy(member->GetPoints(space), std::back_inserter(points));
    return points;
}

// The pen gets its stroke before it is added, so that its width and extent count at once. If the
// stroke is refused, the group stays as it was.
HRESULT CoAnnotationCollection::SetInkStroke(std::span<const POINT> points, COLORREF color, float width,
                                             int transparency)
{
    const AnnotationPtr pen = CreateAnnotationObject(AnnotationKind::Pen);
    const HRESULT result = pen->SetInkStroke(points, color, width, transparency);
    return FAILED(result) ? result : Add(pen, kNoIndex);
}

// Calls `erase` for each unlocked member and unites the changed areas in page coordinates. The
// callback gets an empty rectangle each time and leaves it empty if nothing was erased. Members
// stay in the list, whatever was erased from them.
CRect CoAnnotationCollection::EraseMembers(const std::function<void(IAnnotation4Base&, CRect&)>& erase)
{
    CRect total;
    for (const AnnotationPtr& member : m_children)
    {
        CRect dirty;
        if (GetPropertyOr(*member, Lock, 0) == 0)
            erase(*member, dirty);
        if (!dirty.IsRectEmpty())
            total |= ToCRect(m_placement.ToPage(ToRectF(dirty)));
    }
    return total;
}

HRESULT CoAnnotationCollection::EraseAtPoint(CPoint centre, int radius, CRect& dirty)
{
    // Rotation and mirroring keep lengths, so the centre is converted but the radius is passed on
    // as it is.
    const CPoint placed = TruncatePoint(m_placement.FromPage(ToPointF(centre)));
    dirty = EraseMembers([&](IAnnotation4Base& member, CRect& area) { member.EraseAtPoint(placed, radius, area); });
    return S_OK;
}

HRESULT CoAnnotationCollection::EraseInQuad(const Quad& quad, CRect& dirty)
{
    const Quad placed = m_placement.FromPage(quad);
    dirty = EraseMembers([&](IAnnotation4Base& member, CRect& area) { member.EraseInQuad(placed, area); });
    return S_OK;
}

HRESULT CoAnnotationCollection::EraseInRegion(const QDRegion& region, CRect& dirty)
{
    QDMatrix fromPage;
    m_placement.GetMatrix().GetInverse(fromPage);
    // Transform changes a region in place and the caller's is const, so a copy is moved into the
    // group's coordinates.
    QDRegion placed(region);
    placed.GetGdiRegion()->Transform(fromPage.GetGdiMatrix().get());
    dirty = EraseMembers([&](IAnnotation4Base& member, CRect& area) { member.EraseInRegion(placed, area); });
    return S_OK;
}

// A group is not split itself, and `pieces` is left untouched.
HRESULT CoAnnotationCollection::SplitAtBreaks(bool& split, AnnotationArray&)
{
    split = false;
    return S_OK;
}

// An index out of range gives a null pointer, not an error.
AnnotationPtr CoAnnotationCollection::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_children[index] : AnnotationPtr();
}

// Compares addresses, not contents, and looks at direct members only: an annotation inside a
// nested group gives kNoIndex.
int CoAnnotationCollection::IndexOf(const IAnnotation4Base* annotation) const
{
    const auto member = std::ranges::find(m_children, annotation, &AnnotationPtr::Get);
    return member == m_children.end() ? kNoIndex : static_cast<int>(member - m_children.begin());
}

// The first match in list order, or null if no member has a hint.
AnnotationPtr CoAnnotationCollection::FindWithSnapHint() const
{
    const auto member = std::ranges::find_if(m_children, [](const AnnotationPtr& candidate) {
        return !GetPropertyOr(*candidate, SnapHint, std::wstring()).empty();
    });
    return member == m_children.end() ? AnnotationPtr() : *member;
}

AnnotationPtr CoAnnotationCollection::HitTestByKind(PointF point, float scale, HitCode request, AnnotationKind kind,
                                                    HitCode& result) const
{
    return FindChildAt(point, scale, request, kind, result);
}

// A nested group answers for its members, and its own serial is not compared. A member without a
// serial counts as kNoTag.
bool CoAnnotationCollection::ContainsSerial(int serial) const
{
    return std::ranges::any_of(m_children, [serial](const AnnotationPtr& member) {
        const auto members = QueryAnnotationList(member);
        return members ? members->ContainsSerial(serial)
                       : GetPropertyOr(*member, PageSerial, CommonAttributes::kNoTag) == serial;
    });
}

// Refuses annotations that are not groupable, including those that do not answer the question.
// Insert skips this check.
HRESULT CoAnnotationCollection::Add(IAnnotation4Base* annotation, int index)
{
    return annotation && GetPropertyOr(*annotation, Groupable, false) ? Insert(annotation, index) : E_INVALIDARG;
}

HRESULT CoAnnotationCollection::Insert(IAnnotation4Base* annotation, int index)
{
    // A group that contained itself would send the recursive walks round without end.
    if (!annotation || annotation == this)
        return E_INVALIDARG;
    // An index outside the list appends: with three members, 1 inserts before the second, while 3
    // or kNoIndex adds at the end.
    m_children.emplace(index >= 0 && index < GetCount() ? m_children.begin() + index : m_children.end(), annotation);
    NoteStrokeWidthOf(annotation);
    UpdateBounds();
    return S_OK;
}

void CoAnnotationCollection::AddList(const IAnnotation4List& other)
{
    // The count is read once, so the loop ends even when `other` is this list and grows meanwhile.
    // Members that Add refuses are left out silently.
    for (int i = 0, count = other.GetCount(); i < count; ++i)
        Add(other.GetAt(i), kNoIndex);
    UpdateBounds();
}

// S_FALSE, which is not a failure code, says that the annotation was no direct member. Unlike
// Insert, this does not recompute the bounds.
HRESULT CoAnnotationCollection::Remove(const IAnnotation4Base* annotation)
{
    const int index = IndexOf(annotation);
    if (index == kNoIndex)
        return S_FALSE;
    m_children.erase(m_children.begin() + index);
    return S_OK;
}
