// The GLES device's doors into transform-feedback skinning: pose buffers
// and skinning requests.
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

// Passes skinning requests on to the transform-feedback code, and is the place where the generic
// pose buffer becomes the concrete one. Creation returns null when the device lacks transform
// feedback, and the other calls ignore a null pose, so callers may pass that result along. The
// casts are unchecked: a pose must come from this device's create call.
GPUSkinPoseBuffer* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    if (!m_Dispatch.GetCaps().hasTransformFeedback)
        return nullptr;
    return LabelNewObject<TransformFeedbackSkinPoseBuffer>(kMemGfxDeviceId);
}

void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* pose)
{
    // The memory label must be the one used at creation.
    if (pose != nullptr)
        LabelDeleteObject(static_cast<TransformFeedbackSkinPoseBuffer*>(pose), kMemGfxDeviceId);
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* pose, const Matrix4x4f* bones, int boneCount)
{
    if (pose != nullptr)
        UpdatePoseBuffer(*static_cast<TransformFeedbackSkinPoseBuffer*>(pose), bones, boneCount);
}

void GfxDeviceGLES::SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneData, GPUSkinPoseBuffer* pose,
                              VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask,
                              bool flush)
{
    if (pose != nullptr)
        ::SkinOnGPU(source, boneData, *static_cast<TransformFeedbackSkinPoseBuffer*>(pose), destination, vertexCount,
                    bonesPerVertex, channelMask, flush);
}
