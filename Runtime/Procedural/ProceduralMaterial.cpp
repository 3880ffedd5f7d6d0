/*
 * Holds the state of a procedural material: its stored inputs, its output textures, its package
 * and the handle it shares by reference count. Loading turns stored IDs into pointers and,
 * depending on the loading behavior, queues the material for generation. Later changes mark inputs
 * with flags, and a rebuild queues the material again; the generation pass reads those flags to
 * decide what to push and recompute. A clone first shares its source's textures and gets copies of
 * its own at its first rebuild. Setting and looking up inputs by name goes through one mutex
 * common to all materials.
 */
#include "Runtime/Procedural/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceArchive.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Loaded inputs lose both bits, and kApplyNext is then set again on each, so only the record of an
// earlier change is really dropped.
constexpr uint32_t kInputReadClearedFlags = SubstanceInput::kChangedOnce | SubstanceInput::kApplyNext;
constexpr int kLegacySizeVersion = 3;
constexpr float kMillisecondsPerSecond = 1000.0f;

// The two "nothing" behaviors wait for an explicit rebuild; all others are queued as soon as the
// material awakes.
bool GeneratesOnAwake(int behavior)
{
    return behavior != ProceduralMaterial::kLoadingNothing && behavior != ProceduralMaterial::kLoadingCachedNothing;
}

template <class T> T* Resolve(int32_t instanceID) { return DynamicObjectCast<T>(InstanceIDToObject(instanceID)); }
}  // namespace

// ---- Stored records ----

template <class TransferFunction> void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    TRANSFER(texture);
}

template <class TransferFunction> void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    TRANSFER(value);
    TRANSFER(text);
}

// The order of these fields is the stored layout, so moving or adding one changes the format of
// saved materials.
template <class TransferFunction> void SubstanceInput::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(label);
    TRANSFER(group);
    TRANSFER(type);
    TRANSFER(value);
    TRANSFER(internalType);
    TRANSFER(internalIndex);
    TRANSFER(internalIdentifier);
    TRANSFER(componentLabels);
    TRANSFER(minimum);
    TRANSFER(maximum);
    TRANSFER(step);
    TRANSFER(flags);
    TRANSFER(alteredTexturesUID);
    TRANSFER(enumValues);
}

// Types 0 to 3 are floats with 1 to 4 components, and 4, 8, 9 and 10 are integers with 1 to 4. Any
// other type gives 0, which tells SetInputValue that there are no scalars to store.
int GetSubstanceComponentCount(int32_t internalType)
{
    switch (internalType)
    {
    case 0:
    case 4:
        return 1;
    case 1:
    case 8:
        return 2;
    case 2:
    case 9:
        return 3;
    case 3:
    case 10:
        return 4;
    default:
        return 0;
    }
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    return internalType == 4 || internalType == 8 || internalType == 9 || internalType == 10;
}

// Created on first use, which the language makes safe between threads, and shared by all
// materials.
Mutex& GetProceduralInputMutex()
{
    static Mutex mutex;
    return mutex;
}

// ---- The material ----

ProceduralMaterial::ProceduralMaterial(MemLabelIdentifier label, ObjectCreationMode mode) : Material(label, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_LoadCounter = system->GetLoadCounter();
}

ProceduralMaterial::~ProceduralMaterial() { FreeTextureInputSlots(); }

