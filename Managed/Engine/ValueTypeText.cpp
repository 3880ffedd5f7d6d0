// The table of engine value types whose boxed values print through their ToString.
#include "Managed/Engine/ValueTypeText.h"

#include "Managed/Engine/ValueTypes.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace MoxelEngine
{
namespace
{
using TextFunction = ostrac::Ref<ostrac::String> (*)(const void* value);

// Gives a boxed engine value its text by walking a fixed table of types: the first row whose class
// is exactly the object's own has its ToString called on the unboxed bytes. A null object or a
// class without a row gives false, and the caller's text is then left as it was.
struct ValueText
{
    ostrac::Class* (*klass)();
    TextFunction text;
};

template <class T>
constexpr ValueText Entry()
{
    // The cast from an untyped pointer relies on the class test made before the call.
    return {&ostrac::ClassOf<T>, [](const void* value) { return static_cast<const T*>(value)->ToString(); }};
}

// LayerMask has no row, so a boxed one gives false.
constexpr ValueText kValueTexts[] = {
    Entry<Vector2>(), Entry<Vector3>(), Entry<Vector4>(), Entry<Color>(),  Entry<Color32>(),
    Entry<Quaternion>(), Entry<Rect>(), Entry<Matrix4x4>(), Entry<Bounds>(), Entry<Ray>(),
};
}  // namespace

bool BoxedValueToString(ostrac::Object* boxed, ostrac::Ref<ostrac::String>& text)
{
    if (boxed == nullptr)
        return false;
    for (const ValueText& entry : kValueTexts)
    {
        if (boxed->GetClass() == entry.klass())
        {
            text = entry.text(ostrac::UnboxValue(boxed));
            return true;
        }
    }
    return false;
}
}  // namespace MoxelEngine
