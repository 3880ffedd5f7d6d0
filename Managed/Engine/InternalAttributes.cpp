// Registrations and bodies of the API's internal attributes.
#include "Managed/Engine/InternalAttributes.h"

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Managed/Engine/NewAttribute.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Internal
{
namespace
{
// The class must be exactly String before the static_cast is made. Null and every other class give
// null, which callers read as "not text".
const ostrac::String* AsString(const ostrac::Object* value)
{
    return value != nullptr && value->GetClass() == ostrac::ClassOf<ostrac::String>()
               ? static_cast<const ostrac::String*>(value)
               : nullptr;
}

std::u16string_view Units(const ostrac::String& text)
{
    // The view points into the string's own characters, so it must not outlive the string. The
    // explicit length means that embedded zero units are compared and hashed too.
    return {text.GetChars(), static_cast<size_t>(text.GetLength())};
}

int32_t IdentityHash(const void* object)
{
    // Narrowing to 32 bits can give two objects the same hash, which a hash code allows.
    return static_cast<int32_t>(std::hash<const void*>{}(object));
}
}  // namespace

// Attributes made here hold a string, but the field can hold any object, which is why Equals and
// GetHashCode test for text first.
ostrac::Ref<DefaultValueAttribute> DefaultValueAttribute::Create(const char* value)
{
    return NewAttribute<DefaultValueAttribute>(
        [&](DefaultValueAttribute& made) { made.DefaultValue = ostrac::String::Create(value); });
}

// Works from the outside in: the other object's class, then null values, then text. Two separate
// strings "1" are equal, while values that are not both strings are equal only if they are the
// same object.
bool DefaultValueAttribute::Equals(ostrac::Object* other) const
{
    // Null is rejected before GetClass is called, and the class is tested before the static_cast
    // below relies on it.
    if (other == nullptr || !other->GetClass()->IsSubclassOf(ostrac::ClassOf<DefaultValueAttribute>()))
        return false;
    const ostrac::Object* mine = DefaultValue.Get();
    const ostrac::Object* theirs = static_cast<DefaultValueAttribute*>(other)->DefaultValue.Get();
    if (mine == nullptr)
        return theirs == nullptr;
    const ostrac::String* myText = AsString(mine);
    const ostrac::String* theirText = AsString(theirs);
    if (myText != nullptr && theirText != nullptr)
        return Units(*myText) == Units(*theirText);
    return mine == theirs;
}

int32_t DefaultValueAttribute::GetHashCode() const
{
    // Hashes the same units that Equals compares, so attributes with equal text get equal hashes.
    if (const ostrac::String* text = AsString(DefaultValue.Get()))
        return static_cast<int32_t>(std::hash<std::u16string_view>{}(Units(*text)));
    return IdentityHash(DefaultValue ? static_cast<const void*>(DefaultValue.Get()) : this);
}
}  // namespace MoxelEngine::Internal

namespace MoxelEngineInternal
{
namespace
{
// Indexed by the numeric value of TypeInferenceRules, so the order here must follow the
// enumeration.
constexpr const char* kRuleNames[] = {
    "TypeReferencedByFirstArgument",
    "TypeReferencedBySecondArgument",
    "ArrayOfTypeReferencedByFirstArgument",
    "TypeOfFirstArgument",
};
}  // namespace

ostrac::Ref<TypeInferenceRuleAttribute> TypeInferenceRuleAttribute::Create(TypeInferenceRules rule)
{
    // A negative value turns into a huge unsigned index, so one comparison catches both ends: 2
    // picks "ArrayOfTypeReferencedByFirstArgument", while 4 and -1 become the texts "4" and "-1".
    const auto index = static_cast<size_t>(rule);
    // An undefined rule value is named by its number, as an enumeration prints it.
    if (index >= std::size(kRuleNames))
        return Create(std::to_string(static_cast<int32_t>(rule)).c_str());
    return Create(kRuleNames[index]);
}

// The enumeration overload ends here too, so _rule is filled in one place.
ostrac::Ref<TypeInferenceRuleAttribute> TypeInferenceRuleAttribute::Create(const char* rule)
{
    return MoxelEngine::NewAttribute<TypeInferenceRuleAttribute>(
        [&](TypeInferenceRuleAttribute& made) { made._rule = ostrac::String::Create(rule); });
}
}  // namespace MoxelEngineInternal

MOXEL_ENGINE_CLASS(MoxelEngine::WritableAttribute, ostrac::Attribute) {}
MOXEL_ENGINE_CLASS(MoxelEngine::AssemblyIsEditorAssembly, ostrac::Attribute) {}
MOXEL_ENGINE_CLASS(MoxelEngine::WrapperlessIcall, ostrac::Attribute) {}
MOXEL_ENGINE_CLASS(MoxelEngine::OstracStructAlignmentAttribute, ostrac::Attribute) { OSTRAC_FIELDS(Align); }
OSTRAC_CLASS_IN(::MoxelEngine::kInternalScope, MoxelEngine::Internal::DefaultValueAttribute, ostrac::Attribute)
{
    // The field is public in C++ but private to scripts, which read it through get_Value.
    OSTRAC_FIELDS(DefaultValue).Private();
    // Registered by an explicit name because the C++ method is called GetValue.
    klass.Method("get_Value", &MoxelEngine::Internal::DefaultValueAttribute::GetValue);
    OSTRAC_METHOD(Equals);
    OSTRAC_METHOD(GetHashCode);
}
OSTRAC_CLASS_IN(::MoxelEngine::kInternalScope, MoxelEngine::Internal::ExcludeFromDocsAttribute, ostrac::Attribute) {}
OSTRAC_ENUM_IN(::MoxelEngine::kEngineInternalScope, MoxelEngineInternal::TypeInferenceRules);
OSTRAC_CLASS_IN(::MoxelEngine::kEngineInternalScope, MoxelEngineInternal::TypeInferenceRuleAttribute, ostrac::Attribute)
{
    OSTRAC_FIELDS(_rule).Private();
    OSTRAC_METHOD(ToString);
}