template <class TransferFunction> void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Older data holds a single side for a square texture: a stored 512 becomes 512 by 512.
    if (transfer.IsVersionOlderThan(kLegacySizeVersion))
    {
        int32_t maximumSize = m_Width;
        transfer.Transfer(maximumSize, "m_MaximumSize");
        m_Width = m_Height = maximumSize;
    }
    else
    {
        TRANSFER(m_Width);
        TRANSFER(m_Height);
    }
    TRANSFER(m_GenerateMipmaps);
    transfer.Align();
    TRANSFER(m_Textures);
    // The flags are atomic, so a plain copy goes through the transfer and is stored back
    // afterwards.
    uint32_t flags = m_Flags.load();
    transfer.Transfer(flags, "m_Flags");
    flags &= ~kFlagCacheStale;
    // Older data keeps the loading behavior inside the flags. It is moved out before
    // m_LoadingBehavior is transferred, so that a stored field of that name can still replace it.
    if constexpr (TransferFunction::kIsReading)
    {
        m_LoadingBehavior = static_cast<int32_t>(flags & kFlagLegacyLoading);
        flags &= ~kFlagLegacyLoading;
    }
    m_Flags.store(flags);
    TRANSFER(m_LoadingBehavior);
    TRANSFER(m_SubstancePackage);
    TRANSFER(m_Inputs);
    // No handle has seen the loaded values yet, so each input is marked to be pushed at the next
    // generation.
    if constexpr (TransferFunction::kIsReading)
        for (SubstanceInput& input : m_Inputs)
            input.flags = (input.flags & ~kInputReadClearedFlags) | SubstanceInput::kApplyNext;
    TRANSFER(m_PrototypeName);
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
    TRANSFER(m_AnimationUpdateRate);
    TRANSFER(m_Hash);
}

IMPLEMENT_OBJECT_TRANSFERS(ProceduralMaterial)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ProceduralMaterial);

// Textures are resolved before alpha sources, because the latter walk the resolved pointers.
// Without a substance system the pointers are still set, but nothing is queued. Every material is
// registered for animation; UpdateAnimation turns away those without an update rate.
void ProceduralMaterial::AwakeFromLoad(int awakeMode)
{
    Material::AwakeFromLoad(awakeMode);
    ResolveTextures();
    ResolveAlphaSources();
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    if (GeneratesOnAwake(m_LoadingBehavior))
        system->QueueSubstance(this);
    system->AddAnimatedMaterial(this);
}

void ProceduralMaterial::CleanupBeforeDestroy()
{
    // Expects the object creation lock to be held on entry: it is let go while the system handles
    // the notification and taken again before the rest. The system hears of the destruction before
    // the handle is released.
    UnlockObjectCreation();
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->NotifySubstanceDestruction(this);
    LockObjectCreation();
    ReleaseLinkedHandle();
    // Textures outlive their material: none may keep pointing at it.
    for (const PPtr<ProceduralTexture>& entry : m_Textures)
    {
        auto* texture = DynamicObjectCast<ProceduralTexture>(Object::IDToPointer(entry.GetInstanceID()));
        // A clone may still share textures that name its source as their material, so only links
        // to this object are cut.
        if (texture != nullptr && texture->GetCachedMaterial() == this)
            texture->SetCachedMaterial(nullptr);
    }
    Material::CleanupBeforeDestroy();
}

// The entry is nulled, not erased, so that the pointers keep the same indices as m_Textures. Loops
// over them therefore have to test for null. The const_cast only matches the element type.
void ProceduralMaterial::ForgetTexture(const ProceduralTexture* texture)
{
    std::replace(m_TextureObjects.begin(), m_TextureObjects.end(), const_cast<ProceduralTexture*>(texture),
                 static_cast<ProceduralTexture*>(nullptr));
}

// A slot is a plain record without ownership of its own, so its descriptor, image and buffer are
// freed here, each in the way it was allocated. The source is a texture object and is left alone.
void ProceduralMaterial::FreeTextureInputSlots()
{
    for (TextureInputSlot& slot : m_TextureInputSlots)
    {
        delete[] slot.descriptor;
        delete slot.image;
        if (slot.buffer != nullptr)
            LabelFree(slot.buffer, kMemSubstance);
    }
    m_TextureInputSlots.clear();
}

void ProceduralMaterial::SetSubstancePackage(SubstanceArchive* package)
{
    m_SubstancePackage.SetInstanceID(package != nullptr ? package->GetInstanceID() : 0);
    m_Package = package;
}

