// The attributes with which script classes state rules for their
// components; AttributeHelperEngine reads them for the engine.
//
//   OSTRAC_GAME_CLASS(Door, MoxelEngine::MonoBehaviour)
//   {
//       klass.Attribute<MoxelEngine::RequireComponent, Hinge>();
//       klass.Attribute<MoxelEngine::DisallowMultipleComponent>();
//   }
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
// Up to three classes the marked class needs on its game object (the
// classes a use names, in order); several uses may stand on one class.
class RequireComponent : public ostrac::Attribute
{
public:
    static constexpr int kTypeCount = 3;
    static ostrac::Ref<RequireComponent> Create(ostrac::TypeObject* type0, ostrac::TypeObject* type1 = nullptr,
                                                ostrac::TypeObject* type2 = nullptr);

    ostrac::Ref<ostrac::TypeObject> m_Type0;
    ostrac::Ref<ostrac::TypeObject> m_Type1;
    ostrac::Ref<ostrac::TypeObject> m_Type2;
};

// At most one component of the marked class, or of any class derived from
// it, on one game object.
class DisallowMultipleComponent : public ostrac::Attribute
{
};

// The marked class's messages also run in the editor.
class ExecuteInEditMode : public ostrac::Attribute
{
};

// Where the editor's component menu lists the class.
class AddComponentMenu : public ostrac::Attribute
{
public:
    static ostrac::Ref<AddComponentMenu> Create(const char* menuName, int32_t order = 0);

    ostrac::Ref<ostrac::String> m_AddComponentMenu;
    int32_t m_Ordering = 0;
};

// Selecting a child in the editor selects the marked object instead.
class SelectionBaseAttribute : public ostrac::Attribute
{
};
}  // namespace MoxelEngine
