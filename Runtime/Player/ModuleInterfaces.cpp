// The module interface slots: one process-wide pointer each.
#include "Runtime/Player/ModuleInterfaces.h"

// For IPhysics this yields g_IPhysics, GetIPhysics and SetIPhysics, with the pointer null until
// set. Name is separate from Type because a qualified type such as TextRendering::ITextRendering
// cannot be pasted into an identifier.
#define MOXEL_DEFINE_MODULE_INTERFACE_SLOT(Type, Name)                                                               \
    namespace                                                                                                        \
    {                                                                                                                \
    Type* g_##Name = nullptr;                                                                                        \
    }                                                                                                                \
    Type* Get##Name() { return g_##Name; }                                                                           \
    void Set##Name(Type* moduleInterface) { g_##Name = moduleInterface; }

// Expands the list the header declares from, so declarations and definitions stay in step.
MOXEL_FOR_EACH_MODULE_INTERFACE(MOXEL_DEFINE_MODULE_INTERFACE_SLOT)
