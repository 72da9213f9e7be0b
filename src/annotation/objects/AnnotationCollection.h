// The group: an annotation and, through the same reference count, the list of its members.
#pragma once

#include "annotation/Annotation4List.h"
#include "annotation/objects/CompoundAnnotation.h"

#include <functional>

// Members are kept in the inherited m_children. The list methods index, count and clear that
// container, while the annotation methods answer for the group as a whole. Each of the two bases
// can be the type through which a caller holds the object.
class CoAnnotationCollection final : public CCompoundAnnotation, public IAnnotation4List
{
public:
    explicit CoAnnotationCollection(const ISystemFunctions& clock = SystemClock()) : CCompoundAnnotation(clock) {}

    STDMETHODIMP QueryInterface(REFIID interfaceId, void** object) override;
    // A reference taken through either base has to land on one count, so this call and Release
    // both forward to CCompoundAnnotation. With separate counts, letting go of one interface could
    // destroy a group that is still held through the other.
    STDMETHODIMP_(ULONG) AddRef() override { return CCompoundAnnotation::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CCompoundAnnotation::Release(); }

    AnnotationKind GetKind() const override { return AnnotationKind::Group; }
    HRESULT GetProperty(CAnnProp& property) override;
    HRESULT SetProperty(const CAnnProp& property) override;
    HRESULT LoadFromXml(const TiXmlElement& element) override;
    CRect GetDirtyRect(bool withHandles, float scale) const override;
    void DrawShortcutIcon(QDGraphicsContext& context, float scale) const override;
    void DrawSoundIcon(QDGraphicsContext& context, float scale) const override;
    // The group's own mirroring and rotation are never applied.
    InkPoints GetPoints(PointSpace space) const override;
    HRESULT SetInkStroke(std::span<const POINT> points, COLORREF color, float width, int transparency) override;
    HRESULT EraseAtPoint(CPoint centre, int radius, CRect& dirty) override;
    HRESULT EraseInQuad(const Quad& quad, CRect& dirty) override;
    HRESULT EraseInRegion(const QDRegion& region, CRect& dirty) override;
    HRESULT SplitAtBreaks(bool& split, AnnotationArray& pieces) override;

    // Counts the direct entries, so a group inside this one counts as one. The cast gives the
    // signed type that GetAt, Add and Insert take as an index.
    int GetCount() const override { return static_cast<int>(m_children.size()); }
    AnnotationPtr GetAt(int index) const override;
    int IndexOf(const IAnnotation4Base* annotation) const override;
    AnnotationPtr FindWithSnapHint() const override;
    AnnotationPtr HitTestByKind(PointF point, float scale, HitCode request, AnnotationKind kind,
                                HitCode& result) const override;
    bool ContainsSerial(int serial) const override;
    HRESULT Add(IAnnotation4Base* annotation, int index) override;
    HRESULT Insert(IAnnotation4Base* annotation, int index) override;
    void AddList(const IAnnotation4List& other) override;
    HRESULT Remove(const IAnnotation4Base* annotation) override;
    // Empties the list and leaves the bounds as they are; recomputing them is the separate step
    // UpdateBounds.
    void Clear() override { m_children.clear(); }
    void UpdateBounds() override { ComputeBoundsFromChildren(); }

private:
    bool NeedsRasterSave(SaveMode mode) const override;
    HRESULT SaveElement(SaveMode mode, IQuelmXMLWriter& writer) override;
    void UnrotateLoadedMembers();
    void NoteStrokeWidthOf(IAnnotation4Base* member);
    // The type of `draw` is taken from DrawSoundIcon, so a method of IAnnotation4Base with the
    // same signature fits as well. DrawShortcutIcon has the same parameters here, which lets one
    // loop serve both icons.
    void DrawMemberIcons(QDGraphicsContext& context, float scale,
                         decltype(&IAnnotation4Base::DrawSoundIcon) draw) const;
    // Lets `erase` work on each member that is not locked, and returns what to repaint on the page.
    CRect EraseMembers(const std::function<void(IAnnotation4Base& member, CRect& dirty)>& erase);

    // Of the members at any depth.
    int m_widestStroke = 0;
};
