// Descriptions, states and the host callbacks behind every plug-in DSP.
#include "Runtime/Audio/AudioEffectPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/GlobalDSPClock.h"
#include "Runtime/Interfaces/NativePluginRegistry.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr size_t kRegistryReservation = 1024;
constexpr size_t kStateAlignment = 16;

// At most the field's size is read, and the copy is always terminated.
void CopyFixedName(char* target, size_t targetSize, const char* source, size_t sourceSize)
{
    // One byte is kept for the terminator: a 16-byte source that fills its field, copied to a
    // 16-byte target, has a limit of 15, so 15 characters are copied and target[15] ends them.
    // Bytes after the terminator are not written.
    const size_t limit = std::min(targetSize - 1, sourceSize);
    size_t length = 0;
    while (length < limit && source[length] != '\0')
        ++length;
    std::memcpy(target, source, length);
    target[length] = '\0';
}

// A self-linked node makes Unlink valid without a test: on a state that is in no list, or was
// already taken out, it merely rewrites the node's own pointers.
void LinkAlone(AudioEffectInstanceLink& link) { link.prev = link.next = &link; }

void Unlink(AudioEffectInstanceLink& link)
{
    link.prev->next = link.next;
    link.next->prev = link.prev;
    LinkAlone(link);
}

// The list is a ring with the head as its end marker, so head.prev is the last link. In an empty
// list that is the head itself, and the same four writes make the new link both first and last.
void Append(AudioEffectInstanceLink& head, AudioEffectInstanceLink& link)
{
    link.prev = head.prev;
    link.next = &head;
    head.prev->next = &link;
    head.prev = &link;
}

// Steps back from the member to the state that contains it. The link sits at offset 64, so a link
// at address 0x1040 belongs to the state at 0x1000.
AudioEffectState* StateOfLink(AudioEffectInstanceLink* link)
{
    return reinterpret_cast<AudioEffectState*>(reinterpret_cast<char*>(link) - offsetof(AudioEffectState, link));
}

// Replaces only the two clock bits and keeps the host's own. With flags 1001 in binary (side-chain
// target and clock bit 0) and clock flags 10, the result is 1010. The loads are relaxed, so the
// values are read independently and are not one consistent snapshot.
void RefreshFromClock(AudioEffectState& state)
{
    const GlobalDSPClock& clock = *state.clock;
    state.samplerate = clock.sampleRate.load(std::memory_order_relaxed);
    state.currdsptick = clock.tick.load(std::memory_order_relaxed);
    const uint32_t clockFlags = clock.stateFlags.load(std::memory_order_relaxed) & AudioEffectState::kClockFlagsMask;
    state.flags = (state.flags & ~AudioEffectState::kClockFlagsMask) | clockFlags;
}

// The state is freed last because its link and description are read first. Releasing the
// description may destroy it, if this state held the last reference.
void FreeState(AudioEffectState* state)
{
    Unlink(state->link);
    state->description->Release();
    LabelFree(state, kMemAudioId);
}

