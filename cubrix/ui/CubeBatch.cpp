#include "CubeBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace cubrix_ui {

namespace {

// How much of an edge the bevel cuts away, as a share of the half extent.
constexpr float Bevel = 0.22f;

struct Vec {
    float x, y, z;
};

// One facet of the unit box: its normal and four corners, counter-clockwise
// seen from outside. A corner coordinate of 1 (or -1) lies on the box's outer
// face, 2 (or -2) on the line where the bevel begins.
struct Facet {
    Vec normal;
    Vec corner[4];
};

Vec cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec minus(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Makes a facet's corners run counter-clockwise about its normal.
Facet wound(Facet f)
{
    if (dot(cross(minus(f.corner[1], f.corner[0]), minus(f.corner[2], f.corner[0])), f.normal) < 0)
        std::swap(f.corner[1], f.corner[3]);
    return f;
}

// The 26 facets of the unit box: 6 faces, 12 edges, 8 corners.
struct UnitBox {
    std::array<Facet, 26> facets{};
    UnitBox()
    {
        int n = 0;
        auto axisVec = [](int axis, float v) {
            Vec r{0, 0, 0};
            (axis == 0 ? r.x : axis == 1 ? r.y : r.z) = v;
            return r;
        };
        auto set = [](Vec& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; };
        // Faces: the outer value on the face's axis, inner values on the others.
        for (int axis = 0; axis < 3; ++axis)
            for (float s : {-1.f, 1.f}) {
                Facet f{axisVec(axis, s), {}};
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    Vec p{0, 0, 0};
                    set(p, axis, s);
                    set(p, u, su[k] * 2);
                    set(p, v, sv[k] * 2);
                    f.corner[k] = p;
                }
                facets[n++] = wound(f);
            }
        // Edges between two faces a and b, running along the third axis t.
        for (int t = 0; t < 3; ++t) {
            const int a = (t + 1) % 3, b = (t + 2) % 3;
            for (float sa : {-1.f, 1.f})
                for (float sb : {-1.f, 1.f}) {
                    Vec normal{0, 0, 0};
                    set(normal, a, sa * 0.7071f);
                    set(normal, b, sb * 0.7071f);
                    Facet f{normal, {}};
                    const float st[4] = {-2, 2, 2, -2};
                    for (int k = 0; k < 4; ++k) {
                        Vec p{0, 0, 0};
                        set(p, t, st[k]);
                        const bool onA = k < 2;
                        set(p, a, onA ? sa : sa * 2);
                        set(p, b, onA ? sb * 2 : sb);
                        f.corner[k] = p;
                    }
                    facets[n++] = wound(f);
                }
        }
        // Corners: a triangle, its last corner repeated.
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f})
                for (float sz : {-1.f, 1.f}) {
                    Facet f{{sx * 0.577f, sy * 0.577f, sz * 0.577f},
                            {{sx, sy * 2, sz * 2}, {sx * 2, sy, sz * 2}, {sx * 2, sy * 2, sz}, {sx * 2, sy * 2, sz}}};
                    if (dot(cross(minus(f.corner[1], f.corner[0]), minus(f.corner[2], f.corner[0])), f.normal) < 0)
                        std::swap(f.corner[0], f.corner[1]);
                    facets[n++] = f;
                }
    }
};

const UnitBox& unitBox()
{
    static const UnitBox box;
    return box;
}

int groupOf(int colour)
{
    return colour >= -1 && colour <= 7 ? colour + 1 : 0;
}

} // namespace

void CubeBatch::add(int colour, const CubeInstance& cube)
{
    groups_[groupOf(colour)].push_back(cube);
}

bool CubeBatch::empty() const
{
    for (const auto& g : groups_)
        if (!g.empty())
            return false;
    return true;
}

void CubeBatch::appendCube(const CubeInstance& c, std::vector<float>& out)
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
    const bool cube = c.hx <= 0;
    const float hx = cube ? c.side / 2 : c.hx, hy = cube ? c.side / 2 : c.hy, hz = cube ? c.side / 2 : c.hz;
    // A bevel as wide on every edge: the smallest extent decides it.
    const float bevel = Bevel * std::min({hx, hy, hz});
    auto coordinate = [bevel](float unit, float half) {
        const float sign = unit < 0 ? -1.f : 1.f;
        return std::abs(unit) > 1.5f ? sign * (half - bevel) : sign * half;
    };
    for (const Facet& f : unitBox().facets) {
        const Vec& n = f.normal;
        const float nx = m[0][0] * n.x + m[0][1] * n.y + m[0][2] * n.z;
        const float ny = m[1][0] * n.x + m[1][1] * n.y + m[1][2] * n.z;
        const float nz = m[2][0] * n.x + m[2][1] * n.y + m[2][2] * n.z;
        for (const Vec& u : f.corner) {
            const float vx = coordinate(u.x, hx), vy = coordinate(u.y, hy), vz = coordinate(u.z, hz);
            out.insert(out.end(), {nx, ny, nz, c.x + m[0][0] * vx + m[0][1] * vy + m[0][2] * vz,
                                   c.y + m[1][0] * vx + m[1][1] * vy + m[1][2] * vz,
                                   c.z + m[2][0] * vx + m[2][1] * vy + m[2][2] * vz});
        }
    }
}

void CubeBatch::drawArray(const std::vector<float>& vertices)
{
    if (vertices.empty())
        return;
    const GLsizei stride = 6 * sizeof(float);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glNormalPointer(GL_FLOAT, stride, vertices.data());
    glVertexPointer(3, GL_FLOAT, stride, vertices.data() + 3);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size() / 6));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void CubeBatch::drawCube(const CubeInstance& cube)
{
    thread_local std::vector<float> vertices;
    vertices.clear();
    appendCube(cube, vertices);
    drawArray(vertices);
}

void CubeBatch::flush(const std::function<void(int colour)>& setLight)
{
    for (int g = 0; g < Groups; ++g) {
        auto& cubes = groups_[g];
        if (cubes.empty())
            continue;
        setLight(g - 1);
        vertices_.clear();
        for (const CubeInstance& c : cubes)
            appendCube(c, vertices_);
        drawArray(vertices_);
        cubes.clear();
    }
}

} // namespace cubrix_ui
