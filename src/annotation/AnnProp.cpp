/*
 * Compares property values: two non-null fills by their content, the rest by stored type and
 * value.
 */
#include "annotation/AnnProp.h"

#include "annotation/BrushConfigure.h"

bool CAnnProp::Equals(const CAnnProp& other) const
{
    const Fill* mine = std::get_if<Fill>(&m_value);
    const Fill* theirs = std::get_if<Fill>(&other.m_value);
    if (mine && theirs && *mine && *theirs)
        return (*mine)->Equals(**theirs);
    return m_value == other.m_value;
}
