// Packing: linking a batch of procedural materials with the kit's linker
// into one shared kit handle, with each output texture given the channel
// layout, format and mip count it is uploaded with.
#include <cstdio>
#include <cstring>

#include "Platform/ProceduralKit/ProceduralPackage.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceArchive.h"
#include "Runtime/Procedural/SubstanceSystem.h"

namespace
{
constexpr int kOutputCollision = 0;
constexpr int kInputCollision = 1;

// The material whose UIDs a collision renumbers: one process-wide value,
// since the linker calls back on the thread that packs.
ProceduralMaterial* g_PackedMaterial = nullptr;

uint32_t UpperHalf(uint64_t value) { return static_cast<uint32_t>(value >> 32); }
uint64_t WithLowerHalf(uint64_t value, uint32_t lower) { return (value & ~0xFFFFFFFFull) | lower; }

void LogWithStatus(const char* format, int status, int instanceID = 0)
{
    char message[128];
    std::snprintf(message, sizeof(message), format, status);
    LogError(message, 0, instanceID);
}

void OnUIDCollision(SubstanceLinkerHandle*, int kind, uint32_t packageUID, uint32_t newUID)
{
    ProceduralMaterial* material = g_PackedMaterial;
    if (material == nullptr)
        return;
    if (kind == kOutputCollision)
    {
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (texture == nullptr)
                continue;
            if (texture->GetPackageUID() == packageUID)
                texture->SetLinkedUID(newUID);
            if (UpperHalf(texture->GetAlphaSourceUID()) == packageUID)
                texture->SetAlphaSourceUID(WithLowerHalf(texture->GetAlphaSourceUID(), newUID));
        }
    }
    else if (kind == kInputCollision)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == packageUID)
            {
                input.linkedIdentifier = newUID;
                break;
            }
    }
}

struct Linker
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;

    bool Create(bool withCallback)
    {
        if (SubstanceCreateLinkerContext(&context, kSubstanceLinkerVersion, kSubstanceLinkerTarget) != 0)
            return false;
        if (withCallback &&
            SubstanceSetLinkerCallback(context, kSubstanceLinkerCallbackUIDCollision, &OnUIDCollision) != 0)
            return false;
        return SubstanceCreateLinkerHandle(&handle, context) == 0;
    }
    void Release()
    {
        if (handle != nullptr)
            SubstanceReleaseLinkerHandle(handle);
        if (context != nullptr)
            SubstanceReleaseLinkerContext(context);
        handle = nullptr;
        context = nullptr;
    }
};

void MarkAllBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->SetFlag(ProceduralMaterial::kFlagBroken);
}

// Reads the package UIDs of inputs stored without them from the package
// linked on its own.
bool FillInternalIdentifiers(ProceduralMaterial& material)
{
    Linker linker;
    const DynamicArray<uint8_t>& data = material.GetPackage()->GetPackageData();
    const void* linked = nullptr;
    size_t size = 0;
    const bool ok = linker.Create(false) &&
                    substanceLinkerHandlePushAssemblyMemory(linker.handle, data.data(), data.size()) == 0 &&
                    substanceLinkerHandleLink(linker.handle, &linked, &size) == 0;
    if (ok)
    {
        SubstanceHandle* handle = nullptr;
        if (substanceHandleInit(&handle, GetSubstanceSystem()->GetRenderContext(), linked, size, nullptr) == 0)
        {
            for (SubstanceInput& input : material.GetInputs())
            {
                SubstanceInputDesc description;
                if (SubstanceGetInputDescription(handle, input.internalIndex, &description) == 0)
                    input.internalIdentifier = description.uid;
            }
            SubstanceReleaseHandle(handle);
        }
    }
    linker.Release();
    return ok;
}

uint32_t KitFormatCode(int format)
{
    switch (format)
    {
    case kTexFormatDXT1:
        return kSubstanceFormatDXT1;
    case kTexFormatDXT5:
        return kSubstanceFormatDXT5;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return kSubstanceFormatPVRTC4;
    case kTexFormatETC_RGB4:
        return kSubstanceFormatETC1;
    default:
        return kSubstanceFormatRaw;
    }
}