// The state behind a kit DSP; the kit call's failure, or an invalid handle
// when there is none.
FMOD_RESULT StateOf(FMOD_DSP_STATE* kitState, AudioEffectState*& state)
{
    void* userData = nullptr;
    // FMOD_OK is zero, so the condition holds only on failure. The callbacks below use the same
    // form.
    if (FMOD_RESULT result = kitState->instance->getUserData(&userData))
        return result;
    state = static_cast<AudioEffectState*>(userData);
    return state != nullptr ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

FMOD_RESULT EffectResult(int result) { return result == 0 ? FMOD_OK : FMOD_ERR_UNSUPPORTED; }

FMOD_RESULT HostCreate(FMOD_DSP_STATE* kitState)
{
    AudioEffectState* state = nullptr;
    if (FMOD_RESULT result = StateOf(kitState, state))
        return result;
    // Done before the plug-in's create, so it already sees the current sample rate and tick.
    RefreshFromClock(*state);
    const AudioEffectDefinition& definition = state->description->GetDefinition();
    const FMOD_RESULT result = definition.create != nullptr ? EffectResult(definition.create(state)) : FMOD_OK;
    kitState->plugindata = state;
    return result;
}

FMOD_RESULT HostRelease(FMOD_DSP_STATE* kitState)
{
    AudioEffectState* state = nullptr;
    if (FMOD_RESULT result = StateOf(kitState, state))
        return result;
    // Cleared before the state is freed, so a later callback for this DSP gets an invalid handle
    // from StateOf and not a dangling pointer.
    kitState->instance->setUserData(nullptr);
    const AudioEffectDefinition& definition = state->description->GetDefinition();
    const FMOD_RESULT result = definition.release != nullptr ? EffectResult(definition.release(state)) : FMOD_OK;
    // Runs whatever the plug-in's release returned; a failure is reported but does not keep the
    // state alive.
    FreeState(state);
    return result;
}

FMOD_RESULT HostReset(FMOD_DSP_STATE* kitState)
{
    AudioEffectState* state = nullptr;
    if (FMOD_RESULT result = StateOf(kitState, state))
        return result;
    const AudioEffectDefinition& definition = state->description->GetDefinition();
    return definition.reset != nullptr ? EffectResult(definition.reset(state)) : FMOD_OK;
}

FMOD_RESULT HostRead(FMOD_DSP_STATE* kitState, float* in, float* out, unsigned int frames, int inChannels,
                     int outChannels)
{
    AudioEffectState* state = nullptr;
    if (FMOD_RESULT result = StateOf(kitState, state))
        return result;
    RefreshFromClock(*state);
    const size_t sideChainSamples = static_cast<size_t>(frames) * static_cast<size_t>(inChannels);
    // The units index the side-chain by the block they are handed; a block
    // the buffer cannot hold passes through untouched.
    if (state->sidechainbuffer != nullptr && sideChainSamples > state->sidechainsamples)
    {
        if (in != out)
            std::memmove(out, in, static_cast<size_t>(frames) * static_cast<size_t>(outChannels) * sizeof(float));
        // prevdsptick is left as it was, so the next block that fits measures an advance that
        // includes this one.
        return FMOD_OK;
    }
    bool clearAfter = false;
    const size_t bufferBytes = static_cast<size_t>(state->sidechainsamples) * sizeof(float);
    if (state->sidechainbuffer != nullptr && (state->flags & AudioEffectState::kSideChainTargetFlag) != 0)
    {
        // The kit's blocks may be shorter than the buffer's block (the rest
        // of a request), so one block back is any advance up to that
        // length; after skipped blocks, or before the first, the buffer
        // holds stale samples.
        const uint64_t advanced = state->currdsptick - state->prevdsptick;
        // With 2048 samples and 2 channels the limit is 1024 frames: an advance of 480 or 1024
        // keeps the buffer, while 0 or 2048 clears it before use. The tick difference is unsigned,
        // so a clock that went back wraps to a huge advance and clears it too.
        const uint64_t blockFrames = state->sidechainsamples / static_cast<uint32_t>(std::max(inChannels, 1));
        if (advanced == 0 || advanced > blockFrames)
            std::memset(state->sidechainbuffer, 0, bufferBytes);
        else
            clearAfter = true;
    }
    const AudioEffectDefinition& definition = state->description->GetDefinition();
    FMOD_RESULT result = FMOD_OK;
    if (definition.process != nullptr)
        result = EffectResult(definition.process(state, in, out, frames, inChannels, outChannels));
    // Moves on even if the plug-in failed, since the advance measures blocks handed over, not
    // blocks that succeeded.
    state->prevdsptick = state->currdsptick;
    // These samples have been used once; zeroing them keeps the next block from hearing them
    // again.
    if (clearAfter)
        std::memset(state->sidechainbuffer, 0, bufferBytes);
    return result;
}

FMOD_RESULT HostSetPosition(FMOD_DSP_STATE* kitState, unsigned int position)
{
    AudioEffectState* state = nullptr;
    if (FMOD_RESULT result = StateOf(kitState, state))
        return result;
    const AudioEffectDefinition& definition = state->description->GetDefinition();
    return definition.setposition != nullptr ? EffectResult(definition.setposition(state, position)) : FMOD_OK;
}

FMOD_RESULT HostSetParameter(FMOD_DSP_STATE* kitState, int index, float value)
{
    AudioEffectState* state = nullptr;
    if (FMOD_RESULT result = StateOf(kitState, state))
        return result;
    const AudioEffectDefinition& definition = state->description->GetDefinition();
    // Values come from snapshots and scripts; one outside the definition's
    // range (a NaN included) could make an effect divide by zero.
    if (index >= 0 && uint32_t(index) < definition.numparameters && definition.paramdefs != nullptr)
    {
        const AudioEffectParameterDefinition& parameter = definition.paramdefs[index];
        // Written as a negated "inside" test because every comparison with NaN is false: the test
        // fails and the value is refused, whereas "below min or above max" would let NaN through.
        // Both limits themselves are accepted.
        if (!(value >= parameter.min && value <= parameter.max))
            return FMOD_ERR_INVALID_PARAM;
    }
    return definition.setfloatparameter != nullptr ? EffectResult(definition.setfloatparameter(state, index, value))
                                                   : FMOD_OK;
}

FMOD_RESULT HostGetParameter(FMOD_DSP_STATE* kitState, int index, float* value, char* text)
{
    AudioEffectState* state = nullptr;
    if (FMOD_RESULT result = StateOf(kitState, state))
        return result;
    const AudioEffectDefinition& definition = state->description->GetDefinition();
    return definition.getfloatparameter != nullptr
               ? EffectResult(definition.getfloatparameter(state, index, value, text))
               : FMOD_OK;
}

DynamicArray<AudioEffectPlugin*>& Registry()
{
    static DynamicArray<AudioEffectPlugin*> registry(kMemDynamicArrayId);
    return registry;
}
}  // namespace

