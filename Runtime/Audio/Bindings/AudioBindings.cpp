// The audio binding module: the AudioListener, AudioSource and mixer bindings over the audio manager,
// the audio source component and the mixer assets, and the script call of
// configuration changes.
#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioConfigurationNotification.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/InternalCalls/AudioCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/PropertyBindings.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// The engine's call of AudioSettings' handler; what a handler throws is
// logged here and goes no further.
void InvokeAudioConfigurationChanged(bool deviceWasChanged)
{
    // The engine can report a change while no scripting runtime exists; there is then no handler
    // to call.
    if (GetScriptingManager() == nullptr)
        return;
    ScriptingInvocation invocation("MoxelEngine.dll", "MoxelEngine", "AudioSettings",
                                   "InvokeOnAudioConfigurationChanged");
    // The method is looked up by name, so a script library without this handler ends the call
    // here.
    if (invocation.method == nullptr)
        return;
    invocation.Arguments().AddBoolean(deviceWasChanged);
    invocation.Invoke();
}

constexpr char kInfinitePitch[] = "Attempt to set pitch to infinite value from script ignored!";
constexpr char kNaNPitch[] = "Attempt to set pitch to NaN value from script ignored!";
constexpr char kDelayedPlayDeprecated[] =
    "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!";

// For calls that need a native source: the result is a reference, so the callers have no null to
// test. WarningInstanceID uses the optional conversion instead, so that a warning can be logged
// for an object without a native source.
AudioSource& SelfAudioSource(ScriptingObjectPtr self) { return ScriptingObjectToNative<AudioSource>(self); }

// The source's instance ID for a warning; 0 when the script object has no native one.
int32_t WarningInstanceID(ScriptingObjectPtr self)
{
    AudioSource* source = ScriptingObjectToOptionalNative<AudioSource>(self);
    return source != nullptr ? source->GetInstanceID() : 0;
}

// Ties the script calls of the audio source to native code. The lambdas capture nothing, and the
// unary plus turns each into a plain function pointer, so they can keep no state between calls.
void RegisterAudioSourceBindings()
{
    BindProperty<&AudioSource::GetVolume, &AudioSource::SetVolume>(Calls::AudioSource::volume);
    RegisterBinding(
        Calls::AudioSource::set_pitch, +[](ScriptingObjectPtr self, float pitch) {
            // Both tests come before the source is looked up, so a rejected pitch is only logged
            // and the old pitch stays.
            if (std::isinf(pitch))
            {
                LogWarning(kInfinitePitch, 0, WarningInstanceID(self));
                return;
            }
            if (std::isnan(pitch))
            {
                LogWarning(kNaNPitch, 0, WarningInstanceID(self));
                return;
            }
            SelfAudioSource(self).SetPitch(pitch);
        });
    RegisterBinding(
        Calls::AudioSource::get_clip,
        +[](ScriptingObjectPtr self) { return NativeToScriptingObject(SelfAudioSource(self).GetClip()); });
    RegisterBinding(
        Calls::AudioSource::set_clip, +[](ScriptingObjectPtr self, ScriptingObjectPtr clip) {
            AudioSource& source = SelfAudioSource(self);
            // A null clip is passed on to SetClip as a null pointer, whereas PlayOneShot ignores
            // the call.
            source.SetClip(ScriptingObjectToOptionalNative<AudioClip>(clip));
        });
    RegisterBinding(
        Calls::AudioSource::set_loop, +[](ScriptingObjectPtr self, bool loop) { SelfAudioSource(self).SetLoop(loop); });
    RegisterBinding(
        Calls::AudioSource::Play, +[](ScriptingObjectPtr self, uint64_t delay) {
            // A delay is still honoured after the warning.
            if (delay != 0)
                LogWarning(kDelayedPlayDeprecated, 0, WarningInstanceID(self));
            // The delay counts samples at 44100 Hz; a negative start time is a delay from now.
            const double startTime = delay != 0 ? -static_cast<double>(delay) / AudioSource::kDelaySampleRate : 0.0;
            // A delay of 44100 arrives as −1.0, one second from now, and 0 as 0.0. The unsigned
            // delay is made a double before the minus sign applies; negating the integer would
            // wrap to a huge positive number.
            SelfAudioSource(self).Play(startTime);
        });
    RegisterBinding(
        Calls::AudioSource::Stop, +[](ScriptingObjectPtr self) { SelfAudioSource(self).Stop(true); });
    RegisterBinding(
        Calls::AudioSource::INTERNAL_CALL_Pause, +[](ScriptingObjectPtr self) { SelfAudioSource(self).Pause(); });
    RegisterBinding(
        Calls::AudioSource::PlayOneShot, +[](ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale) {
            AudioClip* native = ScriptingObjectToOptionalNative<AudioClip>(clip);
            // PlayOneShot takes a reference, so a null clip must end here; nothing is logged.
            if (native == nullptr)
                return;
            SelfAudioSource(self).PlayOneShot(*native, volumeScale);
        });
}

