// ClassRegistry: the runtime's images and classes. Created when the runtime
// starts, it builds every static registration into a class, answers lookups
// by C++ type and by name, makes array and generic-instance classes on
// demand, and frees all metadata at clean-up. Runtime-internal.
#pragma once

#include <span>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Runtime/Core/Mutex.h"

namespace ostrac
{
class Image;

class ClassRegistry
{
public:
    // Null before the runtime starts and after it is cleaned up.
    static ClassRegistry* Get();
    static void Create();
    // Forgets every cached class; frees the metadata unless objects are
    // still alive (then they are reported in debug builds and kept).
    static void Destroy();

    Class* Resolve(detail::CppTypeSlot& slot);
    Class* FindClass(const Image* image, const char* nameSpace, const char* name);
    Image* FindImage(const char* fileName);
    Class* GetArrayClass(Class* elementClass);
    Class* CreateGenericInstance(const ClassLayout& layout, const char* imageFileName, const char* nameSpace,
                                 const char* name, std::span<Class* const> arguments, DescribeClassFunction describe);
    // A copy of the class list, for walks that may create classes.
    MetadataVector<Class*> GetClasses();

    // Made and freed by Create and Destroy only.
    ClassRegistry();
    ~ClassRegistry();

private:
    struct Tables;

    void BuildAll();
    Class* Build(const ClassRegistration& registration);
    Image* GetOrCreateImage(const char* fileName);
    Class* CreateClass(const ClassLayout& layout, Image* image, const char* nameSpace, const char* name, Class* parent);
    bool PublishName(Class* klass);
    void ForgetResolvedSlots();
    bool ReleaseTypeObjectsAndCheckLeaks();

    Mutex m_Mutex;
    Tables* m_Tables;
};

} // namespace ostrac
