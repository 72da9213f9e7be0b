/*
 * Maps the elements of a page to kinds of annotation, builds the objects and lets them load or
 * save themselves. CreateAnnotationFromNode is the centre: KindOf finds the kind from the
 * element's name, attributes or class, the nesting is checked, and only then is an object made and
 * loaded. LoadAnnotationFromXmlString feeds it the root of a text, LoadAnnotationChildren the
 * children of an element. Brush definitions met on the way go into the table of
 * ReadBrushDefinitions, so the order of elements matters.
 */
#include "annotation/PageFormat.h"

#include "annotation/BrushDefinitions.h"
#include "annotation/objects/AnnotationCollection.h"
#include "annotation/objects/AnnotationFancyPen.h"
#include "annotation/objects/AnnotationHilighter.h"
#include "annotation/objects/AnnotationPen.h"
#include "annotation/objects/AnnotationShape.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"

namespace
{
using enum AnnotationKind;
using NamedKind = std::pair<std::string_view, AnnotationKind>;

// A name may stand here although CreateAnnotationObject returns null for its kind. Such an element
// ends in E_FAIL, while an unknown name ends in E_INVALIDARG.
constexpr NamedKind kElements[] = {
    {"path", Shape},
    {"polygon", Shape},
    {"rect", Shape},
    {"ellipse", Shape},
    {"arc", Shape},
    {"line", Line},
    {"text", Text},
    {"image", Image},
    {"flash", Flash},
    {"video", Video},
    {"downloadimage", DownloadedImage},
    {"learningobject", LearningObject},
    {"documentscanner", DocumentScanner},
};

constexpr NamedKind kGroupClasses[] = {
    {"fancypen", FancyPen},
    {"metafile", Metafile},
    {"animatedgif", Image},
    {"textshape", Text},
    {"questionchoice", QuestionChoice},
    {"question", Question},
    {"table", Table},
};

constexpr int kMaxNesting = 16;

std::optional<AnnotationKind> FindKind(std::span<const NamedKind> table, std::string_view name)
{
    const auto row = std::ranges::find(table, name, &NamedKind::first);
    return row == table.end() ? std::nullopt : std::optional(row->second);
}

// A "g" without a class, or an empty one of class "group", is no annotation. A class that the
// table does not know still loads as a plain group, so its children are kept.
std::optional<AnnotationKind> KindOfGroupElement(const TiXmlElement& element)
{
    const char* className = element.Attribute("class");
    if (!className || (EqualsNoCase(className, "group") && !element.FirstChildElement()))
        return std::nullopt;
    return FindKind(kGroupClasses, ToLower(className)).value_or(Group);
}

std::optional<AnnotationKind> KindOf(const TiXmlElement& element)
{
    const std::string_view name = element.Value();
    if (name == "polyline")
        return XmlGetIntAttributeWithDefault(&element, "hilighter", 0) ? Highlighter : Pen;
    if (name == "g")
        return KindOfGroupElement(element);
    return EqualsNoCase(name, "flashpanel") ? FlashPanel : FindKind(kElements, name);
}

// Each level of groups multiplies the cost of a hit test, and each textured pen within another that of drawing.
bool IsNestedTooDeeply(const TiXmlElement& element, AnnotationKind kind)
{
    // Counts the elements above this one, whatever their kind, up to the document node, which is
    // no element. Sixteen are allowed and the seventeenth is refused. A fancy pen is refused at
    // any depth inside another.
    int depth = 0;
    for (const TiXmlNode* node = element.Parent(); node && node->ToElement(); node = node->Parent())
    {
        if (++depth > kMaxNesting || (kind == FancyPen && KindOf(*node->ToElement()) == FancyPen))
            return true;
    }
    return false;
}

bool IsNamed(const TiXmlElement& element, std::string_view name)
{
    return element.Value() == name;
}

// Serves a text in which definitions stand beside the annotation instead of around it. The walk
// starts again at the parent's first child and ends at the first sibling that loads.
HRESULT CreateFirstAnnotationAfterDefinitions(const TiXmlNode* parent, AnnotationPtr& annotation)
{
    for (const TiXmlElement* element : XmlGetChildElements(parent))
    {
        // Definitions must be caught here: CreateAnnotationFromNode would answer a "defs" by
        // starting this same walk again, without end.
        if (IsNamed(*element, "defs"))
            ReadBrushDefinitions(*element);
        else if (SUCCEEDED(CreateAnnotationFromNode(*element, annotation)))
            return S_OK;
    }
    return E_INVALIDARG;
}

// A link that comes before any annotation is ignored without an error, but one without a target
// fails even then.
HRESULT AttachLinkToLast(const TiXmlElement& link, AnnotationArray& annotations)
{
    std::wstring target;
    const HRESULT result = XmlGetStringAttribute(&link, "xlink:href", target);
    if (SUCCEEDED(result) && !annotations.empty())
        annotations.back()->SetProperty(CStringProp(PropertyId::Shortcut, target));
    return result;
}
} // namespace