AudioEffectDescription::AudioEffectDescription(const AudioEffectDefinition& definition)
    : m_KitDescription{}, m_Definition(definition)
{
    CopyFixedName(m_KitDescription.name, sizeof(m_KitDescription.name), definition.name, sizeof(definition.name));
    m_KitDescription.create = &HostCreate;
    m_KitDescription.release = &HostRelease;
    m_KitDescription.reset = &HostReset;
    m_KitDescription.read = &HostRead;
    m_KitDescription.setposition = &HostSetPosition;
    m_KitDescription.setparameter = &HostSetParameter;
    m_KitDescription.getparameter = &HostGetParameter;
    const int count = static_cast<int>(definition.numparameters);
    m_KitDescription.numparameters = count;
    // The member copy took over the plug-in's own array pointer. It is cleared before the early
    // return so that, for an effect without parameters, the destructor does not free memory this
    // object never allocated.
    m_Definition.paramdefs = nullptr;
    if (count == 0)
        return;
    m_Definition.paramdefs = static_cast<AudioEffectParameterDefinition*>(
        LabelAlloc(sizeof(AudioEffectParameterDefinition) * count, kStateAlignment, kMemAudioId));
    // A flat copy: the description pointers inside it still lead to the plug-in's text. Only the
    // kit's table below gets its own copies of the strings.
    std::memcpy(m_Definition.paramdefs, definition.paramdefs, sizeof(AudioEffectParameterDefinition) * count);
    m_KitDescription.paramdesc = static_cast<FMOD_DSP_PARAMETERDESC*>(
        LabelAlloc(sizeof(FMOD_DSP_PARAMETERDESC) * count, kStateAlignment, kMemAudioId));
    for (int i = 0; i < count; ++i)
    {
        const AudioEffectParameterDefinition& source = definition.paramdefs[i];
        FMOD_DSP_PARAMETERDESC& converted = m_KitDescription.paramdesc[i];
        converted.min = source.min;
        converted.max = source.max;
        converted.defaultval = source.defaultval;
        CopyFixedName(converted.name, sizeof(converted.name), source.name, sizeof(source.name));
        CopyFixedName(converted.label, sizeof(converted.label), source.unit, sizeof(source.unit));
        // A missing text becomes an allocated empty string, so the destructor can free one string
        // per parameter without asking.
        const char* text = source.description != nullptr ? source.description : "";
        const size_t length = std::strlen(text) + 1;
        char* copy = static_cast<char*>(LabelAlloc(length, kStateAlignment, kMemAudioId));
        std::memcpy(copy, text, length);
        converted.description = copy;
    }
}

AudioEffectDescription::~AudioEffectDescription()
{
    // The strings go before the table, which holds the only pointers to them.
    for (int i = 0; i < m_KitDescription.numparameters; ++i)
        LabelFree(const_cast<char*>(m_KitDescription.paramdesc[i].description), kMemAudioId);
    LabelFree(m_KitDescription.paramdesc, kMemAudioId);
    LabelFree(m_Definition.paramdefs, kMemAudioId);
}

// The plug-in holds one reference and each DSP state another, so the description lasts until the
// last of them lets go. The object may be gone when this returns.
void AudioEffectDescription::Release()
{
    MOXEL_ASSERT(m_ReferenceCount > 0);
    if (--m_ReferenceCount == 0)
        LabelDeleteObject(this, kMemAudioId);
}

