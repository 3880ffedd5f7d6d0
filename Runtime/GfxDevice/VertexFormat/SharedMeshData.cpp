// Creating the shared record and its deep copy.
#include "Runtime/GfxDevice/VertexFormat/SharedMeshData.h"

#include "Runtime/Memory/LabelAllocation.h"

SharedMeshData::SharedMeshData(MemLabelIdentifier label)
    : ThreadSharedObject(kMemVertexDataId), m_IndexBuffer(label), m_BindPose(label), m_Skin(label),
      m_CachedWeights2(label), m_CachedWeights1(label)
{}

SharedMeshData::SharedMeshData(const SharedMeshData& source)
    : ThreadSharedObject(kMemVertexDataId), m_IndexBuffer(source.m_IndexBuffer), m_BindPose(source.m_BindPose),
      m_Skin(source.m_Skin), m_CachedWeights2(source.m_CachedWeights2), m_CachedWeights1(source.m_CachedWeights1)
{
    // The new record's vertex data is still empty here, as CopyConstruct demands. Passing the
    // source's full channel mask keeps every channel in its stream and format.
    m_VertexData.CopyConstruct(source.m_VertexData, source.m_VertexData.GetChannelMask());
}

// The record is allocated under the same label both constructors hand to ThreadSharedObject;
// `arraysLabel` reaches only the arrays.
SharedMeshData* SharedMeshData::Create(MemLabelIdentifier arraysLabel)
{
    return LabelNewObject<SharedMeshData>(kMemVertexDataId, arraysLabel);
}

SharedMeshData* SharedMeshData::CreateCopy(const SharedMeshData& source)
{
    return LabelNewObject<SharedMeshData>(kMemVertexDataId, source);
}
