// Makes annotations, and turns them into and from the page format: UTF-8 XML modelled on SVG, one element for each
// annotation. The text may come from any participant, so nothing in it is trusted. See docs/page-format.md.
#pragma once

#include "annotation/Annotation4List.h"

#include <string_view>

// An empty annotation; null for a kind that cannot be built.
AnnotationPtr CreateAnnotationObject(AnnotationKind kind);
// The list of a new, empty group.
CComPtr<IAnnotation4List> CreateAnnotationList();

// E_INVALIDARG for a text that is no annotation, E_FAIL for one that cannot be built. `annotation` is then null.
HRESULT LoadAnnotationFromXmlString(std::string_view text, AnnotationPtr& annotation);
HRESULT CreateAnnotationFromNode(const TiXmlElement& element, AnnotationPtr& annotation);
// Appends the annotations among the element's children, and drops those that cannot be built.
HRESULT LoadAnnotationChildren(AnnotationArray& annotations, const TiXmlElement& element);

// `text` changes only on success.
HRESULT SaveAnnotationToXmlString(IAnnotation4Base* annotation, std::string& text, SaveMode mode = SaveMode::Full);