// The pointer leads into m_Inputs and is good only until that vector changes. With equal names the
// first input wins.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    const auto found =
        std::find_if(m_Inputs.begin(), m_Inputs.end(), [&](const SubstanceInput& input) { return input.name == name; });
    return found != m_Inputs.end() ? &*found : nullptr;
}

// Turns the stored IDs of package, input images and output textures into pointers. It can run
// again on the same material, as it does after textures are duplicated. Failure sets kFlagBroken,
// which makes StartComputation return at once.
void ProceduralMaterial::ResolveTextures()
{
    if (m_Textures.empty())
    {
        SetFlag(kFlagBroken);
        return;
    }
    m_Package = Resolve<SubstanceArchive>(m_SubstancePackage.GetInstanceID());
    if (m_Package == nullptr)
    {
        m_SubstancePackage.SetInstanceID(0);
        // A baked material can go on without its package, as its textures hold the finished
        // result; the others have nothing to generate from.
        if (m_LoadingBehavior != kLoadingBaked)
        {
            SetFlag(kFlagBroken);
            return;
        }
    }
    size_t imageInputs = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != SubstanceInput::kInternalImage)
            continue;
        // Slots are added only where missing, so a second call with two image inputs still leaves
        // two. The descriptor starts zeroed, which makes the first image request build the slot.
        if (m_TextureInputSlots.size() <= imageInputs)
        {
            TextureInputSlot slot;
            slot.descriptor = new uint8_t[kSubstanceImageDescriptorBytes]();
            m_TextureInputSlots.push_back(slot);
        }
        TextureInputSlot& slot = m_TextureInputSlots[imageInputs++];
        slot.source = Resolve<Texture2D>(input.value.texture.GetInstanceID());
        if (slot.source == nullptr)
            input.value.texture.SetInstanceID(0);
    }
    // Full size from the start, so when a missing texture ends the loop early the later entries
    // are null and not leftovers.
    m_TextureObjects.assign(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = Resolve<ProceduralTexture>(m_Textures[i].GetInstanceID());
        if (texture == nullptr)
        {
            m_Textures[i].SetInstanceID(0);
            SetFlag(kFlagBroken);
            return;
        }
        m_TextureObjects[i] = texture;
        // The first material to resolve a texture stays its owner, so a clone that still shares
        // textures does not take them from its source.
        if (texture->GetCachedMaterial() == nullptr)
            texture->SetCachedMaterial(this);
    }
}

void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralTexture* texture : m_TextureObjects)
    {
        // An alpha source of 0 means none, and a nonzero upper half means the UID was completed
        // before, so repeated calls change nothing.
        if (texture == nullptr || texture->GetAlphaSource() == 0 || (texture->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* sibling : m_TextureObjects)
            if (sibling != nullptr && sibling->GetType() == texture->GetAlphaSource())
            {
                // The upper half comes from the sibling and the lower half stays: with
                // 0x1200000005 on the sibling and 0x3 here, the result is 0x1200000003.
                const uint64_t upper = sibling->GetSubstanceTextureUID() & ~0xFFFFFFFFull;
                texture->SetAlphaSourceUID(upper | (texture->GetAlphaSourceUID() & 0xFFFFFFFFull));
                break;
            }
    }
}

ProceduralMaterial* ProceduralMaterial::Clone(const ProceduralMaterial& source)
{
    ProceduralMaterial* clone = ProduceObject<ProceduralMaterial>();
    clone->Reset();
    // Awaking with no textures marks the new object as broken; the flags stored further down
    // replace that mark.
    clone->AwakeFromLoad(kAwakeFromCode);
    clone->m_SubstancePackage = source.m_SubstancePackage;
    clone->m_PrototypeName = source.m_PrototypeName;
    clone->m_Width = source.m_Width;
    clone->m_Height = source.m_Height;
    clone->m_Textures = source.m_Textures;
    clone->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    clone->m_Inputs = source.m_Inputs;
    clone->m_LoadingBehavior = source.m_LoadingBehavior;
    // Without the constant flag the clone's size and seed inputs are applied like any other. The
    // duplicate flag defers copying the textures to the first rebuild.
    clone->m_Flags.store((source.GetFlags() & ~kFlagConstantSizeAndSeed) | kFlagDuplicateTextures | kFlagClone);
    clone->ResolveTextures();
    return clone;
}

