// The class registry: building registered classes, lookups, classes made on
// demand, and the release of all metadata at clean-up.
#include "Platform/ScriptRuntime/ClassRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
namespace
{
// Turns the static registrations into Class objects and hands them out by C++ type, by name, as
// arrays and as generic instances. A ClassOf call whose slot is empty goes through
// ResolveCppTypeSlot to Resolve, which finds or builds the class and caches it in the slot.
// Building is recursive: parents, element types and descriptions call ClassOf again and re-enter
// the registry on the same thread, so m_Mutex has to allow nested locking. The tables own classes
// and images until Destroy, which first empties the cached slots.
ClassRegistry* g_Registry = nullptr;
// A registry whose classes still have live objects at clean-up is kept here
// rather than freed, so that those objects never point at freed metadata.
ClassRegistry* g_KeptRegistry = nullptr;

template <class K, class V, class Hash = std::hash<K>>
using MetadataMap = std::unordered_map<K, V, Hash, std::equal_to<K>,
                                       stl_allocator<std::pair<const K, V>, kMemScriptingNativeRuntimeId>>;

// The line breaks keep the three parts apart: without them, namespace "ab" with name "c" would
// give the same key as "a" with "bc". IList becomes mscorlib.dll, System.Collections and IList on
// three lines.
MetadataString NameKey(const Image* image, const char* nameSpace, const char* name)
{
    MetadataString key(image->GetFileName());
    key += '\n';
    key += nameSpace;
    key += '\n';
    key += name;
    return key;
}

std::string ReadableTypeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts the
    // null of a failed call. On failure the raw type name is used instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name(status == 0 && demangled != nullptr ? demangled : type.name());
    free(demangled);
    return name;
}
} // namespace

// The classes and images vectors own their entries; the maps only point at them. Array classes and
// generic definitions have no entry in byCppType, and arrays and generic instances have none in
// byName, so the classes vector is the one complete list.
struct ClassRegistry::Tables
{
    struct StringKeyHash
    {
        size_t operator()(const MetadataString& key) const { return std::hash<std::string_view>()(key); }
    };

    MetadataVector<Image*> images;
    MetadataVector<Class*> classes;
    MetadataMap<std::type_index, Class*> byCppType;
    MetadataMap<std::type_index, const ClassRegistration*> registrations;
    MetadataMap<MetadataString, Class*, StringKeyHash> byName;
    // Head of an intrusive list through CppTypeSlot::next. The slots are function-local statics in
    // ClassOf and outlive the registry.
    detail::CppTypeSlot* resolvedSlots = nullptr;
};

ClassRegistry* ClassRegistry::Get() { return g_Registry; }

void ClassRegistry::Create()
{
    if (g_Registry != nullptr)
        return;
    // The global must be set before BuildAll runs: building a class calls ClassOf for its parent,
    // which comes back through Get and would find no registry otherwise.
    g_Registry = LabelNewObject<ClassRegistry>(kMemScriptingNativeRuntime);
    g_Registry->BuildAll();
}

void ClassRegistry::Destroy()
{
    ClassRegistry* registry = g_Registry;
    if (registry == nullptr)
        return;
    // Slots are emptied before any metadata can be freed, since ClassOf returns a cached pointer
    // without asking the registry. The leak check then decides whether the tables are deleted or
    // kept.
    registry->ForgetResolvedSlots();
    bool objectsAlive = registry->ReleaseTypeObjectsAndCheckLeaks();
    g_Registry = nullptr;
    if (objectsAlive)
        g_KeptRegistry = registry;
    else
        LabelDeleteObject(registry, kMemScriptingNativeRuntime);
}

ClassRegistry::ClassRegistry() : m_Tables(LabelNewObject<Tables>(kMemScriptingNativeRuntime)) {}

ClassRegistry::~ClassRegistry()
{
    // Classes go before images because each class refers to its image.
    for (Class* klass : m_Tables->classes)
        LabelDeleteObject(klass, kMemScriptingNativeRuntime);
    for (Image* image : m_Tables->images)
        LabelDeleteObject(image, kMemScriptingNativeRuntime);
    LabelDeleteObject(m_Tables, kMemScriptingNativeRuntime);
}