void WriteEntry(uint8_t* descriptor, int slot, uint32_t uid, int channel, float levelMin, float levelMax)
{
    uint8_t* entry = descriptor + slot * 16;
    const int32_t source[2] = {static_cast<int32_t>(uid), channel};
    const float levels[2] = {levelMin, levelMax};
    std::memcpy(entry, source, sizeof(source));
    std::memcpy(entry + 8, levels, sizeof(levels));
}

// Links the material's textures into the main linker, or marks it broken.
bool PushMaterial(Linker& linker, ProceduralMaterial& material)
{
    g_PackedMaterial = &material;
    for (ProceduralTexture* texture : material.GetTextures())
        if (texture != nullptr)
            texture->SetLinkedUID(texture->GetPackageUID());
    std::vector<SubstanceInput>& inputs = material.GetInputs();
    if (!inputs.empty() && inputs[0].internalIdentifier == 0 && !FillInternalIdentifiers(material))
    {
        LogError("Failed to initialize substance linker", 0, material.GetInstanceID());
        material.SetFlag(ProceduralMaterial::kFlagBroken);
        return false;
    }
    for (SubstanceInput& input : inputs)
        input.linkedIdentifier = input.internalIdentifier;
    for (ProceduralTexture* texture : material.GetTextures())
        if (texture != nullptr)
            texture->SetAlphaSourceUID(
                WithLowerHalf(texture->GetAlphaSourceUID(), UpperHalf(texture->GetAlphaSourceUID())));
    SubstanceArchive& package = *material.GetPackage();
    if (!package.m_AssemblyPushed || package.m_PushedPrototypes.count(material.GetPrototypeName()) != 0)
    {
        const DynamicArray<uint8_t>& data = package.GetPackageData();
        if (substanceLinkerHandlePushAssemblyMemory(linker.handle, data.data(), data.size()) != 0)
        {
            LogError("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", 0, material.GetInstanceID());
            material.SetFlag(ProceduralMaterial::kFlagBroken);
            return false;
        }
        package.m_AssemblyPushed = true;
    }
    package.m_PushedPrototypes.insert(material.GetPrototypeName());
    if (const int status = ShuffleOutputs(linker.handle, material); status != 0)
    {
        LogWithStatus("Failed to pack substance (ShuffleOutputs, %d)", status);
        material.SetFlag(ProceduralMaterial::kFlagBroken);
        return false;
    }
    if (material.HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed))
    {
        for (const SubstanceInput& input : inputs)
        {
            if (!IsSubstanceSizeOrSeedInput(input.name))
                continue;
            int32_t values[4];
            for (int c = 0; c < 4; ++c)
                values[c] = SubstanceFloatToInt32(input.value.scalar[c]);
            if (SubstanceSetConstantInput(linker.handle, input.linkedIdentifier, values) != 0)
                break;
        }
    }
    return true;
}

bool FindsEveryInput(SubstanceHandle* handle, ProceduralMaterial& material)
{
    for (SubstanceInput& input : material.GetInputs())
    {
        input.internalIndex = 0xFFFFFFFFu;
        SubstanceInputDesc description;
        for (uint32_t i = 0; SubstanceGetInputDescription(handle, i, &description) == 0; ++i)
            if (description.uid == input.linkedIdentifier)
            {
                input.internalIndex = i;
                break;
            }
        const bool fixed =
            material.HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed) && IsSubstanceSizeOrSeedInput(input.name);
        if (input.internalIndex == 0xFFFFFFFFu && !fixed)
            return false;
    }
    return true;
}
}  // namespace

