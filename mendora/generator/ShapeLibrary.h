#pragma once
// The ten template slots. Slot 1 holds the heart, the shape every puzzle is
// cut from; slot 0 an ellipse and slot 2 a toothed wheel; slots 3 to 9 are
// empty.

#include <string_view>

#include "ShapeTemplate.h"

namespace mendora {

class CShapeLibrary {
public:
    static constexpr int kSlotCount = 10;
    static constexpr int kEllipseSlot = 0;
    static constexpr int kHeartSlot = 1;
    static constexpr int kWheelSlot = 2;

    CShapeLibrary();

    // 0 <= slot < kSlotCount.
    const CShapeTemplate& Slot(int slot) const { return m_slots[slot]; }

    // The name a filled slot is known by in the player's records ("ellipse",
    // "heart", "wheel"); nullptr for an empty or unknown slot.
    static const char* NameOfSlot(int slot);
    // The slot of a name, or -1.
    static int SlotOfName(std::string_view name);

private:
    void MakeEllipse(CShapeTemplate& t);
    void MakeHeart(CShapeTemplate& t);
    void MakeWheel(CShapeTemplate& t);

    CShapeTemplate m_slots[kSlotCount];
};

} // namespace mendora