AudioEffectPlugin::AudioEffectPlugin(const AudioEffectDefinition& definition, bool trackInstances)
    : m_Description(LabelNewObject<AudioEffectDescription>(kMemAudioId, definition)), m_TrackInstances(trackInstances)
{
    // An empty list is a head that links to itself, which is the end test of the loops over it.
    LinkAlone(m_Instances);
}

AudioEffectPlugin::~AudioEffectPlugin()
{
    // Each release unlinks its state from the list.
    while (m_Instances.next != &m_Instances)
    {
        // Always takes the first link, so the loop ends only because each pass removes that link:
        // normally through HostRelease and FreeState, which also free the state.
        AudioEffectState* state = StateOfLink(m_Instances.next);
        auto* dsp = static_cast<FMOD::DSP*>(state->dsp);
        if (dsp->release() != FMOD_OK)
            Unlink(state->link);
    }
    // DSPs made without tracking are not in the list and were not released above; their states'
    // references keep the description alive after the plug-in is gone.
    m_Description->Release();
}

// Counts tracked DSPs only; a plug-in made without tracking reports 0 however many it has created.
int AudioEffectPlugin::GetInstanceCount() const
{
    int count = 0;
    for (const AudioEffectInstanceLink* link = m_Instances.next; link != &m_Instances; link = link->next)
        ++count;
    return count;
}

FMOD::DSP* AudioEffectPlugin::CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer,
                                        uint32_t sideChainSamples)
{
    auto* state = static_cast<AudioEffectState*>(LabelAlloc(sizeof(AudioEffectState), kStateAlignment, kMemAudioId));
    // The state is raw memory with no constructor run, so this gives every field its start value,
    // including a prevdsptick of 0.
    std::memset(state, 0, sizeof(AudioEffectState));
    // The plug-in is told of the first 64 bytes only, not the full 96. The host's link,
    // description and DSP pointer start right after them.
    state->structsize = AudioEffectState::kEffectViewSize;
    state->effectdata = effectData;
    state->sidechainbuffer = sideChainBuffer;
    state->sidechainsamples = sideChainBuffer != nullptr ? sideChainSamples : 0;
    state->description = m_Description;
    m_Description->AddReference();
    state->clock = &GetGlobalDSPClock();
    if ((m_Description->GetDefinition().flags & AudioEffectDefinition::kSideChainTargetFlag) != 0)
        state->flags |= AudioEffectState::kSideChainTargetFlag;
    // Needed even without tracking: FreeState unlinks every state, and the zeroed pointers would
    // be followed there.
    LinkAlone(state->link);
    if (m_TrackInstances)
        Append(m_Instances, state->link);
    FMOD_DSP_DESCRIPTION& kitDescription = m_Description->GetKitDescription();
    // The kit description is shared by all DSPs of this plug-in and carries the state only for the
    // createDSP call that follows, through which HostCreate finds it. Two creations from one
    // plug-in must therefore not overlap.
    kitDescription.userdata = state;
    FMOD::DSP* dsp = nullptr;
    const FMOD_RESULT result = system->createDSP(&kitDescription, &dsp);
    if (result != FMOD_OK || dsp == nullptr)
    {
        // Undoes the steps above: the list link, the description's reference and the memory. The
        // effect data and the side-chain buffer are not freed here.
        FreeState(state);
        return nullptr;
    }
    // Known only once createDSP has returned, so a create callback that runs inside that call
    // still sees null here.
    state->dsp = dsp;
    return dsp;
}