// A new kind needs a case here as well as a name that KindOf recognises.
AnnotationPtr CreateAnnotationObject(AnnotationKind kind)
{
    switch (kind)
    {
    case Pen:
        return MakeAnnotation<CoAnnotationPen>();
    case Shape:
        return MakeAnnotation<CoAnnotationShape>();
    case Group:
        return MakeAnnotation<CoAnnotationCollection>();
    case Highlighter:
        return MakeAnnotation<CoAnnotationHilighter>();
    case FancyPen:
        return MakeAnnotation<CoAnnotationFancyPen>();
    default:
        return {};
    }
}

CComPtr<IAnnotation4List> CreateAnnotationList()
{
    return MakeAnnotation<CoAnnotationCollection>();
}

HRESULT LoadAnnotationFromXmlString(std::string_view text, AnnotationPtr& annotation)
{
    annotation.Reset();
    TiXmlDocument document;
    if (const HRESULT result = XmlParseString(document, text); FAILED(result))
        return result;
    return CreateAnnotationFromNode(*XmlRootElement(&document), annotation);
}

HRESULT CreateAnnotationFromNode(const TiXmlElement& element, AnnotationPtr& annotation)
{
    annotation.Reset();
    if (IsNamed(element, "defs"))
        return CreateFirstAnnotationAfterDefinitions(element.Parent(), annotation);

    const auto kind = KindOf(element);
    if (!kind)
        return E_INVALIDARG;
    if (IsNestedTooDeeply(element, *kind))
    {
        LogWarning(L"Dropping an annotation that is nested too deeply");
        return E_INVALIDARG;
    }
    // The new object stays in a local until it has loaded, so a half-loaded annotation never
    // reaches the caller.
    const AnnotationPtr created = CreateAnnotationObject(*kind);
    if (!created || FAILED(created->LoadFromXml(element)))
        return E_FAIL;
    annotation = created;
    return S_OK;
}

HRESULT LoadAnnotationChildren(AnnotationArray& annotations, const TiXmlElement& element)
{
    // Children are taken in document order: a definition is in the table before the annotations
    // after it load, and an "a" sets the shortcut of the last annotation in the array. A failing
    // child is skipped, but a failing link ends the loop, and what was appended by then stays.
    for (const TiXmlElement* child : XmlGetChildElements(&element))
    {
        if (IsNamed(*child, "defs"))
        {
            ReadBrushDefinitions(*child);
        }
        else if (IsNamed(*child, "a"))
        {
            if (const HRESULT result = AttachLinkToLast(*child, annotations); FAILED(result))
                return result;
        }
        else if (AnnotationPtr annotation; SUCCEEDED(CreateAnnotationFromNode(*child, annotation)))
        {
            annotations.push_back(annotation);
        }
    }
    return S_OK;
}

HRESULT SaveAnnotationToXmlString(IAnnotation4Base* annotation, std::string& text, SaveMode mode)
{
    if (!annotation)
        return E_INVALIDARG;
    // The annotation writes to a separate buffer, so a save that fails halfway does not touch
    // `text`.
    const auto writer = CreateXmlStringWriter();
    const HRESULT result = annotation->SaveToXml(mode, *writer);
    if (SUCCEEDED(result))
        text = writer->GetText();
    return result;
}
