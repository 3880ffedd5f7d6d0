// Identifier hashes, binding one attribute by class and writing blended
// floats into what a curve is bound to.
#include "Runtime/Animation/BoundCurve.h"

#include <cstring>
#include <unordered_map>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BlendShapeAnimationBinding.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// Started from 0, the result stays below 2^28, since each step folds the top four bits into bits 4
// to 7 and clears them. "ab" gives 0x61, then 0x610 + 0x62 = 0x672.
uint32_t ElfHash(uint32_t h, const std::string& text)
{
    for (const char c : text)
    {
        // The character is added as a signed value on every platform: a lone byte 0xE9 adds -23
        // and ends as 0x0FFFFF19. Adding it unsigned would change the hash of names outside ASCII.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        const uint32_t g = h & 0xF0000000u;
        h = h ^ g ^ (g >> 24);
    }
    return h;
}

// The transform's floats one at a time, by their attribute names.
constexpr const char* kTransformFields[BoundCurve::kTransformFieldCount] = {
    "m_LocalPosition.x", "m_LocalPosition.y", "m_LocalPosition.z", "m_LocalRotation.x", "m_LocalRotation.y",
    "m_LocalRotation.z", "m_LocalRotation.w", "m_LocalScale.x",    "m_LocalScale.y",    "m_LocalScale.z",
};

// A material slot: digits only, at most 2^31 - 1, closed by "]". Anything
// else (a sign, an overlong number, no digits) binds nothing.
bool ParseMaterialSlot(const std::string& attribute, uint32_t& slot, size_t& closing)
{
    uint64_t value = 0;
    size_t at = 1;
    while (at < attribute.size() && attribute[at] >= '0' && attribute[at] <= '9')
    {
        value = value * 10 + static_cast<uint64_t>(attribute[at] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however many digits follow:
        // "[2147483648]" stops at its tenth digit.
        if (value > 0x7FFFFFFFu)
            return false;
        ++at;
    }
    // An unmoved position means no digit followed the bracket, as in "[]". The size test has to
    // come before the character is read.
    if (at == 1 || at >= attribute.size() || attribute[at] != ']')
        return false;
    // The outputs are written only on success: "[12]._Color.g" yields slot 12 and closing position
    // 3.
    slot = static_cast<uint32_t>(value);
    closing = at;
    return true;
}

// Splits the attribute into slot, property and component: "[2]._Color.g" gives slot 2, "_Color"
// and component 1, and a name without a bracket takes slot 0. Each failing return comes before the
// first write to `bound`, which keeps it untouched on failure.
bool BindMaterialAttribute(Object& target, const std::string& attribute, BoundCurve& bound)
{
    uint32_t slot = 0;
    std::string property = attribute;
    if (!attribute.empty() && attribute[0] == '[')
    {
        size_t closing = 0;
        if (!ParseMaterialSlot(attribute, slot, closing))
            return false;
        const size_t dot = attribute.find('.', closing);
        if (dot == std::string::npos)
            return false;
        property = attribute.substr(dot + 1);
    }
    const size_t dot = property.find('.');
    if (dot == std::string::npos)
    {
        bound.bindingType = BoundCurve::MakeType(kBindMaterialFloat);
        bound.propertyID = GetPropertyNameIndex(property.c_str());
    }
    else
    {
        if (dot + 1 >= property.size())
            return false;
        const char s = property[dot + 1];
        // Scale and offset share one four-part value, with 0 and 1 for scale, 2 and 3 for offset.
        // The axis comes from the attribute's last character: "_MainTex.offset.y" matches 'o',
        // does not end in x, and gets component 3.
        const char last = attribute.back();
        const bool sIsLast = dot + 2 == property.size();
        BoundCurveKind kind = kBindMaterialVectorComponent;
        uint32_t component = 0;
        switch (s)
        {
        case 'x':
            component = 0;
            break;
        case 'y':
        case 'g':
            component = 1;
            break;
        case 'z':
        case 'b':
            component = 2;
            break;
        case 'w':
        case 'a':
            component = 3;
            break;
        // Accepted only as the whole component name, so a longer word starting with r binds
        // nothing.
        case 'r':
            if (!sIsLast)
                return false;
            component = 0;
            break;
        case 's':
            kind = kBindMaterialScaleOffset;
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            kind = kBindMaterialScaleOffset;
            component = last == 'x' ? 2 : 3;
            break;
        default:
            return false;
        }
        bound.bindingType = BoundCurve::MakeType(kind, 0, component);
        bound.propertyID = GetPropertyNameIndex(property.substr(0, dot).c_str());
    }
    // Whether the renderer has this slot is left to SetFloatValue, which compares it with the
    // material count at each write.
    bound.targetOffset = slot;
    bound.target = nullptr;
    bound.targetObject = &target;
    return true;
}

std::unordered_map<int32_t, TypeTree>& TypeTreeCache()
{
    static std::unordered_map<int32_t, TypeTree> cache;
    return cache;
}

}  // namespace

