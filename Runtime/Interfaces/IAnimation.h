// IAnimation: what the engine asks of the animation module, which installs
// itself with SetIAnimation. Classes whose properties clips may animate
// register a binding object with it per class; the module resolves a clip's
// curves through that binding and reads and writes values with it.
#pragma once

#include <cstdint>
#include <string>

class Object;
struct JobFence;
struct Matrix4x4f;

// The kinds a binding reports for a value animated as a boolean or a float
// (an object reference reports the class ID of what it references).
constexpr int kAnimatedBoolValueKind = 100001;
constexpr int kAnimatedFloatValueKind = 100002;

// ParseAttribute's flag of an object-reference curve.
constexpr uint32_t kAnimationCurveIsPPtr = 0x1;

class IAnimationBinding;

// An animated attribute as a clip names it, before it is bound to an object;
// a binding fills in what it needs to find the attribute again.
// Clips store it as 24 bytes: the script as a reference, the class ID as
// two bytes and the last two as one byte each.
struct GenericBinding
{
    // The hash of the animated object's transform path.
    uint32_t path = 0;
    uint32_t attribute = 0;
    // The instance ID of the script class a script property belongs to.
    int32_t script = 0;
    uint16_t classID = 0;
    uint8_t customType = 0;
    bool isPPtrCurve = false;
};

// A curve resolved against the object it animates: what the binding needs
// to find the value again (its value handle), the kind of value, the
// binding itself and the target.
struct BoundProperty
{
    uint32_t valueHandle = 0;
    int bindType = 0;
    const IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;
    // The engine class an object-reference field of a script holds.
    int32_t referencedClassID = -1;
};

class IAnimationBinding
{
public:
    virtual float GetFloatValue(const BoundProperty& bound) const = 0;
    virtual void SetFloatValue(const BoundProperty& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundProperty& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundProperty& bound) const = 0;
    // Whether the attribute of a curve (an object-reference curve when the
    // flags hold kAnimationCurveIsPPtr) is one this binding animates; fills
    // the binding when it is.
    virtual bool ParseAttribute(const std::string& attribute, uint32_t flags, GenericBinding& outputBinding) const = 0;
    // Binds the attribute on the target; the kind of value it animates.
    virtual int BindValue(Object& target, const GenericBinding& inputBinding, BoundProperty& bound) const = 0;
    // The conversions between serialized property paths and curve
    // attributes, for bindings whose attributes have such paths.
    virtual std::string SerializedPropertyPathToCurveAttribute(Object& target, const char* propertyPath) const;
    virtual std::string CurveAttributeToSerializedPropertyPath(const GenericBinding& binding) const;

protected:
    ~IAnimationBinding() = default;
};

// What a skin-pose job writes: for each of matrixCount skeleton indices the
// bone's matrix of the animator's current pose, relative to the skeleton
// index of the renderer's root and times the bind pose when bind poses are
// given (skinning matrices), else in world space (bounds).
struct SkinPoseJobRecord
{
    Object* animator = nullptr;
    const uint16_t* skeletonIndices = nullptr;
    int32_t rootIndex = 0;
    int32_t matrixCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* output = nullptr;
};
static_assert(sizeof(SkinPoseJobRecord) == 40);

// Runs on a job thread with a SkinPoseJobRecord.
using SkinPoseJobFunction = void (*)(void* record);

class IAnimation
{
public:
    // The animator's skeleton indices of the bones' name hashes, one per
    // bone in order, stopping after the first bone not found; false when the
    // animator has no skeleton or a bone is not in it (logged).
    virtual bool GetSkeletonIndices(Object& animator, const uint32_t* hashes, int count, uint16_t* indices) = 0;
    // Makes the binding the one for the class's properties of that binding
    // type; the registering side keeps ownership.
    virtual void RegisterAnimationBinding(int classID, int bindingType, IAnimationBinding* binding) = 0;
    // What the skinning-pose hook reads of the animator; null without a pose.
    virtual const void* GetSkinningPoseSource(Object& animator) = 0;
    // The fence of the animator's current evaluation; the skin-pose jobs
    // run after it and then become it.
    virtual void GetAnimatorJobFence(Object& animator, JobFence& fence) = 0;
    virtual void SetAnimatorJobFence(Object& animator, const JobFence& fence) = 0;
    // Null while the module cannot pose skeletons.
    virtual SkinPoseJobFunction GetSkinPoseJobFunction() const = 0;

protected:
    ~IAnimation() = default;
};

// The engine-wide skinning-pose hook: the animation module installs its
// pose function at start-up and clears it at shutdown.
void SetSkinningPoseHook(SkinPoseJobFunction hook);
SkinPoseJobFunction GetSkinningPoseHook();
