// Shorthands for the entries of the class registration list: a built class,
// or a placeholder with its nearest built ancestor.
#pragma once
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Modules/PlaceholderClass.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/NamedObject.h"

// The null third field, placeholderName, marks the entry as a built class;
// RegisterPlaceholderClassInfo refuses such entries. The base ID comes from Type::Super, so the
// registry follows the C++ hierarchy here.
#define MOXEL_BUILT_CLASS(Type, initialize, postInitialize, cleanup)                                                   \
    {                                                                                                                  \
        Type::kClassID, Type::Super::kClassID, nullptr, &RegisterClassInfoOf<Type>, initialize, postInitialize,        \
            cleanup                                                                                                    \
    }
// A built class whose base in the registry is still a placeholder.
#define MOXEL_BUILT_OVER_PLACEHOLDER(Type, baseClassID)                                                                \
    {                                                                                                                  \
        Type::kClassID, baseClassID, nullptr, &RegisterClassOverPlaceholderBase<Type, baseClassID>, nullptr, nullptr,  \
            nullptr                                                                                                    \
    }
// baseClassID is the parent in the registry and may itself be a placeholder, while Ancestor is the
// C++ type the instances derive from, so the two need not name the same class. The class ID is
// also a template argument, which gives every ID its own type and factory. MOXEL_COMPONENT(Tree,
// 193, 2) becomes {193, 2, "Tree", &RegisterPlaceholderClass<193, Moxel::Component, false>, ...}
// with the three other callbacks null.
#define MOXEL_PLACEHOLDER(Name, classID, baseClassID, Ancestor, isAbstract)                                            \
    {                                                                                                                  \
        classID, baseClassID, #Name, &RegisterPlaceholderClass<classID, Ancestor, isAbstract>, nullptr, nullptr,       \
            nullptr                                                                                                    \
    }

// By nearest built ancestor: component, behaviour, named asset, global and
// level manager.
#define MOXEL_COMPONENT(Name, id, base) MOXEL_PLACEHOLDER(Name, id, base, Moxel::Component, false)
#define MOXEL_ABSTRACT_COMPONENT(Name, id, base) MOXEL_PLACEHOLDER(Name, id, base, Moxel::Component, true)
// Instances derive from PlaceholderBehaviour, whose manager overrides are empty, but
// RegisteredAncestor makes the registration ensure that Behaviour itself is registered, since
// PlaceholderBehaviour is no class of the registry.
#define MOXEL_BEHAVIOUR(Name, id, base) MOXEL_PLACEHOLDER(Name, id, base, PlaceholderBehaviour, false)
#define MOXEL_ABSTRACT_BEHAVIOUR(Name, id, base) MOXEL_PLACEHOLDER(Name, id, base, PlaceholderBehaviour, true)
#define MOXEL_ASSET(Name, id, base) MOXEL_PLACEHOLDER(Name, id, base, NamedObject, false)
#define MOXEL_ABSTRACT_ASSET(Name, id, base) MOXEL_PLACEHOLDER(Name, id, base, NamedObject, true)
// Managers take no base argument: global ones are entered under class 6, level ones under class 3.
#define MOXEL_GLOBAL_MANAGER(Name, id) MOXEL_PLACEHOLDER(Name, id, 6, GlobalGameManager, false)
#define MOXEL_LEVEL_MANAGER(Name, id) MOXEL_PLACEHOLDER(Name, id, 3, LevelGameManager, false)
