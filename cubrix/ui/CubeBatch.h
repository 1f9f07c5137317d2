// Collects the lit cubes of one drawing pass and draws them grouped by colour,
// one draw per colour: on a software renderer each separate draw with a
// changed light costs far more than the cube itself. Vertices are turned and
// placed on the CPU; the caller's modelview still applies.
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace cubrix_ui {

struct CubeInstance {
    float x, y, z;       // centre
    float angle;         // degrees about the axis
    float ax, ay, az;    // rotation axis (need not be unit length)
    float side;
};

class CubeBatch {
public:
    static constexpr int Groups = 8; // colour values -1..6

    // colour: a box colour value; anything outside -1..6 is drawn as None.
    void add(int colour, const CubeInstance &cube);
    // Draws every group through setLight(colour) then one batch of quads, and
    // empties the batch (keeping its storage).
    void flush(const std::function<void(int colour)> &setLight);
    bool empty() const;

    // Emits one cube's quads (inside glBegin(GL_QUADS)).
    static void emitCube(const CubeInstance &cube);

private:
    std::array<std::vector<CubeInstance>, Groups> groups_;
};

} // namespace cubrix_ui