void ProceduralMaterial::DuplicateTextures()
{
    // Cleared first, so the step is done once even when a baked material in play returns early and
    // keeps the shared textures.
    ClearFlag(kFlagDuplicateTextures);
    if (IsWorldPlaying() && m_LoadingBehavior == kLoadingBaked)
        return;
    for (PPtr<ProceduralTexture>& entry : m_Textures)
        if (ProceduralTexture* texture = Resolve<ProceduralTexture>(entry.GetInstanceID()))
            entry.SetInstanceID(ProceduralTexture::Clone(*texture, this)->GetInstanceID());
    // The new textures hold no result of this material yet, so all inputs are pushed again and the
    // outputs they alter are recomputed.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kApplyNext;
    ResolveTextures();
    if (!GeneratesOnAwake(m_LoadingBehavior))
        SetFlag(kFlagRequestedWhileUnlinked);
}

void ProceduralMaterial::RebuildTextures()
{
    // A clone needs its own textures before it is queued, or its generation would write into those
    // of its source.
    if (HasFlag(kFlagDuplicateTextures))
        DuplicateTextures();
    if (IsWorldPlaying() && m_LoadingBehavior == kLoadingBaked)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstance(this);
}

void ProceduralMaterial::ReleaseLinkedHandle()
{
    // The exchange takes the pointer out in one step, so two callers cannot both drop this
    // material's reference.
    if (SubstanceLinkedHandle* linked = m_LinkedHandle.exchange(nullptr))
    {
        // fetch_sub returns the count before the decrease, so 1 means this was the last user. The
        // record lives in labelled memory, hence the explicit destructor call followed by
        // LabelFree.
        if (linked->referenceCount.fetch_sub(1) == 1)
        {
            SubstanceReleaseHandle(linked->handle);
            if (linked->ownsLinkedData)
                LabelFree(linked->linkedData, kMemSubstance);
            linked->~SubstanceLinkedHandle();
            LabelFree(linked, kMemSubstance);
        }
    }
    // The next handle will know none of the current values, so all inputs must be pushed again,
    // even if no handle was linked.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kApplyNext;
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    InstanceIDList ids;
    Object::FindAllDerivedObjectIDs(kClassID, &ids, false);
    if (ids.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    // Pending work is finished first, so that textures are not unloaded while a generation still
    // uses them.
    if (system != nullptr)
        system->WaitForLoading();
    for (int32_t id : ids)
    {
        ProceduralMaterial* material = Resolve<ProceduralMaterial>(id);
        if (material == nullptr)
            continue;
        bool excluded = false;
        if (unload)
            for (ProceduralTexture* texture : material->m_TextureObjects)
            {
                if (texture == nullptr)
                    continue;
                const int state = texture->GetUploadState();
                if (state == ProceduralTexture::kStateBaked || state == ProceduralTexture::kStateComputed)
                {
                    texture->InvalidateUploadedParameters();
                    texture->UnloadFromDevice();
                }
                else
                {
                    excluded = true;
                }
            }
        if (!reload || excluded)
            continue;
        // Baked textures are uploaded again from what they hold; other materials must be
        // generated, which is only queued here and completed by the wait after the loop.
        if (material->m_LoadingBehavior == kLoadingBaked)
        {
            for (ProceduralTexture* texture : material->m_TextureObjects)
                if (texture != nullptr)
                    texture->UploadToGfxDevice();
        }
        else
        {
            material->RebuildTextures();
        }
    }
    if (system != nullptr)
        system->WaitForLoading();
}

// The flag is what ApplyInputs looks for. A material with an output cache also records that the
// cached outputs no longer match its inputs.
void ProceduralMaterial::MarkInputChanged(SubstanceInput& input)
{
    input.flags |= SubstanceInput::kChanged;
    if (UsesOutputCache())
        SetFlag(kFlagCacheStale);
}

// Rounds, clamps or snaps the value to what the input accepts, then stores and marks it only if it
// differs. The mutex is held to the end, including any repacking. An unknown name is ignored.
void ProceduralMaterial::SetInputValue(const std::string& name, const float values[4], int32_t textureInstanceID)
{
    Mutex::AutoLock lock(GetProceduralInputMutex());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    float value[4] = {values[0], values[1], values[2], values[3]};
    const int components = GetSubstanceComponentCount(input->internalType);
    if (input->type == SubstanceInput::kTypeEnumeration && !input->enumValues.empty())
    {
        const int32_t wanted = SubstanceFloatToInt32(value[0]);
        const bool known = std::any_of(input->enumValues.begin(), input->enumValues.end(),
                                       [&](const SubstanceEnumItem& item) { return item.value == wanted; });
        // A value outside the list falls back to the first item: with items 1, 2 and 4, a request
        // for 3 stores 1.
        value[0] = static_cast<float>(known ? wanted : input->enumValues[0].value);
    }
    else
    {
        const bool integer = IsSubstanceIntegerType(input->internalType);
        for (int c = 0; c < components; ++c)
        {
            if (integer)
            {
                // Adding a half before truncating rounds 2.6 up to 3. The limits are truncated
                // too, so with a maximum of 4.7 a value of 6.2 becomes 6 and then 4.
                value[c] = std::trunc(value[c] + 0.5f);
                if ((input->flags & SubstanceInput::kClamp) != 0)
                    value[c] = std::max(std::trunc(input->minimum), std::min(value[c], std::trunc(input->maximum)));
            }
            else if ((input->flags & SubstanceInput::kClamp) != 0)
            {
                value[c] = value[c] < input->minimum ? input->minimum : std::min(value[c], input->maximum);
            }
        }
    }
    if (input->type == SubstanceInput::kTypeTexture)
    {
        // Unlike scalars, a texture is marked as changed without comparing, even if the same ID is
        // set again.
        input->value.texture.SetInstanceID(textureInstanceID);
        MarkInputChanged(*input);
    }
    else if (components == 0)
    {
        // A value for an input that holds none: nothing to store or mark.
        return;
    }
    else if (std::memcmp(input->value.scalar, value, sizeof(float) * components) != 0)
    {
        std::memcpy(input->value.scalar, value, sizeof(float) * components);
        MarkInputChanged(*input);
    }
    // While the flag is set, ApplyInputs skips size and seed inputs. The first attempt to set one,
    // even to its present value, therefore drops the flag and the linked handle and packs the
    // material anew.
    if (HasFlag(kFlagConstantSizeAndSeed) && IsSubstanceSizeOrSeedInput(name))
    {
        ClearFlag(kFlagConstantSizeAndSeed);
        ReleaseLinkedHandle();
        PackSubstances({this});
    }
}

void ProceduralMaterial::QueueInputValue(const std::string& name, const SubstanceValue& value)
{
    {
        // The lock covers only the lookup and is released before the system is called. The value
        // is handed over, not stored here.
        Mutex::AutoLock lock(GetProceduralInputMutex());
        if (FindInput(name) == nullptr)
            return;
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueInput(this, name, value);
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is in milliseconds: with 40 and a last update at 2.0, nothing happens up to 2.04. A
    // time earlier than the last update counts as due, so animation goes on after the clock is set
    // back.
    if (time >= m_LastTimeUpdate &&
        time <= m_LastTimeUpdate + static_cast<float>(m_AnimationUpdateRate) / kMillisecondsPerSecond)
        return;
    m_LastTimeUpdate = time;
    SubstanceValue value;
    value.scalar[0] = time;
    // The time is queued before the rebuild that is to use it. A material without this input drops
    // the value but is still queued.
    QueueInputValue("$time", value);
    RebuildTextures();
}