void ClassRegistry::BuildAll()
{
    Mutex::AutoLock lock(m_Mutex);
    for (const ClassRegistration* registration = ClassRegistration::First(); registration != nullptr;
         registration = registration->Next())
    {
        // Indexes all registrations before building any, so that a parent can be found wherever it
        // stands in the list. On a duplicate type, emplace keeps the entry met first, which is the
        // most recently constructed registration.
        auto [entry, inserted] = m_Tables->registrations.emplace(*registration->layout.cppType, registration);
        if (!inserted)
        {
            LogError(FormatString("The C++ type %s is registered as the script classes %s.%s and %s.%s; only the "
                                  "first is used",
                                  ReadableTypeName(*registration->layout.cppType).c_str(), entry->second->nameSpace,
                                  entry->second->name, registration->nameSpace, registration->name)
                         .c_str());
        }
    }
    // The map's order does not matter. If ArrayList comes up before Object, Build asks ClassOf for
    // Object, which builds it on the spot; when the loop reaches Object, Build finds it in
    // byCppType and returns at once.
    for (const auto& entry : m_Tables->registrations)
        Build(*entry.second);
}

// Returns the existing class if there is one, and null if the parent is missing or the name is
// taken. A failure is not recorded, so a later lookup of the same type tries again and logs again.
// Call it with m_Mutex held.
Class* ClassRegistry::Build(const ClassRegistration& registration)
{
    auto built = m_Tables->byCppType.find(*registration.layout.cppType);
    if (built != m_Tables->byCppType.end())
        return built->second;

    Class* parent = registration.layout.parent != nullptr ? registration.layout.parent() : nullptr;
    // A null parent function means a root class, while a function that returns null means a failed
    // lookup. The failure passes down: classes derived from a left-out class are left out as well.
    if (registration.layout.parent != nullptr && parent == nullptr)
    {
        LogError(FormatString("The script class %s.%s is left out: its parent class is not registered",
                              registration.nameSpace, registration.name)
                     .c_str());
        return nullptr;
    }
    Image* image = GetOrCreateImage(registration.imageFileName);
    Class* klass = CreateClass(registration.layout, image, registration.nameSpace, registration.name, parent);
    // The name is claimed before the class enters any other table, so on a duplicate the new class
    // can be deleted without leaving a pointer behind.
    if (!PublishName(klass))
    {
        LabelDeleteObject(klass, kMemScriptingNativeRuntime);
        return nullptr;
    }
    // Published before its description runs, so that fields of its own type find it.
    m_Tables->byCppType.emplace(*registration.layout.cppType, klass);
    m_Tables->classes.push_back(klass);
    if (registration.layout.elementClass != nullptr)
        klass->m_ElementClass = registration.layout.elementClass();
    if (registration.describe != nullptr)
        registration.describe(*klass);
    return klass;
}

// Fills in a class from its layout but enters it in no table. The caller must add it to the
// classes vector, or the destructor will not free it.
Class* ClassRegistry::CreateClass(const ClassLayout& layout, Image* image, const char* nameSpace, const char* name,
                                  Class* parent)
{
    Class* klass = LabelNewObject<Class>(kMemScriptingNativeRuntime, image, nameSpace, name, layout.kind, parent);
    klass->m_InstanceSize = layout.instanceSize;
    klass->m_Factory = layout.factory;
    klass->m_ValueOps = layout.valueOps;
    klass->UpdateTypeCode(layout.typeCode);
    // The attribute flags follow from the kind: interfaces are marked both interface and abstract,
    // generic definitions abstract, and value types and arrays sealed. A reference class is
    // abstract only if its C++ type is.
    if (layout.kind == ClassKind::kInterface)
        klass->m_Flags |= kTypeAttributeInterface | kTypeAttributeAbstract;
    if (layout.kind == ClassKind::kGenericDefinition || layout.isAbstract)
        klass->m_Flags |= kTypeAttributeAbstract;
    if (klass->IsValueType() || layout.kind == ClassKind::kArray)
        klass->m_Flags |= kTypeAttributeSealed;
    return klass;
}

bool ClassRegistry::PublishName(Class* klass)
{
    auto [entry, inserted] =
        m_Tables->byName.emplace(NameKey(klass->GetImage(), klass->GetNamespace(), klass->GetName()), klass);
    if (!inserted)
    {
        LogError(FormatString("The script class %s.%s is registered twice in %s; only the first is used",
                              klass->GetNamespace(), klass->GetName(), klass->GetImage()->GetFileName())
                     .c_str());
    }
    return inserted;
}

