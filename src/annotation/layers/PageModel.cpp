/*
 * Keeps annotations in the order they were added, each with an id that stays fixed while indexes
 * shift: after ids 0, 1 and 2 are added and 1 is removed, id 2 sits at index 1.
 */
#include "annotation/layers/PageModel.h"

#include <algorithm>

AnnotationPtr CPageModel::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[index].annotation : AnnotationPtr();
}

AnnotationPtr CPageModel::FindById(int pageId) const
{
    const auto found = std::ranges::find(m_entries, pageId, &Entry::pageId);
    return found != m_entries.end() ? found->annotation : AnnotationPtr();
}

int CPageModel::Add(IAnnotation4Base* annotation)
{
    const int pageId = m_nextPageId++;
    if (annotation)
    {
        annotation->SetProperty(CLongProp(PropertyId::PageSerial, pageId));
        m_entries.push_back({annotation, pageId});
    }
    return pageId;
}

void CPageModel::RemoveById(int pageId)
{
    // An unknown id changes nothing, and a removed id is not given out again before Clear.
    std::erase_if(m_entries, [pageId](const Entry& entry) { return entry.pageId == pageId; });
}

void CPageModel::RemoveLast()
{
    if (!m_entries.empty())
        m_entries.pop_back();
}

void CPageModel::Clear()
{
    m_entries.clear();
    m_nextPageId = 0;
}
