// The smallest light-probe decomposition with both kinds of cell: probes
// 0-2 on the axes and probe 3 at the origin. The inner cell's matrix is the
// identity, so a point's weights are its coordinates; its hull face 0-1-2
// (x + y + z = 1) leads to outer cell 1, whose rows are constant (a, b, c).
#pragma once

#include <cmath>

#include "Runtime/Lighting/LightProbeInterpolation.h"

constexpr int kQuadraticOuterCell = -2;

inline LightProbeData MakeProbeCorner(int outerKind = kQuadraticOuterCell, float a = 0.0f, float b = 0.0f,
                                      float c = 0.0f)
{
    LightProbeData data;
    data.positions = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    const float r = 1.0f / std::sqrt(3.0f);
    data.hullRays = {{r, r, r}, {r, r, r}, {r, r, r}, {0, 0, 0}};
    Tetrahedron inner;
    for (int i = 0; i < 4; ++i)
        inner.indices[i] = i;
    for (int i = 0; i < 3; ++i)
        inner.matrix.e[i][i] = 1.0f;
    inner.neighbors[0] = inner.neighbors[1] = inner.neighbors[2] = 0;
    inner.neighbors[3] = 1;
    Tetrahedron outer;
    // Wound so that the outside of the hull is the positive side.
    outer.indices[0] = 0;
    outer.indices[1] = 2;
    outer.indices[2] = 1;
    outer.indices[3] = outerKind;
    outer.neighbors[0] = outer.neighbors[1] = outer.neighbors[2] = 1;
    outer.neighbors[3] = 0;
    outer.matrix.e[0][3] = a;
    outer.matrix.e[1][3] = b;
    outer.matrix.e[2][3] = c;
    data.tetrahedra = {inner, outer};
    return data;
}
