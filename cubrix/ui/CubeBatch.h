// Collects the lit boxes of one drawing pass and draws them grouped by colour,
// one draw of one vertex array per colour: on a software renderer each separate
// draw with a changed light, and each vertex handed over on its own, cost far
// more than the box itself. Boxes are bevelled: their
// edges and corners are cut at an angle, so that the light picks them out.
// Vertices are turned and placed on the CPU; the caller's modelview still applies.
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace cubrix_ui {

struct CubeInstance {
    float x, y, z;    // centre
    float angle;      // degrees about the axis
    float ax, ay, az; // rotation axis (need not be unit length)
    float side;       // edge length of a cube
    // A box that is not a cube: its half extents along x, y and z (then side
    // is not used). Zero for a cube.
    float hx = 0, hy = 0, hz = 0;
};

class CubeBatch {
public:
    static constexpr int Wall = 7;   // the group of the walls
    static constexpr int Groups = 9; // colour values -1..6, then the walls

    // colour: a box colour value or Wall; anything else is drawn as None.
    void add(int colour, const CubeInstance& cube);
    // Draws every group through setLight(colour) then one batch of quads, and
    // empties the batch (keeping its storage).
    void flush(const std::function<void(int colour)>& setLight);
    bool empty() const;

    // Draws one box on its own (as quads; its corners are triangles given as
    // quads with a repeated corner).
    static void drawCube(const CubeInstance& cube);

private:
    // Appends a box's vertices: normal x, y, z then position x, y, z each.
    static void appendCube(const CubeInstance& cube, std::vector<float>& out);
    static void drawArray(const std::vector<float>& vertices);

    std::array<std::vector<CubeInstance>, Groups> groups_;
    std::vector<float> vertices_; // reused from draw to draw
};

} // namespace cubrix_ui