// Looks the object up by instance ID on each call, so no pointer is kept between script calls. The
// parameter type keeps T from being deduced, so callers name it; remove_const allows a const T for
// the same reference.
template <class T>
T* Resolved(const PPtr<typename std::remove_const<T>::type>& reference)
{
    return DynamicObjectCast<T>(InstanceIDToObject(reference.GetInstanceID()));
}

// The snapshot of the mixer's own list whose name is `name`; null for none.
AudioMixerSnapshot* FindMixerSnapshot(AudioMixer& mixer, const std::string& name)
{
    // Entries that do not resolve are skipped, and the first of several equal names in list order
    // wins.
    for (const PPtr<AudioMixerSnapshot>& snapshot : mixer.GetSnapshots())
        if (AudioMixerSnapshot* found = Resolved<AudioMixerSnapshot>(snapshot);
            found != nullptr && name == found->GetName())
            return found;
    return nullptr;
}

// The mixer, group and snapshot refer to each other by PPtr, so these calls resolve a reference
// first and then hand the object to script.
void RegisterAudioMixerBindings()
{
    RegisterBinding(
        Calls::AudioSource::get_outputAudioMixerGroup, +[](ScriptingObjectPtr self) {
            return NativeToScriptingObject(Resolved<AudioMixerGroup>(SelfAudioSource(self).GetOutputAudioMixerGroup()));
        });
    RegisterBinding(
        Calls::AudioMixerGroup::get_audioMixer, +[](ScriptingObjectPtr self) {
            return NativeToScriptingObject(
                Resolved<AudioMixer>(ScriptingObjectToNative<AudioMixerGroup>(self).GetAudioMixer()));
        });
    RegisterBinding(
        Calls::AudioMixer::FindSnapshot, +[](ScriptingObjectPtr self, ScriptingStringPtr name) {
            // The script string is converted to UTF-8 first, and the comparison is exact,
            // including case.
            return NativeToScriptingObject(
                FindMixerSnapshot(ScriptingObjectToNative<AudioMixer>(self), ICallString{name}.ToUTF8()));
        });
    RegisterBinding(
        Calls::AudioMixerSnapshot::TransitionTo, +[](ScriptingObjectPtr self, float timeToReach) {
            AudioMixerSnapshot& snapshot = ScriptingObjectToNative<AudioMixerSnapshot>(self);
            // The transition is run by the mixer that owns the snapshot and takes an index, so the
            // snapshot is first turned into its index there. Nothing happens when the mixer
            // reference does not resolve.
            if (AudioMixer* mixer = Resolved<AudioMixer>(snapshot.GetAudioMixer()))
                mixer->TransitionToSnapshot(mixer->FindSnapshotIndex(&snapshot), timeToReach);
        });
}

// Entry point of the module: registers the listener calls here, then those of the sources and
// mixers, and last installs the script call for configuration changes.
void RegisterAudioBindings()
{
    // There is no self argument: volume and pause act on the audio manager, not on one listener.
    // Without a manager the value is dropped and not kept for later.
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
    RegisterAudioMixerBindings();
    // From here on the audio side can call into script; the function itself checks that scripting
    // is there.
    SetAudioConfigurationScriptCall(&InvokeAudioConfigurationChanged);
}
}  // namespace

// The functions above have internal linkage, so this line is what makes them reachable from
// outside.
MOXEL_BINDING_MODULE(moxel_audio_bindings, &RegisterAudioBindings);
