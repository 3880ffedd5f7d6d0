// GPUSkinPoseBuffer: the bone matrices of one skinned mesh as a device keeps
// them for skinning on the GPU; made and deleted by the device.
#pragma once

class GPUSkinPoseBuffer
{
public:
    virtual int GetBoneCount() const = 0;
    virtual ~GPUSkinPoseBuffer() = default;
};