int ShuffleOutputs(SubstanceLinkerHandle* linker, ProceduralMaterial& material)
{
    for (ProceduralTexture* texture : material.GetTextures())
    {
        if (texture == nullptr)
            continue;
        const uint32_t uid = texture->GetLinkedUID();
        texture->SetUnshuffledUID(uid);
        uint8_t descriptor[ProceduralKit::kChannelDescriptorBytes] = {};
        int32_t levels = 0;
        // Entries in destination order R, G, B, A; ARGB32 puts A first.
        const bool alphaFirst = texture->GetComputedFormat() == kTexFormatARGB32;
        const auto slot = [alphaFirst](int channel) {
            return alphaFirst ? (channel + 1) % 4 : channel;
        };
        const int usage = texture->GetLightmapFormat();
        if (usage == kTexUsageNormalmapSwizzled)
        {
            for (int c = 0; c < 3; ++c)
                WriteEntry(descriptor, slot(c), uid, 1, 1.0f, 0.0f);
            WriteEntry(descriptor, slot(3), uid, 0, 0.0f, 1.0f);
            levels = 1;
        }
        else if (usage == kTexUsageNormalmapPlain)
        {
            WriteEntry(descriptor, slot(0), uid, 0, 0.0f, 1.0f);
            WriteEntry(descriptor, slot(1), uid, 1, 1.0f, 0.0f);
            WriteEntry(descriptor, slot(2), uid, 2, 0.0f, 1.0f);
            WriteEntry(descriptor, slot(3), uid, 3, 0.0f, 1.0f);
            levels = 1;
        }
        else
        {
            const uint32_t alphaLinked = static_cast<uint32_t>(texture->GetAlphaSourceUID());
            const uint32_t alphaUID = texture->GetAlphaSource() != 0 && alphaLinked != 0 ? alphaLinked : uid;
            const int alphaChannel = texture->GetAlphaSourceIsGrayscale() ? 0 : 3;
            const bool inverted = texture->GetAlphaSourceIsInverted();
            for (int c = 0; c < 3; ++c)
                WriteEntry(descriptor, slot(c), uid, c, 0.0f, 1.0f);
            WriteEntry(descriptor, slot(3), alphaUID, alphaChannel, inverted ? 1.0f : 0.0f, inverted ? 0.0f : 1.0f);
            levels = inverted ? 1 : 0;
        }
        std::memcpy(descriptor + 64, &levels, sizeof(levels));
        uint32_t newUID = 0;
        const int status = SubstanceDefineShuffledOutput(linker, &newUID, KitFormatCode(texture->GetComputedFormat()),
                                                         texture->GetMipmaps(), 2, descriptor);
        if (status != 0)
            return status;
        texture->SetLinkedUID(newUID);
        if (texture->GetAlphaSource() != 0)
        {
            const uint32_t alphaPackageUID = UpperHalf(texture->GetAlphaSourceUID());
            for (SubstanceInput& input : material.GetInputs())
                if (input.alteredTexturesUID.count(alphaPackageUID) != 0)
                    input.alteredTexturesUID.insert(texture->GetPackageUID());
        }
    }
    return 0;
}

