#pragma once
// One outline with the seed points the puzzle pieces grow from.

#include "MeshRecords.h"

namespace mendora {

class CShapeTemplate {
public:
    // Appends an outline point (counter-clockwise order); false when full.
    bool AddOutlinePoint(double x, double y);
    // Appends a seed point; seed s grows piece s. False when full.
    bool AddSeed(double x, double y);
    void Clear();

    int OutlineCount() const { return m_outlineCount; }
    const SPoint* Outline() const { return m_outline; }
    int SeedCount() const { return m_seedCount; }
    const SPoint* Seeds() const { return m_seeds; }

private:
    SPoint m_outline[kMaxOutlinePoints];
    int m_outlineCount = 0;
    SPoint m_seeds[kMaxSeeds];
    int m_seedCount = 0;
};

} // namespace mendora