// Brings the registry in line with the libraries by mark and sweep: clear every mark, mark or add
// what the libraries offer now, then delete what stayed unmarked. The returned array is the
// registry's own storage, so the next call or ClearAudioEffectPlugins may change it. With audio
// disabled the registry is left untouched and the result is null with a count of 0.
AudioEffectPlugin** GetAudioEffectPlugins(int& count)
{
    count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    DynamicArray<AudioEffectPlugin*>& registry = Registry();
    // Reserved up front so that adding plug-ins up to this number does not move the array.
    if (registry.capacity() == 0)
        registry.reserve(kRegistryReservation);
    for (AudioEffectPlugin* plugin : registry)
        plugin->m_Seen = false;
    for (int library = 0; library < GetNativePluginCount(); ++library)
    {
        NativePluginEffectDefinitions definitionsOf = GetNativePluginEffectDefinitions(library);
        if (definitionsOf == nullptr)
            continue;
        AudioEffectDefinition** definitions = nullptr;
        const int offered = definitionsOf(&definitions);
        for (int i = 0; i < offered; ++i)
        {
            const AudioEffectDefinition& definition = *definitions[i];
            // Plug-ins are identified by name alone, compared over at most 32 characters since a
            // full name field has no terminator. Two libraries offering the same name share the
            // entry of the first.
            AudioEffectPlugin* known = nullptr;
            for (AudioEffectPlugin* plugin : registry)
                if (known == nullptr && std::strncmp(plugin->GetDefinition().name, definition.name,
                                                     AudioEffectDefinition::kNameLength) == 0)
                    known = plugin;
            // A known plug-in keeps its object, its description and its live DSPs; the newly
            // offered definition is not copied over it.
            if (known != nullptr)
                known->m_Seen = true;
            else
            {
                auto* plugin = LabelNewObject<AudioEffectPlugin>(kMemAudioId, definition, true);
                plugin->m_Seen = true;
                registry.push_back(plugin);
            }
        }
    }
    for (size_t i = 0; i < registry.size();)
    {
        if (registry[i]->m_Seen)
        {
            ++i;
            continue;
        }
        LabelDeleteObject(registry[i], kMemAudioId);
        // The last entry fills the gap, so i stays put and that entry is tested next. With B gone,
        // A B C D becomes A D C: the order of the registry is not kept.
        registry[i] = registry.back();
        registry.pop_back();
    }
    count = static_cast<int>(registry.size());
    return count == 0 ? nullptr : registry.data();
}

// Each deletion releases the plug-in's tracked DSPs through the kit, so this has to run while the
// kit's system still exists.
void ClearAudioEffectPlugins()
{
    DynamicArray<AudioEffectPlugin*>& registry = Registry();
    for (AudioEffectPlugin* plugin : registry)
        LabelDeleteObject(plugin, kMemAudioId);
    registry.clear();
}

// Approximates 1 - (1 - fraction)^(1 / frames): the step per frame that, repeated for that many
// frames, covers the fraction of the way. It takes a base-2 logarithm, divides it by frames and
// raises 2 to the result, using short polynomials. For fraction 0.5 and 2 frames it gives about
// 0.290 (exactly 0.293), which leaves about 0.504 of the distance after both frames.
float AudioSmoothingCoefficient(float fraction, float frames)
{
    // No time to spread the change over, so the whole step is taken at once; this also keeps the
    // division below from a zero divisor.
    if (frames <= 0.0f)
        return 1.0f;
    constexpr uint32_t kExponentMask = 0x7F800000u;
    constexpr uint32_t kExponentZero = 127u << 23;
    const float x = 1.0f - fraction;
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof(bits));
    // Splits x into a power of two and a mantissa from 1 up to 2: 0.75 has the stored exponent
    // 126, so e is -1 and the mantissa is 1.5.
    const float e = static_cast<float>(static_cast<int>((bits & kExponentMask) >> 23) - 127);
    const uint32_t mantissaBits = (bits & ~kExponentMask) | kExponentZero;
    float mantissa = 0.0f;
    std::memcpy(&mantissa, &mantissaBits, sizeof(mantissa));
    const float d = mantissa - 1.0f;
    // The polynomial stands for log2 of the mantissa and gives 0 at d = 0 and 1 at d = 1, so the
    // curve has no jump between powers of two. For 0.75, d is 0.5 and the result is about -0.4148
    // (exactly -0.4150).
    const float log2x = e + 1.4379071f * d + d * d * (0.19438113f * d - 0.6322882f);
    // Keeps the exponent built below from going negative: at -127 the stored exponent is 0 and the
    // power is 0. A fraction of 1 makes x zero, which reads as an exponent of -127, so with 1
    // frame the function returns exactly 1.
    const float y = std::max(log2x / frames, -127.0f);
    const float i = std::floor(y);
    const float f = y - i;
    const uint32_t powerBits = static_cast<uint32_t>(static_cast<int>(i) + 127) << 23;
    float power = 0.0f;
    std::memcpy(&power, &powerBits, sizeof(power));
    // The polynomial approximates 2^f for the remaining part from 0 up to 1. It gives 1 at f = 0
    // and 2 at f = 1, so it meets the next whole power without a step.
    const float p = (0.31772992f * f * f + 0.6822701f * f + 1.0f) * power;
    return 1.0f - p;
}
