// Which stored fields take names, and the tag manager's names read by the
// engine's tag manager itself.
#include "Tools/DataBuilder/StoredNames.h"

#include <memory>

#include <yaml-cpp/yaml.h>

#include "Managed/Engine/Events/PersistentCall.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"
#include "Tools/DataBuilder/FieldEncoder.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

namespace
{
// A script's own value types all store as this type: their fields are
// told by the field that holds the value.
constexpr const char* kScriptValueType = "Generic Mono";
constexpr const char* kScriptValueOwner = "Generic Mono in ";

// Each enum field by the type that holds it (a script value type by the
// field it is in); one table per enum.
struct EnumField
{
    const char* ownerType;
    const char* fieldName;
    ostrac::EnumNames names;
};
const EnumField kEnumFields[] = {
    {"Camera", "m_ClearFlags", Camera::kClearModeNames},
    {"Camera", "m_RenderingPath", Camera::kRenderingPathNames},
    {"ReflectionProbe", "m_Mode", kReflectionProbeModeNames},
    {"ReflectionProbe", "m_RefreshMode", kReflectionProbeRefreshModeNames},
    {"ReflectionProbe", "m_TimeSlicingMode", kReflectionProbeTimeSlicingModeNames},
    {"ReflectionProbe", "m_ClearFlags", Camera::kClearModeNames},
    {"RenderSettings", "m_FogMode", kFogModeNames},
    {"TextMesh", "m_Anchor", kTextAnchorNames},
    {"TextMesh", "m_Alignment", kTextAlignmentNames},
    // An event's persistent calls, MoxelEngine.Events.PersistentCall.
    {"Generic Mono in m_Calls", "m_Mode", MoxelEngine::Events::kPersistentListenerModeNames},
    {"Generic Mono in m_Calls", "m_CallState", MoxelEngine::Events::kMoxelEventCallStateNames},
};

bool IsListOfTexts(const YAML::Node& list)
{
    if (!list.IsDefined() || !list.IsSequence())
        return false;
    for (const YAML::Node& item : list)
    {
        if (!item.IsScalar())
            return false;
    }
    return true;
}

// The names of the content's tag manager text read into a fresh tag
// manager, which starts with the built-in names. Only lists of texts are
// given it: any other form is refused once, when the tag manager's own
// file is built.
void ReadTagManagerNames(const ContentIndex& index, TagManager& tags)
{
    if (!index.tagManager.IsMap())
        return;
    YAML::Node names(YAML::NodeType::Map);
    for (const char* key : {"tags", "layers"})
    {
        if (IsListOfTexts(index.tagManager[key]))
            names[key] = index.tagManager[key];
    }
    TypeTree classTree;
    ObjectReadTarget(tags).GenerateTypeTree(classTree, kNoTransferInstructionFlags);
    NoReferences none;
    FieldEncoder encoder(index.tagManagerPart, none);
    TypeTree partial;
    DynamicArray<uint8_t> bytes(kMemSerializationId);
    if (!encoder.EncodeObject(classTree, names, {}, partial, bytes) || !ReadObjectStoredForm(tags, partial, bytes))
        tags.ResetToDefaults();
}
}  // namespace

StoredNameTable::StoredNameTable(ostrac::EnumNames names)
{
    for (const ostrac::EnumValueName& entry : names)
        Add(entry.name, entry.value);
}

void StoredNameTable::Add(std::string name, int64_t value) { m_Values.emplace_back(std::move(name), value); }

bool StoredNameTable::Find(const std::string& name, int64_t& value) const
{
    for (const auto& [known, number] : m_Values)
    {
        if (known == name)
        {
            value = number;
            return true;
        }
    }
    return false;
}

std::string StoredNameTable::Listed() const
{
    std::string listed;
    for (const auto& [name, number] : m_Values)
        listed += (listed.empty() ? "'" : ", '") + name + "'";
    return listed;
}

bool LooksLikeNumber(const std::string& text)
{
    return !text.empty() && std::string("0123456789+-.").find(text.front()) != std::string::npos;
}

StoredNames::StoredNames(const ContentIndex& index)
{
    for (const EnumField& field : kEnumFields)
        m_Fields.emplace(std::make_pair(field.ownerType, field.fieldName), StoredNameTable(field.names));
    // Destroyed however the reading ends, a refusal thrown by the text's library included.
    const std::unique_ptr<TagManager, void (*)(TagManager*)> tags(ProduceObject<TagManager>(),
                                                                  [](TagManager* made) { DestroySingleObject(made); });
    if (tags == nullptr)
        return;
    ReadTagManagerNames(index, *tags);
    StoredNameTable& tagNames = m_Fields[{"GameObject", "m_Tag"}];
    for (int tag = 0; tag <= TagManager::kLastUserTag; ++tag)
    {
        const std::string name = tags->TagToString(tag);
        if (!name.empty())
            tagNames.Add(name, tag);
    }
    StoredNameTable& layerNames = m_Fields[{"GameObject", "m_Layer"}];
    for (int layer = 0; layer < TagManager::kLayerCount; ++layer)
    {
        const std::string name = tags->LayerToString(layer);
        if (!name.empty())
            layerNames.Add(name, layer);
    }
}

const StoredNameTable* StoredNames::NamesOf(const TypeTreeIterator& field) const
{
    const TypeTreeIterator owner = field.Father();
    if (owner.IsNull())
        return nullptr;
    std::string ownerType = owner.Type();
    if (ownerType == kScriptValueType)
    {
        // An element's tree is "field > Array > data".
        TypeTreeIterator holder = owner;
        while (!holder.Father().IsNull() &&
               (holder.Name() == std::string("data") || holder.Name() == std::string("Array")))
            holder = holder.Father();
        ownerType = kScriptValueOwner + std::string(holder.Name());
    }
    const auto found = m_Fields.find({ownerType, field.Name()});
    return found == m_Fields.end() ? nullptr : &found->second;
}
