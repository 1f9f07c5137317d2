#include "ShapeLibrary.h"

#include <cmath>

namespace mendora {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Coordinates of the computed outlines are kept to two decimals, like the
// heart's table.
double Round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The right half of the heart, from the bottom tip up over the right lobe to
// the notch; the left half mirrors points 21 down to 1.
constexpr SPoint kHeartRight[23] = {
    {0.0, -268.1},    {35.96, -243.14}, {70.46, -216.35}, {103.5, -187.75}, {134.96, -157.45}, {164.78, -125.51},
    {192.84, -92.02}, {219.09, -57.1},  {243.44, -20.83}, {265.82, 16.69},  {284.16, 51.29},   {296.96, 88.3},
    {299.73, 127.36}, {292.31, 165.8},  {275.18, 201.02}, {249.53, 230.6},  {217.08, 252.53},  {180.08, 265.33},
    {141.02, 268.1},  {102.57, 260.68}, {67.23, 243.79},  {33.32, 224.21},  {0.0, 204.98},
};

constexpr SPoint kHeartSeeds[9] = {
    {0, 40},          {118.5, -172.75},  {253.44, -2.83},  {262.18, 216.02},  {85.23, 251.79},
    {-85.23, 251.79}, {-262.18, 216.02}, {-253.44, -2.83}, {-118.5, -172.75},
};

} // namespace

const char* CShapeLibrary::NameOfSlot(int slot)
{
    switch (slot) {
    case kEllipseSlot: return "ellipse";
    case kHeartSlot: return "heart";
    case kWheelSlot: return "wheel";
    default: return nullptr;
    }
}

int CShapeLibrary::SlotOfName(std::string_view name)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (NameOfSlot(slot) && name == NameOfSlot(slot))
            return slot;
    return -1;
}

CShapeLibrary::CShapeLibrary()
{
    MakeEllipse(m_slots[kEllipseSlot]);
    MakeHeart(m_slots[kHeartSlot]);
    MakeWheel(m_slots[kWheelSlot]);
}

void CShapeLibrary::MakeEllipse(CShapeTemplate& t)
{
    // 34 points counter-clockwise from the bottom, 280 wide and 210 high (half axes).
    constexpr int kPoints = 34;
    for (int i = 0; i < kPoints; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / kPoints;
        t.AddOutlinePoint(Round2(280.0 * std::cos(a)), Round2(210.0 * std::sin(a)));
    }
    t.AddSeed(0, 0);
    t.AddSeed(-170, 20);
    t.AddSeed(170, -20);
}

void CShapeLibrary::MakeHeart(CShapeTemplate& t)
{
    for (const SPoint& p : kHeartRight)
        t.AddOutlinePoint(p.x, p.y);
    for (int i = 21; i >= 1; --i)
        t.AddOutlinePoint(-kHeartRight[i].x, kHeartRight[i].y);
    for (const SPoint& s : kHeartSeeds)
        t.AddSeed(s.x, s.y);
}

void CShapeLibrary::MakeWheel(CShapeTemplate& t)
{
    // 17 teeth of four points each: root, tip, tip, root, counter-clockwise.
    constexpr int kTeeth = 17;
    constexpr double kRoot = 215.0;
    constexpr double kTip = 265.0;
    const double step = 2 * kPi / kTeeth;
    for (int k = 0; k < kTeeth; ++k) {
        const double a0 = -kPi / 2 + step * k;
        const double fractions[4] = {0.0, 0.18, 0.5, 0.68};
        const double radii[4] = {kRoot, kTip, kTip, kRoot};
        for (int p = 0; p < 4; ++p) {
            const double a = a0 + step * fractions[p];
            t.AddOutlinePoint(Round2(radii[p] * std::cos(a)), Round2(radii[p] * std::sin(a)));
        }
    }
    t.AddSeed(0, 0);
    for (int s = 0; s < 8; ++s) {
        const double a = 2 * kPi * s / 8 + kPi / 8;
        t.AddSeed(Round2(160.0 * std::cos(a)), Round2(160.0 * std::sin(a)));
    }
}

} // namespace mendora