// Classes registered under the same file name share one Image. The search is linear and compares
// the text exactly, including case.
Image* ClassRegistry::GetOrCreateImage(const char* fileName)
{
    if (Image* image = FindImage(fileName))
        return image;
    Image* image = LabelNewObject<Image>(kMemScriptingNativeRuntime, fileName);
    m_Tables->images.push_back(image);
    return image;
}

Image* ClassRegistry::FindImage(const char* fileName)
{
    // Also reached from GetOrCreateImage while the lock is already held by this thread.
    Mutex::AutoLock lock(m_Mutex);
    for (Image* image : m_Tables->images)
    {
        if (std::string_view(image->GetFileName()) == fileName)
            return image;
    }
    return nullptr;
}

// Finds registered classes and generic definitions. Arrays and generic instances are not entered
// by name: looking up the name of List<T> gives the definition, not one of its instances.
Class* ClassRegistry::FindClass(const Image* image, const char* nameSpace, const char* name)
{
    if (image == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    auto found = m_Tables->byName.find(NameKey(image, nameSpace, name));
    return found != m_Tables->byName.end() ? found->second : nullptr;
}

Class* ClassRegistry::Resolve(detail::CppTypeSlot& slot)
{
    Mutex::AutoLock lock(m_Mutex);
    // Another thread may have filled the slot between ClassOf's unlocked read and this lock.
    if (Class* klass = slot.klass.load(std::memory_order_acquire))
        return klass;

    Class* klass = nullptr;
    // Tries the cheapest source first: a class already built, then the type's own generic builder,
    // then a registration. During start-up the last case is what builds parents and field types
    // ahead of their turn.
    auto built = m_Tables->byCppType.find(slot.type);
    if (built != m_Tables->byCppType.end())
        klass = built->second;
    else if (slot.build != nullptr)
        klass = slot.build();
    else if (auto registration = m_Tables->registrations.find(slot.type); registration != m_Tables->registrations.end())
        klass = Build(*registration->second);

    if (klass == nullptr)
    {
        LogError(FormatString("No script class is registered for the C++ type %s", ReadableTypeName(slot.type).c_str())
                     .c_str());
        return nullptr;
    }
    // A class whose description names its own type resolved this slot while
    // it was built; listing the slot twice would cut the list.
    if (slot.klass.load(std::memory_order_acquire) != nullptr)
        return klass;
    slot.next = m_Tables->resolvedSlots;
    m_Tables->resolvedSlots = &slot;
    // Stored last, with release order, so that a thread reading the pointer with acquire in
    // ClassOf also sees what was written to the class before it.
    slot.klass.store(klass, std::memory_order_release);
    return klass;
}

// The array class is cached on its element class, so each element class has at most one. An
// element named Foo gives Foo[], and asking again with that class gives Foo[][]. The element class
// must not be null.
Class* ClassRegistry::GetArrayClass(Class* elementClass)
{
    Mutex::AutoLock lock(m_Mutex);
    if (Class* arrayClass = elementClass->m_ArrayClass.load(std::memory_order_acquire))
        return arrayClass;
    ClassLayout layout;
    layout.kind = ClassKind::kArray;
    layout.typeCode = kTypeArray;
    // Covers the ArrayBase part alone; the elements are not included.
    layout.instanceSize = static_cast<int32_t>(sizeof(ArrayBase));
    MetadataString name(elementClass->GetName());
    name += "[]";
    Class* arrayClass =
        CreateClass(layout, elementClass->GetImage(), elementClass->GetNamespace(), name.c_str(), ClassOf<ArrayBase>());
    arrayClass->m_ElementClass = elementClass;
    m_Tables->classes.push_back(arrayClass);
    elementClass->m_ArrayClass.store(arrayClass, std::memory_order_release);
    return arrayClass;
}

// Makes the class for one set of type arguments, and on the first instance also the shared
// definition that carries the plain name. List<int> and List<float> are two classes with one
// m_GenericDefinition, told apart by C++ type and m_GenericArguments.
Class* ClassRegistry::CreateGenericInstance(const ClassLayout& layout, const char* imageFileName, const char* nameSpace,
                                            const char* name, std::span<Class* const> arguments,
                                            DescribeClassFunction describe)
{
    Mutex::AutoLock lock(m_Mutex);
    auto built = m_Tables->byCppType.find(*layout.cppType);
    if (built != m_Tables->byCppType.end())
        return built->second;
    // Checked before anything is created, so a failed call leaves the tables unchanged. An
    // argument is null when ClassOf found no class for its type.
    for (Class* argument : arguments)
    {
        if (argument == nullptr)
        {
            LogError(FormatString("The generic class %s.%s cannot be made: a type argument has no script class",
                                  nameSpace, name)
                         .c_str());
            return nullptr;
        }
    }

    Class* parent = layout.parent != nullptr ? layout.parent() : nullptr;
    Image* image = GetOrCreateImage(imageFileName);
    Class* definition = FindClass(image, nameSpace, name);
    if (definition == nullptr)
    {
        ClassLayout definitionLayout;
        definitionLayout.kind = ClassKind::kGenericDefinition;
        definition = CreateClass(definitionLayout, image, nameSpace, name, parent);
        // Cannot meet a duplicate here: FindClass has just missed the same key under the same
        // lock.
        PublishName(definition);
        m_Tables->classes.push_back(definition);
    }
    Class* klass = CreateClass(layout, image, nameSpace, name, parent);
    klass->m_GenericDefinition = definition;
    klass->m_GenericArguments.assign(arguments.begin(), arguments.end());
    // Entered before describe runs, so a description that mentions the instance's own type finds
    // this class instead of starting to build it again.
    m_Tables->byCppType.emplace(*layout.cppType, klass);
    m_Tables->classes.push_back(klass);
    if (describe != nullptr)
        describe(*klass);
    return klass;
}

MetadataVector<Class*> ClassRegistry::GetClasses()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Tables->classes;
}

