// The mixer asset's stored form, its constant's lifetime and check, and the
// start-snapshot lookups.
#include "Runtime/Audio/mixer/AudioMixer.h"

#include <cstring>
#include <type_traits>

#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Whether the registered plug-in effect of this name takes a side-chain
// buffer.
bool PluginIsSideChainTarget(const char* name)
{
    int count = 0;
    AudioEffectPlugin** plugins = GetAudioEffectPlugins(count);
    for (int i = 0; i < count; ++i)
    {
        const AudioEffectDefinition& definition = plugins[i]->GetDefinition();
        if (std::strncmp(definition.name, name, AudioEffectDefinition::kNameLength) == 0)
            return (definition.flags & AudioEffectDefinition::kSideChainTargetFlag) != 0;
    }
    return false;
}

AudioMixerSnapshot* ResolveSnapshot(const PPtr<AudioMixerSnapshot>& snapshot)
{
    return DynamicObjectCast<AudioMixerSnapshot>(InstanceIDToObject(snapshot.GetInstanceID()));
}
}  // namespace

AudioMixer::AudioMixer(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_Allocator(label)
{}

AudioMixer::~AudioMixer() { DestroyConstant(); }

template <class TransferFunction> void AudioMixer::TransferConstant(TransferFunction& transfer)
{
    kinetra::memory::Allocator* const previous = transfer.GetAllocator();
    transfer.SetAllocator(&m_Allocator);
    if constexpr (TransferFunction::kIsReading)
    {
        // A read always fills a fresh constant; the old arrays go with the old one.
        DestroyConstant();
        m_Constant = audiomixer::CreateAudioMixerConstant(m_Allocator);
        transfer.Transfer(*m_Constant, "m_MixerConstant");
        CheckConstant();
    }
    else
    {
        if (m_Constant == nullptr)
            m_Constant = BuildConstant();
        audiomixer::AudioMixerConstant* stored = m_Constant;
        if (stored == nullptr)
        {
            if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
                LogError(FormatString("Unable to generate valid runtime data for serialization of AudioMixer: %s.",
                                      GetName())
                             .c_str());
            stored = audiomixer::CreateAudioMixerConstant(m_Allocator);
        }
        transfer.Transfer(*stored, "m_MixerConstant");
        if (stored != m_Constant)
            audiomixer::DestroyAudioMixerConstant(stored, m_Allocator);
    }
    transfer.SetAllocator(previous);
}

template <class TransferFunction> void AudioMixer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_OutputGroup);
    TRANSFER(m_MasterGroup);
    TRANSFER(m_Snapshots);
    TRANSFER(m_StartSnapshot);
    TRANSFER(m_SuspendThreshold);
    TRANSFER(m_EnableSuspend);
    transfer.Align();
    TransferConstant(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioMixer)

void AudioMixer::CheckConstant()
{
    m_BrokenRule =
        m_Constant == nullptr ? nullptr : audiomixer::CheckAudioMixerConstant(*m_Constant, &PluginIsSideChainTarget);
    m_BrokenRuleLogged = false;
}

void AudioMixer::AdoptConstant(audiomixer::AudioMixerConstant* constant)
{
    DestroyConstant();
    m_Constant = constant;
    CheckConstant();
}

void AudioMixer::DestroyConstant()
{
    audiomixer::DestroyAudioMixerConstant(m_Constant, m_Allocator);
    m_Constant = nullptr;
    m_BrokenRule = nullptr;
}

const audiomixer::AudioMixerConstant* AudioMixer::GetUsableConstant()
{
    if (m_Constant == nullptr)
        return nullptr;
    if (m_BrokenRule == nullptr)
        return m_Constant;
    if (!m_BrokenRuleLogged)
    {
        m_BrokenRuleLogged = true;
        LogError(FormatString("AudioMixer %s has an invalid mixer constant: %s.", GetName(), m_BrokenRule).c_str(), 0,
                 GetInstanceID());
    }
    return nullptr;
}

void AudioMixer::CleanupBeforeDestroy()
{
    Unload();
    Super::CleanupBeforeDestroy();
}

void AudioMixer::CheckConsistency()
{
    Super::CheckConsistency();
    if (ResolveSnapshot(m_StartSnapshot) == nullptr && !m_Snapshots.empty())
        m_StartSnapshot = m_Snapshots[0];
}

void AudioMixer::Unload() { DestroyConstant(); }

int AudioMixer::FindSnapshotIndex(const AudioMixerSnapshot* snapshot)
{
    if (m_Constant == nullptr)
        AdoptConstant(BuildConstant());
    if (m_Constant == nullptr || snapshot == nullptr)
        return 0;
    const uint32_t index = audiomixer::FindSnapshotByName(*m_Constant, snapshot->GetName());
    if (index != audiomixer::kNoIndex)
        return static_cast<int>(index);
    LogError(FormatString("Snapshot name does not exist: %s", snapshot->GetName()).c_str());
    return 0;
}

int AudioMixer::GetStartSnapshotIndex()
{
    const AudioMixerSnapshot* snapshot = ResolveSnapshot(m_StartSnapshot);
    return snapshot == nullptr ? 0 : FindSnapshotIndex(snapshot);
}
