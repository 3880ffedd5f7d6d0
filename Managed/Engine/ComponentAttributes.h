// The component rules that script classes declare with attributes, and the
// helper through which the engine reads them when components are added.
//
//   OSTRAC_GAME_CLASS(Door, MoxelEngine::MonoBehaviour)
//   {
//       klass.Attribute<MoxelEngine::RequireComponent, Hinge>();
//       klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
//   }
#pragma once

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
// Its class arguments are components the marked class needs on its game
// object; inherited by subclasses.
class RequireComponent : public ostrac::Attribute
{
};

// At most one component of the marked class, or of any class derived from
// it, on one game object.
class DisallowMultipleComponent : public ostrac::Attribute
{
};

class AttributeHelperEngine : public ostrac::Object
{
public:
    // The types named by the require-component attributes of the type and
    // its bases, each once, bases first; null when there are none.
    static ostrac::Array<ostrac::Ref<ostrac::TypeObject>> GetRequiredComponents(ostrac::TypeObject* type);
    // The type, itself or a base, that carries the single-instance attribute
    // (the base-most one when several do); null when none does.
    static ostrac::Ref<ostrac::TypeObject> GetParentTypeDisallowingMultipleInclusion(ostrac::TypeObject* type);
};
}  // namespace MoxelEngine