// Works without a script instance too: the instance size is then 0, as the native size is when the
// class has no info. The tree is reset first, so a caller can pass one that was used before.
void GenerateScriptTypeTree(MonoBehaviour& behaviour, TypeTree& tree)
{
    tree.Reset();
    const ClassInfo* info = Object::ClassIDToClassInfo(behaviour.GetClassIDVirtual());
    ScriptingObjectPtr instance = behaviour.GetInstance();
    const size_t instanceSize =
        instance != nullptr ? static_cast<size_t>(ScriptingClassGetInstanceSize(ScriptingObjectGetClass(instance))) : 0;
    TypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &behaviour,
                              info != nullptr ? static_cast<size_t>(info->size) : 0, instance, instanceSize);
    behaviour.VirtualTransferTypeTree(transfer);
}

namespace
{

// The result refers either to `scratch` or to a cache entry, so it is valid only while `scratch`
// lives and the cache is not cleared. Script trees are rebuilt per call: all scripts share one
// class ID, and a cached tree would give one script the fields of another.
const TypeTree& TypeTreeOf(Object& target, TypeTree& scratch)
{
    const int32_t classID = target.GetClassIDVirtual();
    if (classID == LegacyBindingClass::kMonoBehaviour)
    {
        GenerateScriptTypeTree(static_cast<MonoBehaviour&>(target), scratch);
        return scratch;
    }
    // One lookup both finds the entry and tells whether it is new. A reference to an unordered_map
    // element survives later insertions.
    auto [entry, inserted] = TypeTreeCache().try_emplace(classID);
    if (inserted)
        GenerateTypeTree(target, entry->second, kNoTransferInstructionFlags);
    return entry->second;
}

// Finds the field in the target's type tree and lets the field's type name choose the kind. Types
// other than float, bool and the two references are refused before `bound` is written.
bool BindGenericField(Object& target, const std::string& attribute, BoundCurve& bound)
{
    // Has to outlive the node below, which for a script points into this tree.
    TypeTree scratch;
    const TypeTree& tree = TypeTreeOf(target, scratch);
    const TypeTreeIterator node = FindTypeTreeChildByPath(tree.Root(), attribute.c_str());
    // An offset of -1 has to be refused here: cast to unsigned it becomes 0xFFFFFFFF, which has
    // the managed bit set and would pass for a script field.
    if (node.IsNull() || node.ByteOffset() == -1)
        return false;
    const std::string type = node.Type();
    BoundCurveKind kind = kUnboundCurve;
    if (type == "float")
        kind = kBindFloat;
    else if (type == "bool" ||
             (type == "UInt8" && (node.GetNode().m_MetaFlag & static_cast<uint32_t>(kMetaBoolean)) != 0))
        kind = kBindBool;
    else if (type == "PPtr<Material>")
        kind = kBindMaterialReference;
    else if (type == "PPtr<Sprite>")
        kind = kBindSpriteReference;
    else
        return false;
    const uint32_t offset = static_cast<uint32_t>(node.ByteOffset());
    bound.bindingType = BoundCurve::MakeType(kind);
    bound.targetObject = &target;
    // The bit stays in the stored offset and tells SetFloatValue to go through the script
    // instance: 0x80000018 means byte 0x18 of the managed object. A native field gets its final
    // address now, with offset 0 to keep the bit clear.
    if ((offset & BoundCurve::kManagedOffsetBit) != 0)
    {
        bound.target = nullptr;
        bound.targetOffset = offset;
    }
    else
    {
        bound.target = reinterpret_cast<char*>(&target) + offset;
        bound.targetOffset = 0;
    }
    return true;
}

// Tries the whole vectors, then the single floats, then ordinary fields. "m_LocalRotation.w" is
// field 6, so its type is 5 | (6 << 4) = 0x65. SetFloatValue knows a transform float by its null
// target and clear managed bit. The offset is not written for these, so `bound` has to come in
// with that bit clear, as a new BoundCurve does.
bool BindTransformAttribute(Transform& transform, const std::string& attribute, BoundCurve& bound)
{
    static constexpr std::pair<const char*, BoundCurveKind> kWhole[] = {
        {"m_LocalPosition", kBindTransformPosition},
        {"m_LocalRotation", kBindTransformRotation},
        {"m_LocalScale", kBindTransformScale},
    };
    for (const auto& [name, kind] : kWhole)
        if (attribute == name)
        {
            bound.bindingType = BoundCurve::MakeType(kind);
            bound.target = nullptr;
            bound.targetObject = &transform;
            return true;
        }
    for (uint32_t field = 0; field < BoundCurve::kTransformFieldCount; ++field)
        if (attribute == kTransformFields[field])
        {
            bound.bindingType = BoundCurve::MakeType(kBindFloat, field);
            bound.target = nullptr;
            bound.targetObject = &transform;
            return true;
        }
    return BindGenericField(transform, attribute, bound);
}
}  // namespace