void ClassRegistry::ForgetResolvedSlots()
{
    Mutex::AutoLock lock(m_Mutex);
    for (detail::CppTypeSlot* slot = m_Tables->resolvedSlots; slot != nullptr;)
    {
        // Read before the slot is unlinked. Each slot ends up as it began, with a null class and a
        // null next, so it can be resolved and listed again if the runtime restarts.
        detail::CppTypeSlot* next = slot->next;
        slot->klass.store(nullptr, std::memory_order_release);
        slot->next = nullptr;
        slot = next;
    }
    m_Tables->resolvedSlots = nullptr;
}

bool ClassRegistry::ReleaseTypeObjectsAndCheckLeaks()
{
    // A separate pass, finished before the counting starts, so that references held by the classes
    // themselves do not show up as leaks. The exchange leaves null behind, which keeps an object
    // from being released twice.
    for (Class* klass : m_Tables->classes)
    {
        if (Object* typeObject = klass->m_TypeObject.exchange(nullptr))
            ReleaseObject(typeObject);
    }
    bool objectsAlive = false;
    for (Class* klass : m_Tables->classes)
    {
        int32_t alive = klass->GetLiveObjectCount();
        if (alive == 0)
            continue;
        // Set in every build type, because it decides whether Destroy keeps the metadata; only the
        // warning is limited to debug builds.
        objectsAlive = true;
#ifndef NDEBUG
        LogWarning(FormatString("Script runtime leak: %d object(s) of class %s.%s (%s) are still alive at clean-up",
                                alive, klass->GetNamespace(), klass->GetName(), klass->GetImage()->GetFileName())
                       .c_str());
#endif
    }
    return objectsAlive;
}

Class* detail::ResolveCppTypeSlot(CppTypeSlot& slot)
{
    ClassRegistry* registry = ClassRegistry::Get();
    if (registry == nullptr)
    {
        LogError("The script runtime is not running: script classes cannot be looked up");
        return nullptr;
    }
    return registry->Resolve(slot);
}

// Without a running registry this returns null and logs nothing, unlike ResolveCppTypeSlot.
Class* CreateGenericInstance(const ClassLayout& layout, const char* imageFileName, const char* nameSpace,
                             const char* name, std::span<Class* const> arguments, DescribeClassFunction describe)
{
    ClassRegistry* registry = ClassRegistry::Get();
    return registry != nullptr
               ? registry->CreateGenericInstance(layout, imageFileName, nameSpace, name, arguments, describe)
               : nullptr;
}

} // namespace ostrac
