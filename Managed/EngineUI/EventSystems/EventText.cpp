// The event system's default text forms.
#include "Managed/EngineUI/EventSystems/EventText.h"

#include "Managed/Engine/MoxelString.h"

namespace MoxelEngine::EventSystems
{
// Gives each value kind one std::string form: objects, floats and vectors go through script
// strings converted to UTF-8, the rest are built directly.
std::string TextOf(const MoxelEngine::Object* object)
{
    // Comes before ToString, which would otherwise be called through a null pointer.
    if (MoxelEngine::Object::EqualsNull(object))
        return "Null";
    return ostrac::Utf8(object->ToString());
}

std::string TextOf(bool value) { return value ? "True" : "False"; }

std::string TextOf(float value) { return ostrac::Utf8(MoxelString::Format("{0}", value)); }

std::string TextOf(int32_t value) { return std::to_string(value); }

std::string TextOf(const Vector2& value) { return ostrac::Utf8(value.ToString()); }

std::string TextOf(const Vector3& value) { return ostrac::Utf8(value.ToString()); }
}  // namespace MoxelEngine::EventSystems
