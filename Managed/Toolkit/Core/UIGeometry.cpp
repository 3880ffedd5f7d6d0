/*
 * Holds a widget's quads and turns them into panel-space geometry: ApplyTransform fills the
 * transformed copy from verts, and WriteToBuffers appends that copy with the matching uvs and
 * cols, so the three filled lists must run in step.
 */
#include "Managed/Toolkit/Core/UIGeometry.h"

namespace toolkit
{
void UIGeometry::Clear()
{
    verts.Clear();
    uvs.Clear();
    cols.Clear();
    mRtpVerts.Clear();
}

void UIGeometry::ApplyOffset(const Vector3& pivotOffset)
{
    for (int32_t i = 0; i < verts.size; ++i)
        verts.buffer[i] = verts.buffer[i] + pivotOffset;
}

void UIGeometry::ApplyTransform(const Matrix4x4& widgetToPanel, bool)
{
    const int32_t count = verts.size;
    // Emptied before the count test, so a widget without vertices leaves nothing behind for
    // WriteToBuffers to append.
    mRtpVerts.Clear();
    if (count == 0)
        return;
    for (int32_t i = 0; i < count; ++i)
        mRtpVerts.Add(widgetToPanel.MultiplyPoint3x4(verts.buffer[i]));
    // Directions go through MultiplyVector, which ignores the matrix's translation; normalising
    // brings them back to unit length.
    mRtpNormal = widgetToPanel.MultiplyVector(Vector3::back()).normalized();
    const Vector3 tangent = widgetToPanel.MultiplyVector(Vector3::right()).normalized();
    mRtpTan = Vector4(tangent.x, tangent.y, tangent.z, -1.0f);
}

void UIGeometry::WriteToBuffers(BetterList<Vector3>& v, BetterList<Vector2>& u, BetterList<Color32>& c,
                                BetterList<Vector3>* n, BetterList<Vector4>* t) const
{
    if (!mRtpVerts.buffer || mRtpVerts.size == 0)
        return;
    for (int32_t i = 0; i < mRtpVerts.size; ++i)
    {
        v.Add(mRtpVerts.buffer[i]);
        u.Add(uvs.buffer[i]);
        c.Add(cols.buffer[i]);
        if (n != nullptr)
        {
            n->Add(mRtpNormal);
            t->Add(mRtpTan);
        }
    }
}
}  // namespace toolkit
