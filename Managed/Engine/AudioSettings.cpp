// MoxelEngine.AudioSettings: the configuration-change handler and its call.
#include "Managed/Engine/AudioSettings.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<AudioSettings::AudioConfigurationChangeHandler> AudioSettings::OnAudioConfigurationChanged;

void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    // A copy, so a handler that replaces the field finishes this call's list.
    const ostrac::Ref<AudioConfigurationChangeHandler> handler = OnAudioConfigurationChanged;
    if (handler)
        handler->Invoke(deviceWasChanged);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AudioSettings, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(OnAudioConfigurationChanged);
    OSTRAC_METHOD(InvokeOnAudioConfigurationChanged);
}
MOXEL_ENGINE_CLASS(MoxelEngine::AudioSettings::AudioConfigurationChangeHandler, ostrac::MulticastDelegate,
                   "AudioSettings/AudioConfigurationChangeHandler")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
