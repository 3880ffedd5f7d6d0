// A module descriptor: the classes a module's library implements, declared
// in the module's own folder, so the program that ships the module lists the
// module and never its classes.
//
// Adding a subsystem:
//   1. one folder, Runtime/<Area>/, whose CMakeLists.txt makes the library
//      (moxel_add_library(moxel_<area> DEPS moxel_modules ...)) and whose
//      <Area>Classes.cpp holds its class list and
//      MOXEL_MODULE(moxel_<area>, list, install, bindings): install puts its
//      interface implementations in place (see Objects/BuiltinModules.h),
//      bindings registers its internal calls (<Area>Bindings.cpp, on the
//      glue's Runtime/Mono/BindingConventions.h); either may be nullptr,
//      and a module without internal calls may leave bindings out. An area that stands at or below the scripting glue (moxel_mono)
//      keeps its internal calls in a binding library of its own in
//      Runtime/<Area>/Bindings/, above the glue, whose descriptor is
//      MOXEL_BINDING_MODULE(moxel_<area>_bindings, bindings), listed in
//      the layers and the modules as its area's library is;
//   2. one layer line: the library's name in cmake/MoxelLayers.cmake, above
//      moxel_modules and every library it uses;
//   3. one module line: the library's name in MOXEL_PLAYER_MODULES
//      (Runtime/Player/CMakeLists.txt).
// The registry runs each class's callbacks in class ID order, so the order
// of the modules and of their entries decides nothing.
#pragma once
#include "Runtime/Objects/Object.h"

struct ClassListEntry
{
    int classID;
    int baseClassID;
    // Null for built classes, which register their own names.
    const char* placeholderName;
    ClassCallback registration;
    ClassCallback initialize;
    ClassCallback postInitialize;
    ClassCallback cleanup;
};

struct ClassList
{
    const ClassListEntry* entries;
    int count;
};

template <size_t N>
constexpr ClassList ListOf(const ClassListEntry (&entries)[N])
{
    return ClassList{entries, static_cast<int>(N)};
}

struct ModuleDescriptor
{
    // The module's library name.
    const char* name;
    ClassList classes;
    // Puts the module's implementations of the engine's interfaces into
    // their places before the object model starts; null when it has none.
    void (*installInterfaces)();
    // Registers the module's internal calls at the script runtime's start,
    // before the root domain exists; null when it has none.
    void (*registerBindings)() = nullptr;
};

// The descriptor's symbol, which the program's module list names.
#define MOXEL_MODULE_DESCRIPTOR(library) g_ModuleDescriptor_##library
#define MOXEL_DECLARE_MODULE(library) extern const ModuleDescriptor MOXEL_MODULE_DESCRIPTOR(library)

template <size_t N>
constexpr ModuleDescriptor DescribeModule(const char* name, const ClassListEntry (&entries)[N],
                                          void (*installInterfaces)(), void (*registerBindings)() = nullptr)
{
    return ModuleDescriptor{name, ListOf(entries), installInterfaces, registerBindings};
}

// Defines the module's descriptor from its array of class list entries, its
// interface installation (or nullptr) and, when it has internal calls, their
// registration.
#define MOXEL_MODULE(library, entries, ...)                                                                            \
    MOXEL_DECLARE_MODULE(library);                                                                                     \
    const ModuleDescriptor MOXEL_MODULE_DESCRIPTOR(library) = DescribeModule(#library, entries, __VA_ARGS__)

// Defines the descriptor of a module that brings internal calls alone: the
// binding library of an area below the scripting glue.
constexpr ModuleDescriptor DescribeBindingModule(const char* name, void (*registerBindings)())
{
    return ModuleDescriptor{name, ClassList{nullptr, 0}, nullptr, registerBindings};
}
#define MOXEL_BINDING_MODULE(library, bindings)                                                                        \
    MOXEL_DECLARE_MODULE(library);                                                                                     \
    const ModuleDescriptor MOXEL_MODULE_DESCRIPTOR(library) = DescribeBindingModule(#library, bindings)

// A program's own set-up and clean-up of a module's class, in place of the
// entry's: they hook the module into the program's frame, and call the
// module's own callbacks where it has them.
struct ClassHook
{
    int classID;
    ClassCallback initialize;
    ClassCallback cleanup;
};

// The modules the program registers and its hooks, kept until the next
// call; placeholders find their list entries among the modules.
void UseModules(const ModuleDescriptor* const* modules, int count, const ClassHook* hooks, int hookCount);
// Enters every entry of the modules in use into the class registry.
void RegisterModuleClasses();
// Null when no module in use lists the class.
const ClassListEntry* FindClassListEntry(int classID);
// Registers the internal calls of each of the modules that has them, in
// their order.
void RegisterModuleBindings(const ModuleDescriptor* const* modules, int count);
