/*
 * Finds or lazily creates the record for a native context handle, makes it current, then has the
 * dispatch reset its state against that record's vertex array. The table owns its records through
 * raw pointers and deletes them in the destructor. After ForgetGLObjects no record is current, so
 * SwitchContext has to run again before the accessors for the current context give anything.
 */
#include "Runtime/GfxDevice/opengles/ContextTableGLES.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

ContextTableGLES::ContextTableGLES(GLDispatchGLES& dispatch) : m_Dispatch(dispatch) {}

ContextTableGLES::~ContextTableGLES()
{
    for (auto& entry : m_Records)
    {
        ContextRecordGLES* record = entry.second;
        m_Dispatch.DeleteVertexArray(record->vertexArray);
        record->framebuffers.DeleteFramebuffers();
        LabelDeleteObject(record, kMemGfxDeviceId);
    }
}

ContextRecordGLES* ContextTableGLES::CreateRecord()
{
    auto* record = LabelNewObject<ContextRecordGLES>(kMemGfxDeviceId, m_Dispatch);
    if (m_Dispatch.GetCaps().gles.useVertexArrayObjects)
        record->vertexArray = m_Dispatch.CreateVertexArray();
    return record;
}

ContextRecordGLES& ContextTableGLES::SwitchContext(intptr_t handle)
{
    // The master key stands for the first record made, so a master created under handle 500 is
    // found again with key 1. On an empty table the key is an ordinary handle, and its record
    // becomes the master.
    if (handle == kMasterContextKey && !m_Records.empty())
    {
        m_Current = m_Master;
        m_CurrentHandle = m_MasterHandle;
    }
    else if (handle != m_CurrentHandle || m_Current == nullptr)
    {
        auto found = m_Records.find(handle);
        if (found == m_Records.end())
        {
            ContextRecordGLES* record = CreateRecord();
            if (m_Records.empty())
            {
                m_Master = record;
                m_MasterHandle = handle;
            }
            found = m_Records.emplace(handle, record).first;
        }
        m_Current = found->second;
        m_CurrentHandle = handle;
    }
    m_Dispatch.ResetState(m_Current->vertexArray);
    return *m_Current;
}

FramebufferManagerGLES* ContextTableGLES::CurrentFramebufferManager() const
{
    return m_Current != nullptr ? &m_Current->framebuffers : nullptr;
}

void ContextTableGLES::ForgetGLObjects()
{
    for (auto& entry : m_Records)
    {
        ContextRecordGLES* record = entry.second;
        record->framebuffers.ForgetFramebuffers();
        if (m_Dispatch.GetCaps().gles.useVertexArrayObjects)
            record->vertexArray = m_Dispatch.CreateVertexArray();
    }
    // Null forces a lookup on the next switch, even for handle 0.
    m_Current = nullptr;
    m_CurrentHandle = 0;
}
