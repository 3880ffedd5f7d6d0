// The GLES device's transform matrices, with the world-view product computed
// only when asked for and out of date, and the front-face winding.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

// Only stores the matrix and raises the flag. The product is left to GetWorldViewMatrix, so many
// world changes between two reads cost one multiplication.
void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.worldMatrix = matrix;
    m_State.transformDirty |= kTransformDirtyWorld;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    // Both flags are raised because the view feeds the world-view product and the world matrix is
    // reset below.
    m_State.transformDirty |= kTransformDirtyWorld | kTransformDirtyView;
    m_BuiltinParamValues.SetMatrix(kBuiltinMatrixView, matrix);
    // The product takes the projection stored at this moment, so the projection to be used has to
    // be set before the view.
    m_BuiltinParamValues.SetMatrix(kBuiltinMatrixViewProjection,
                                   m_BuiltinParamValues.GetMatrix(kBuiltinMatrixProjection) * matrix);
    // A new view discards the world matrix, so callers must set the world after the view, not
    // before it.
    m_State.worldMatrix.SetIdentity();
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projectionMatrix = matrix;
    m_BuiltinParamValues.SetMatrix(kBuiltinMatrixProjection, matrix);
    m_State.transformDirty |= kTransformDirtyProjection;
}

const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix()
{
    if (m_State.transformDirty & (kTransformDirtyWorld | kTransformDirtyView))
    {
        m_State.worldViewMatrix = GetViewMatrix() * m_State.worldMatrix;
        // Only the two flags the product depends on are cleared. A raised projection flag survives
        // this call.
        m_State.transformDirty &= ~static_cast<uint32_t>(kTransformDirtyWorld | kTransformDirtyView);
    }
    return m_State.worldViewMatrix;
}

const Matrix4x4f& GfxDeviceGLES::GetViewMatrix() const { return m_BuiltinParamValues.GetMatrix(kBuiltinMatrixView); }

void GfxDeviceGLES::ApplyWinding()
{
    // Each flag flips the winding once, so two flips cancel: both false or both true gives GL_CW,
    // exactly one true gives GL_CCW.
    m_Dispatch.gl.glFrontFace(m_State.negativeScaleWinding == m_InvertCulling ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetInvertCulling(bool invert)
{
    if (invert == m_InvertCulling)
        return;
    m_InvertCulling = invert;
    // Runs after the member is stored, since ApplyWinding reads both flags from the object.
    ApplyWinding();
}

void GfxDeviceGLES::SetNegativeScaleWinding(bool negative)
{
    if (negative == m_State.negativeScaleWinding)
        return;
    m_State.negativeScaleWinding = negative;
    ApplyWinding();
}

void GfxDeviceGLES::SetForceCullMode(GfxCullMode mode)
{
    if (mode == m_ForceCullMode)
        return;
    m_ForceCullMode = mode;
    SetRasterState(nullptr);
}
