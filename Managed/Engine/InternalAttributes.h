// Attributes of the scripting API's own code and tooling: documentation,
// default parameter values, call and layout markers, and the editor's type
// inference rules. Nothing in the player reads them; the engine only looks
// AssemblyIsEditorAssembly up by name at start-up.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class WritableAttribute : public ostrac::Attribute
{
};
class AssemblyIsEditorAssembly : public ostrac::Attribute
{
};
class WrapperlessIcall : public ostrac::Attribute
{
};

class OstracStructAlignmentAttribute : public ostrac::Attribute
{
public:
    int32_t Align = 1;
};

namespace Internal
{
class DefaultValueAttribute : public ostrac::Attribute
{
public:
    static ostrac::Ref<DefaultValueAttribute> Create(const char* value);
    ostrac::Object* GetValue() const { return DefaultValue.Get(); }

    // Equal to another DefaultValueAttribute whose value equals this one's
    // (two null values are equal; strings compare by their text).
    bool Equals(ostrac::Object* other) const;
    int32_t GetHashCode() const;

    ostrac::Ref<ostrac::Object> DefaultValue;
};

class ExcludeFromDocsAttribute : public ostrac::Attribute
{
};
}  // namespace Internal
}  // namespace MoxelEngine

namespace MoxelEngineInternal
{
enum class TypeInferenceRules : int32_t
{
    TypeReferencedByFirstArgument = 0,
    TypeReferencedBySecondArgument = 1,
    ArrayOfTypeReferencedByFirstArgument = 2,
    TypeOfFirstArgument = 3,
};

class TypeInferenceRuleAttribute : public ostrac::Attribute
{
public:
    // Keeps the rule's name.
    static ostrac::Ref<TypeInferenceRuleAttribute> Create(TypeInferenceRules rule);
    static ostrac::Ref<TypeInferenceRuleAttribute> Create(const char* rule);
    ostrac::Ref<ostrac::String> ToString() const { return _rule; }

    ostrac::Ref<ostrac::String> _rule;
};
}  // namespace MoxelEngineInternal
