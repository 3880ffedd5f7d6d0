// The legacy Animation component's bindings: CurveID, the identity of one
// animated value as a clip names it (path, class, attribute, script), and
// BoundCurve, that value resolved on the component's hierarchy with the
// kind of write it takes. LegacyCurveBinder resolves one attribute.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class MonoBehaviour;
class Object;
class Transform;
class TypeTree;

// The classes a clip's curve names that binding treats apart.
namespace LegacyBindingClass
{
constexpr int32_t kGameObject = 1;
constexpr int32_t kTransform = 4;
constexpr int32_t kMaterial = 21;
constexpr int32_t kRenderer = 25;
constexpr int32_t kMonoBehaviour = 114;
constexpr int32_t kSkinnedMeshRenderer = 137;
}  // namespace LegacyBindingClass

struct CurveID
{
    std::string path;
    int32_t classID = -1;
    std::string attribute;
    // The instance ID of the script of a script field's curve; 0 otherwise.
    int32_t scriptID = 0;
    // Never 0 or 1, which the lookup table keeps for its empty and deleted keys.
    uint32_t hash = 0;

    CurveID() = default;
    CurveID(std::string curvePath, int32_t curveClassID, std::string curveAttribute, int32_t curveScriptID,
            uint32_t curveHash)
        : path(std::move(curvePath)), classID(curveClassID), attribute(std::move(curveAttribute)),
          scriptID(curveScriptID), hash(curveHash)
    {}

    // The ELF hash of the path, xor 4, xor the ELF hash of the attribute; 2
    // for a result below 2.
    static uint32_t ComputeHash(const std::string& path, const std::string& attribute);

    bool operator==(const CurveID& other) const
    {
        return hash == other.hash && classID == other.classID && path == other.path && attribute == other.attribute &&
               scriptID == other.scriptID;
    }
};

// What a bound curve's blended value drives.
enum BoundCurveKind : uint32_t
{
    kUnboundCurve = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActive = 8,
    kBindMaterialReference = 9,
    kBindSpriteReference = 10,
    kBindMaterialFloat = 11,
    kBindMaterialVectorComponent = 12,
    kBindMaterialScaleOffset = 13,
};

struct BoundCurve
{
    static constexpr uint32_t kKindMask = 0xF;
    static constexpr uint32_t kIndexShift = 4;
    static constexpr uint32_t kIndexMask = 0xFFFFFF;
    static constexpr uint32_t kComponentShift = 28;
    // A field offset with this bit lies in a script's managed object.
    static constexpr uint32_t kManagedOffsetBit = 0x80000000u;
    // Transform values bound one float at a time (index bits): the
    // position's x y z, the rotation's x y z w, the scale's x y z.
    static constexpr uint32_t kTransformFieldCount = 10;

    int32_t targetInstanceID = 0;
    // The driven value of a native component's field. Transform values and
    // script fields are written through their object at every write, since
    // a hierarchy's arrays and a script's instance move.
    void* target = nullptr;
    // The material slot (kinds 11-13) or a script field's offset in its
    // managed object.
    uint32_t targetOffset = 0;
    uint32_t bindingType = kUnboundCurve;
    // The shader property of kinds 11-13.
    int32_t propertyID = -1;
    uint32_t activeStateMask = 0;
    Object* targetObject = nullptr;

    BoundCurveKind GetKind() const { return static_cast<BoundCurveKind>(bindingType & kKindMask); }
    uint32_t GetIndex() const { return (bindingType >> kIndexShift) & kIndexMask; }
    uint32_t GetComponent() const { return (bindingType >> kComponentShift) & 3; }
    static uint32_t MakeType(BoundCurveKind kind, uint32_t index = 0, uint32_t component = 0)
    {
        return kind | ((index & kIndexMask) << kIndexShift) | (component << kComponentShift);
    }

    // Writes one blended float as the kind says (kinds 5-13); false when
    // nothing was written.
    bool SetFloatValue(float value) const;
};

namespace LegacyCurveBinder
{
// Resolves the attribute on the target found for the class ID: the kind,
// the address or offset and the target object go into `bound`. False (and
// `bound` untouched) when the attribute names nothing that can be animated.
bool BindCurve(Object& target, int32_t classID, const std::string& attribute, BoundCurve& bound);
// Forgets the type trees kept per class (for the class registry's clean-up).
void ClearTypeTreeCache();
}  // namespace LegacyCurveBinder

// The transform's local position, rotation and scale one float at a time
// (field 0-2 position x y z, 3-6 rotation x y z w, 7-9 scale x y z), read
// and written through the transform since its values live in hierarchy
// arrays that move. Writing sends no change notification.
const char* GetTransformFieldName(uint32_t field);
float GetTransformField(const Transform& transform, uint32_t field);
void SetTransformField(Transform& transform, uint32_t field, float value);

// The type tree of a script component with the offsets of its managed
// instance's fields (top bit set), no transfer flags.
void GenerateScriptTypeTree(MonoBehaviour& behaviour, TypeTree& tree);
