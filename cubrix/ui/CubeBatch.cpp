#include "CubeBatch.h"

#include <GL/gl.h>

#include <cmath>

namespace cubrix_ui {

namespace {

// Corner signs of the six faces, counter-clockwise seen from outside, with the
// face normal first.
constexpr float Faces[6][5][3] = {
    {{0, 0, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
    {{0, 0, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    {{0, 1, 0}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
    {{0, -1, 0}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, 0, 0}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
    {{-1, 0, 0}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
};

int groupOf(int colour) { return colour >= -1 && colour <= 6 ? colour + 1 : 0; }

} // namespace

void CubeBatch::add(int colour, const CubeInstance &cube) { groups_[groupOf(colour)].push_back(cube); }

bool CubeBatch::empty() const
{
    for (const auto &g : groups_)
        if (!g.empty())
            return false;
    return true;
}

void CubeBatch::emitCube(const CubeInstance &c)
{
    // Rotation matrix about the axis, as glRotatef builds it.
    float x = c.ax, y = c.ay, z = c.az;
    const float len = std::sqrt(x * x + y * y + z * z);
    if (len > 0)
        x /= len, y /= len, z /= len;
    const float a = c.angle * 3.14159265f / 180.f;
    const float s = std::sin(a), co = std::cos(a), t = 1 - co;
    const float m[3][3] = {
        {x * x * t + co, x * y * t - z * s, x * z * t + y * s},
        {y * x * t + z * s, y * y * t + co, y * z * t - x * s},
        {z * x * t - y * s, z * y * t + x * s, z * z * t + co},
    };
    const float h = c.side / 2;
    for (const auto &face : Faces) {
        const float *n = face[0];
        glNormal3f(m[0][0] * n[0] + m[0][1] * n[1] + m[0][2] * n[2], m[1][0] * n[0] + m[1][1] * n[1] + m[1][2] * n[2],
                   m[2][0] * n[0] + m[2][1] * n[1] + m[2][2] * n[2]);
        for (int k = 1; k <= 4; ++k) {
            const float vx = face[k][0] * h, vy = face[k][1] * h, vz = face[k][2] * h;
            glVertex3f(c.x + m[0][0] * vx + m[0][1] * vy + m[0][2] * vz, c.y + m[1][0] * vx + m[1][1] * vy + m[1][2] * vz,
                       c.z + m[2][0] * vx + m[2][1] * vy + m[2][2] * vz);
        }
    }
}

void CubeBatch::flush(const std::function<void(int colour)> &setLight)
{
    for (int g = 0; g < Groups; ++g) {
        auto &cubes = groups_[g];
        if (cubes.empty())
            continue;
        setLight(g - 1);
        glBegin(GL_QUADS);
        for (const CubeInstance &c : cubes)
            emitCube(c);
        glEnd();
        cubes.clear();
    }
}

} // namespace cubrix_ui
