// UIGeometry: a widget's quads as its subclass filled them, and their copy
// in the panel's space with one normal and one tangent for the whole flat
// widget. Keeping both lets a moved parent re-transform the stored quads
// without refilling them.
#pragma once

#include "Managed/Engine/Color32.h"
#include "Managed/Engine/Matrix4x4.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Managed/Engine/Vector4.h"
#include "Managed/Toolkit/Core/BetterList.h"

namespace toolkit
{
using MoxelEngine::Color32;
using MoxelEngine::Matrix4x4;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;

class UIGeometry
{
public:
    // Filled by the widget, four per quad, in the widget's space.
    BetterList<Vector3> verts;
    BetterList<Vector2> uvs;
    BetterList<Color32> cols;

    bool hasVertices() const { return verts.size > 0; }
    // Transformed since the last fill of this many positions.
    bool hasTransformed() const { return mRtpVerts.size > 0 && mRtpVerts.size == verts.size; }

    void Clear();
    void ApplyOffset(const Vector3& pivotOffset);
    // The normal and tangent are derived whatever `normals` says; writing
    // decides whether they reach a mesh.
    void ApplyTransform(const Matrix4x4& widgetToPanel, bool normals);
    // Appends the transformed geometry; n and t are given together or not at all.
    void WriteToBuffers(BetterList<Vector3>& v, BetterList<Vector2>& u, BetterList<Color32>& c, BetterList<Vector3>* n,
                        BetterList<Vector4>* t) const;

    const BetterList<Vector3>& transformedVerts() const { return mRtpVerts; }
    const Vector3& normal() const { return mRtpNormal; }
    const Vector4& tangent() const { return mRtpTan; }

private:
    BetterList<Vector3> mRtpVerts;
    Vector3 mRtpNormal{0.0f, 0.0f, 0.0f};
    Vector4 mRtpTan{0.0f, 0.0f, 0.0f, 0.0f};
};
}  // namespace toolkit