void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    Linker linker;
    if (!linker.Create(true))
    {
        LogError("Failed to initialize substance linker");
        MarkAllBroken(materials);
        linker.Release();
        return;
    }
    std::vector<ProceduralMaterial*> ok;
    for (ProceduralMaterial* material : materials)
    {
        if (material->HasFlag(ProceduralMaterial::kFlagBroken) ||
            material->GetLoadingBehavior() == ProceduralMaterial::kLoadingBaked || material->GetPackage() == nullptr)
            continue;
        if (PushMaterial(linker, *material))
            ok.push_back(material);
    }
    g_PackedMaterial = nullptr;
    const auto fail = [&](const char* message, int instanceID) {
        LogError(message, 0, instanceID);
        MarkAllBroken(ok);
        linker.Release();
    };
    if (!ok.empty() && substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceLinkerSelectClear, 0) != 0)
        return fail("Failed to pack substances (substanceLinkerHandleSelectOutputs)", 0);
    for (size_t i = ok.size(); i-- > 0;)
    {
        for (ProceduralTexture* texture : ok[i]->GetTextures())
        {
            if (texture == nullptr)
                continue;
            const int status = substanceLinkerHandleSelectOutputs(linker.handle, Substance_Linker_Select_Select,
                                                                  texture->GetUnshuffledUID());
            if (status != 0)
            {
                LogWithStatus("Failed to pack substance (Substance_Linker_Select_Select, %d)", status);
                ok[i]->SetFlag(ProceduralMaterial::kFlagBroken);
                ok.erase(ok.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    if (ok.empty())
    {
        linker.Release();
        return;
    }
    auto* record =
        static_cast<SubstanceLinkedHandle*>(LabelAlloc(sizeof(SubstanceLinkedHandle), kSubstanceLinkedDataAlignment,
                                                       kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory));
    if (record == nullptr)
        return fail("Could not allocate memory for Substance data (PackSubstances)", 0);
    new (record) SubstanceLinkedHandle();
    ProceduralMaterial& first = *ok[0];
    SubstanceArchive& package = *first.GetPackage();
    const std::string& name = first.GetPrototypeName();
    const bool singleClone = ok.size() == 1 && first.HasFlag(ProceduralMaterial::kFlagClone);
    const bool reuse = singleClone && package.HasLinkedData(name);
    const void* linked = nullptr;
    size_t size = 0;
    if (!reuse && substanceLinkerHandleLink(linker.handle, &linked, &size) != 0)
    {
        LabelFree(record, kMemSubstance);
        return fail("Failed to pack substances (substanceLinkerHandleLink)", first.GetInstanceID());
    }
    bool privateCopy = !singleClone;
    if (reuse)
    {
        record->linkedData = const_cast<void*>(package.GetLinkedData(name));
        size = 0;
    }
    else if (singleClone)
    {
        if (package.SaveLinkedData(name, linked, size))
        {
            record->linkedData = const_cast<void*>(package.GetLinkedData(name));
        }
        else
        {
            char message[256];
            std::snprintf(message, sizeof(message), "Failed to save SBSBIN data for material %s", first.GetName());
            LogWarning(message);
            privateCopy = true;
        }
    }
    if (privateCopy)
    {
        record->linkedData =
            LabelAlloc(size, kSubstanceLinkedDataAlignment, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory);
        if (record->linkedData == nullptr)
        {
            LabelFree(record, kMemSubstance);
            return fail("Could not allocate memory for Substance linked data", 0);
        }
        std::memcpy(record->linkedData, linked, size);
    }
    for (ProceduralMaterial* material : materials)
        if (SubstanceArchive* owner = material->GetPackage())
        {
            owner->m_AssemblyPushed = false;
            owner->m_PushedPrototypes.clear();
        }
    record->ownsLinkedData = privateCopy;
    linker.Release();
    const auto freeRecord = [&]() {
        if (record->handle != nullptr)
            SubstanceReleaseHandle(record->handle);
        if (privateCopy)
            LabelFree(record->linkedData, kMemSubstance);
        LabelFree(record, kMemSubstance);
    };
    if (substanceHandleInit(&record->handle, GetSubstanceSystem()->GetRenderContext(), record->linkedData, size,
                            nullptr) != 0)
    {
        LogError("Failed to pack substances (substanceHandleInit)", 0, first.GetInstanceID());
        MarkAllBroken(ok);
        record->handle = nullptr;
        freeRecord();
        return;
    }
    for (ProceduralMaterial* material : ok)
    {
        if (!FindsEveryInput(record->handle, *material))
        {
            LogError("Failed to pack substances (SubstanceInputDesc)", 0, material->GetInstanceID());
            material->SetFlag(ProceduralMaterial::kFlagBroken);
            continue;
        }
        ++record->referenceCount;
        material->SetLinkedHandle(record);
    }
    if (record->referenceCount == 0)
        freeRecord();
}
