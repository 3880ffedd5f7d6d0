// The AudioListener and AudioSource bindings over the audio manager and the
// audio source component, and the script call of configuration changes.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Audio/AudioConfigurationNotification.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/InternalCalls/AudioCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
// The engine's call of AudioSettings' handler; what a handler throws is
// logged here and goes no further.
void InvokeAudioConfigurationChanged(bool deviceWasChanged)
{
    // Without a scripting manager there is no script side to call, so the notification is dropped
    // and not kept for later.
    if (GetScriptingManager() == nullptr)
        return;
    ScriptingInvocation invocation("MoxelEngine.dll", "MoxelEngine", "AudioSettings",
                                   "InvokeOnAudioConfigurationChanged");
    // The handler is looked up by assembly, namespace, class and method name. When the lookup
    // leaves no method, the call ends here, before an argument is added or anything is invoked.
    if (invocation.method == nullptr)
        return;
    // The handler's single argument has to be in place before Invoke runs.
    invocation.Arguments().AddBoolean(deviceWasChanged);
    invocation.Invoke();
}

AudioSource& SelfAudioSource(ScriptingObjectPtr self) { return ScriptingObjectToNative<AudioSource>(self); }

void RegisterAudioSourceBindings()
{
    // The lambdas here capture nothing, so the unary plus turns each into a plain function
    // pointer, the form in which a binding is registered. A lambda that captured state would not
    // compile with it.
    RegisterBinding(Calls::AudioSource::get_volume,
                    +[](ScriptingObjectPtr self) { return SelfAudioSource(self).GetVolume(); });
    RegisterBinding(Calls::AudioSource::set_volume,
                    +[](ScriptingObjectPtr self, float volume) { SelfAudioSource(self).SetVolume(volume); });
    RegisterBinding(Calls::AudioSource::set_pitch,
                    +[](ScriptingObjectPtr self, float pitch) { SelfAudioSource(self).SetPitch(pitch); });
    RegisterBinding(Calls::AudioSource::get_clip,
                    +[](ScriptingObjectPtr self) { return NativeToScriptingObject(SelfAudioSource(self).GetClip()); });
    RegisterBinding(Calls::AudioSource::set_clip, +[](ScriptingObjectPtr self, ScriptingObjectPtr clip) {
        AudioSource& source = SelfAudioSource(self);
        // The optional conversion gives a pointer, so a script's null clip can arrive at SetClip
        // as null; self is converted to a reference and has to name an existing component.
        source.SetClip(ScriptingObjectToOptionalNative<Object>(clip));
    });
    RegisterBinding(Calls::AudioSource::set_loop,
                    +[](ScriptingObjectPtr self, bool loop) { SelfAudioSource(self).SetLoop(loop); });
    // The delay is handed on as the unsigned 64-bit number the script gave, neither scaled nor
    // clamped here.
    RegisterBinding(Calls::AudioSource::Play,
                    +[](ScriptingObjectPtr self, uint64_t delay) { SelfAudioSource(self).Play(delay); });
    RegisterBinding(Calls::AudioSource::Stop, +[](ScriptingObjectPtr self) { SelfAudioSource(self).Stop(); });
    RegisterBinding(Calls::AudioSource::INTERNAL_CALL_Pause, +[](ScriptingObjectPtr self) { SelfAudioSource(self).Pause(); });
    RegisterBinding(Calls::AudioSource::PlayOneShot,
                    +[](ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale) {
                        AudioSource& source = SelfAudioSource(self);
                        source.PlayOneShot(ScriptingObjectToOptionalNative<Object>(clip), volumeScale);
                    });
}
}  // namespace

void RegisterAudioBindings()
{
    // Volume and pause belong to the audio manager and not to a listener object, so these two
    // calls take no self. With no manager the value is lost, and the script has to set it again
    // once there is one.
    RegisterBinding(
        Calls::AudioListener::set_volume, +[](float volume) {
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->SetVolume(volume);
        });
    RegisterBinding(
        Calls::AudioListener::set_pause, +[](bool paused) {
            if (AudioManager* manager = GetAudioManagerPtr())
                manager->SetPause(paused);
        });
    RegisterAudioSourceBindings();
    SetAudioConfigurationScriptCall(&InvokeAudioConfigurationChanged);
}
