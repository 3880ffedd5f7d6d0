// The module interface slots: one process-wide pointer each.
#include "Runtime/Interfaces/ModuleInterfaces.h"

#define MOXEL_DEFINE_MODULE_INTERFACE_SLOT(Type, Getter, Setter)                                                     \
    namespace                                                                                                        \
    {                                                                                                                \
    Type* g_##Getter = nullptr;                                                                                      \
    }                                                                                                                \
    Type* Getter() { return g_##Getter; }                                                                            \
    void Setter(Type* moduleInterface) { g_##Getter = moduleInterface; }

MOXEL_FOR_EACH_MODULE_INTERFACE(MOXEL_DEFINE_MODULE_INTERFACE_SLOT)