// Path "a" and attribute "e" give 0x61 ^ 4 ^ 0x65 = 0, which becomes 2. Swapping path and
// attribute gives the same hash, so equality has to compare the strings as well.
uint32_t CurveID::ComputeHash(const std::string& path, const std::string& attribute)
{
    uint32_t h = ElfHash(0, path) ^ 4u;
    h ^= ElfHash(0, attribute);
    return h < 2 ? 2 : h;
}

namespace
{
// "blendShape.<channel name>": the channel of that name on the renderer's mesh.
bool BindBlendShapeWeight(SkinnedMeshRenderer& renderer, const std::string& attribute, BoundCurve& bound)
{
    // The size of the prefix includes its terminating null, hence the -1. BindCurve has already
    // checked the prefix, so the substr start lies within the attribute.
    constexpr size_t kPrefixLength = sizeof(BlendShapeAnimationBinding::kAttributePrefix) - 1;
    const Mesh* mesh = renderer.GetMesh();
    const int channel = mesh != nullptr ? mesh->GetBlendShapeChannelIndexByName(attribute.substr(kPrefixLength)) : -1;
    // MakeType masks the index to 24 bits, so channel 0x1000000 would silently become channel 0. A
    // missing mesh or unknown name arrives here as -1.
    if (channel < 0 || static_cast<uint32_t>(channel) > BoundCurve::kIndexMask)
        return false;
    bound.bindingType = BoundCurve::MakeType(kBindBlendShape, static_cast<uint32_t>(channel));
    bound.target = nullptr;
    bound.targetObject = &renderer;
    return true;
}
}  // namespace

// The class ID is the one the clip names and decides the casts, so the target has to match it. For
// the material class the target is a renderer, as SetFloatValue casts it back to one. Scripts take
// the default branch and are told apart in TypeTreeOf.
bool LegacyCurveBinder::BindCurve(Object& target, int32_t classID, const std::string& attribute, BoundCurve& bound)
{
    switch (classID)
    {
    case LegacyBindingClass::kGameObject:
        // Given its own kind so that writes go through SetActive instead of changing a byte in the
        // object.
        if (attribute == "m_IsActive")
        {
            bound.bindingType = BoundCurve::MakeType(kBindGameObjectActive);
            bound.target = nullptr;
            bound.targetObject = &target;
            return true;
        }
        return BindGenericField(target, attribute, bound);
    case LegacyBindingClass::kTransform:
        return BindTransformAttribute(static_cast<Transform&>(target), attribute, bound);
    case LegacyBindingClass::kMaterial:
        return BindMaterialAttribute(target, attribute, bound);
    case LegacyBindingClass::kSkinnedMeshRenderer:
        if (attribute.starts_with(BlendShapeAnimationBinding::kAttributePrefix))
            return BindBlendShapeWeight(static_cast<SkinnedMeshRenderer&>(target), attribute, bound);
        return BindGenericField(target, attribute, bound);
    default:
        return BindGenericField(target, attribute, bound);
    }
}

// Curves already bound are unaffected: they hold object addresses and offsets, not pointers into
// the trees. The next bind of a class builds its tree again.
void LegacyCurveBinder::ClearTypeTreeCache() { TypeTreeCache().clear(); }

