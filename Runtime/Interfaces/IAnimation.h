// IAnimation: what the engine asks of the animation module, which installs
// itself with SetIAnimation. Classes whose properties clips may animate
// register a binding object with it per class; the module resolves a clip's
// curves through that binding and reads and writes values with it.
#pragma once

#include <cstdint>
#include <string>

class Object;

// The kind a binding reports for a value animated as a boolean.
constexpr int kAnimatedBoolValueKind = 100001;

// An animated attribute as a clip names it, before it is bound to an object;
// a binding fills in what it needs to find the attribute again.
struct GenericBinding
{
    uint32_t attribute = 0;
    bool isPPtrCurve = false;
};

// A curve resolved against the object it animates.
struct BoundCurve
{
    Object* targetObject = nullptr;
};

class IAnimationBinding
{
public:
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bound) const = 0;
    // Whether the attribute of a float (or object-reference) curve is one
    // this binding animates; fills the binding when it is.
    virtual bool GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                 GenericBinding& outputBinding) const = 0;
    // Binds the attribute on the target; the kind of value it animates.
    virtual int BindValue(Object& target, const GenericBinding& inputBinding, BoundCurve& bound) const = 0;
    // The conversions between serialized property paths and curve
    // attributes, for bindings whose attributes have such paths.
    virtual std::string SerializedPropertyPathToCurveAttribute(Object& target, const char* propertyPath) const;
    virtual std::string CurveAttributeToSerializedPropertyPath(const GenericBinding& binding) const;

protected:
    ~IAnimationBinding() = default;
};

class IAnimation
{
public:
    // Makes the binding the one for the class's properties of that binding
    // type; the registering side keeps ownership.
    virtual void RegisterIAnimationBinding(int classID, int bindingType, IAnimationBinding* binding) = 0;

protected:
    ~IAnimation() = default;
};
