// MoxelEngine.AudioClip's sample hooks.
#include "Managed/Engine/AudioClip.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Passes the engine's sample requests to the script callbacks held in the clip's two fields; a
// request whose field is null is dropped, so data is then left as it came. The registrations below
// describe the fields, the hooks and both callback types to the script runtime.
void AudioClip::InvokePCMReaderCallback_Internal(ostrac::Array<float> data)
{
    if (m_PCMReaderCallback)
        m_PCMReaderCallback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    if (m_PCMSetPositionCallback)
        m_PCMSetPositionCallback->Invoke(position);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioClip, MoxelEngine::Object)
{
    OSTRAC_FIELDS(m_PCMReaderCallback, m_PCMSetPositionCallback).Private();
    OSTRAC_METHOD(InvokePCMReaderCallback_Internal);
    OSTRAC_METHOD(InvokePCMSetPositionCallback_Internal);
}
// A nested class is registered under its outer class's name and its own, joined by a slash.
MOXEL_ENGINE_CLASS(MoxelEngine::AudioClip::PCMReaderCallback, ostrac::MulticastDelegate, "AudioClip/PCMReaderCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
MOXEL_ENGINE_CLASS(MoxelEngine::AudioClip::PCMSetPositionCallback, ostrac::MulticastDelegate,
                   "AudioClip/PCMSetPositionCallback")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