const char* GetTransformFieldName(uint32_t field)
{
    MOXEL_ASSERT(field < BoundCurve::kTransformFieldCount);
    return kTransformFields[field];
}

// Subtracts the first field of each group: field 8 is scale[8 - 7], the y.
float GetTransformField(const Transform& transform, uint32_t field)
{
    MOXEL_ASSERT(field < BoundCurve::kTransformFieldCount);
    if (field < 3)
        return (&transform.GetLocalPosition().x)[field];
    if (field < 7)
        return (&transform.GetLocalRotation().x)[field - 3];
    return (&transform.GetLocalScale().x)[field - 7];
}

// Reads the whole value, replaces one float and writes it back, leaving the others as they were.
// Nothing here normalises the rotation, so between the writes of its four floats it can be off
// unit length.
void SetTransformField(Transform& transform, uint32_t field, float value)
{
    MOXEL_ASSERT(field < BoundCurve::kTransformFieldCount);
    if (field < 3)
    {
        Vector3f position = transform.GetLocalPosition();
        (&position.x)[field] = value;
        transform.SetLocalPositionWithoutNotification(position);
    }
    else if (field < 7)
    {
        Quaternionf rotation = transform.GetLocalRotation();
        (&rotation.x)[field - 3] = value;
        transform.SetLocalRotationWithoutNotification(rotation);
    }
    else
    {
        Vector3f scale = transform.GetLocalScale();
        (&scale.x)[field - 7] = value;
        transform.SetLocalScaleWithoutNotification(scale);
    }
}

// Dispatches on the kind BindCurve stored; the binding itself does not change. For the float and
// bool kinds, the target and the managed bit then tell transform values, native fields and script
// fields apart.
bool BoundCurve::SetFloatValue(float value) const
{
    switch (GetKind())
    {
    case kBindFloat:
    case kBindBool: {
        // Transform values have neither an address nor a script offset.
        if (target == nullptr && (targetOffset & kManagedOffsetBit) == 0)
        {
            // The cast and the index are both checked, so a binding that was never resolved to a
            // transform float writes nothing.
            Transform* transform = DynamicObjectCast<Transform>(targetObject);
            if (transform == nullptr || GetIndex() >= kTransformFieldCount)
                return false;
            SetTransformField(*transform, GetIndex(), value);
            return true;
        }
        void* address = target;
        if ((targetOffset & kManagedOffsetBit) != 0)
        {
            auto* behaviour = static_cast<MonoBehaviour*>(targetObject);
            ScriptingObjectPtr instance = behaviour->GetInstance();
            if (instance == nullptr)
                return false;
            address = reinterpret_cast<char*>(instance) + (targetOffset & ~kManagedOffsetBit);
        }
        // A float is copied as four bytes, which asks nothing of the address's alignment. A bool
        // is stored as exactly 0 or 1 in one byte, the rest of its neighbours untouched.
        if (GetKind() == kBindFloat)
            std::memcpy(address, &value, sizeof(float));
        else
            *static_cast<uint8_t*>(address) = IsAnimatedTrue(value) ? 1 : 0;
        return true;
    }
    case kBindGameObjectActive:
        static_cast<Moxel::GameObject*>(targetObject)->SetActive(IsAnimatedTrue(value));
        return true;
    case kBindBlendShape:
        static_cast<SkinnedMeshRenderer*>(targetObject)->SetBlendShapeWeight(static_cast<int>(GetIndex()), value);
        return true;
    case kBindMaterialFloat:
    case kBindMaterialVectorComponent:
    case kBindMaterialScaleOffset: {
        auto* renderer = static_cast<Renderer*>(targetObject);
        // Checked at each write, since the renderer's material count can change after binding.
        if (targetOffset >= static_cast<uint32_t>(renderer->GetMaterialCount()))
            return false;
        Material* material = renderer->GetMaterialInstance(static_cast<int>(targetOffset));
        if (material == nullptr)
            return false;
        if (GetKind() == kBindMaterialFloat)
            material->SetFloat(propertyID, value);
        else if (GetKind() == kBindMaterialVectorComponent)
            material->SetColorComponent(propertyID, static_cast<int>(GetComponent()), value);
        else
            material->SetTextureScaleOffsetComponent(propertyID, static_cast<int>(GetComponent()), value);
        return true;
    }
    // Whole transform vectors and references end here, as a single float cannot express them.
    default:
        return false;
    }
}
