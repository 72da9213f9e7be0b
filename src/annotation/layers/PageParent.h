// A window that shows a page, and the list in which such windows are kept.
#pragma once

#include "framework/Geometry.h"

#include <algorithm>
#include <vector>

class IPageParent
{
public:
    virtual ~IPageParent() = default;

    // The rectangle is in page units; null means the whole page. Unless `defer` is set, the window repaints at once.
    virtual void Invalidate(const RECT* rect, bool defer) = 0;
};

// Does not own the windows.
class CPageParents
{
public:
    // False for null and for a window that is listed already.
    bool Add(IPageParent* parent)
    {
        if (!parent || std::ranges::find(m_parents, parent) != m_parents.end())
            return false;
        m_parents.push_back(parent);
        return true;
    }

    void Remove(IPageParent* parent) { std::erase(m_parents, parent); }
    std::vector<IPageParent*> GetAll() const { return m_parents; }
    bool IsEmpty() const { return m_parents.empty(); }

    void Invalidate(const RECT* rect, bool defer) const
    {
        // By index, since a repaint may add or remove a window.
        for (size_t i = 0; i < m_parents.size(); ++i)
            m_parents[i]->Invalidate(rect, defer);
    }

private:
    std::vector<IPageParent*> m_parents;
};
