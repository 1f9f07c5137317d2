/*
 * Fills a template's fixed arrays from the front and refuses a point once its array is full.
 */
#include "ShapeTemplate.h"

namespace mendora {

bool CShapeTemplate::AddOutlinePoint(double x, double y)
{
    if (m_outlineCount >= kMaxOutlinePoints)
        return false;
    m_outline[m_outlineCount++] = SPoint{x, y};
    return true;
}

bool CShapeTemplate::AddSeed(double x, double y)
{
    if (m_seedCount >= kMaxSeeds)
        return false;
    m_seeds[m_seedCount++] = SPoint{x, y};
    return true;
}

void CShapeTemplate::Clear()
{
    // The old points stay stored but no longer count.
    m_outlineCount = 0;
    m_seedCount = 0;
}

} // namespace mendora
