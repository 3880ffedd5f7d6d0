// Class: a script class's metadata: identity (image, namespace, name), place
// in the hierarchy, kind and type attributes, layout, and its fields,
// methods, interfaces and attributes in declaration order.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Platform/ScriptRuntime/Type.h"

namespace ostrac
{
class Class;
class Field;
class Image;
class Method;
struct ValueOps;

// One use of an attribute on a class, with the classes it was given as
// arguments ([RequireComponent(typeof(Rigidbody))]); a class may use one
// attribute several times.
struct AttributeUse
{
    Class* attribute;
    MetadataVector<Class*> typeArguments;
};

enum class ClassKind : uint8_t
{
    kReference,
    kValue,
    kEnum,
    kInterface,
    kArray,
    kGenericDefinition,
};

enum TypeAttributes : uint32_t
{
    kTypeAttributePublic = 0x1,
    kTypeAttributeInterface = 0x20,
    kTypeAttributeAbstract = 0x80,
    kTypeAttributeSealed = 0x100,
    kTypeAttributeSerializable = 0x2000,
};

// Method search flags: 1 instance methods only, 2 static methods only,
// 4 methods without parameters only, 8 the given class only (no bases).
enum MethodSearchFlags : uint32_t
{
    kMethodSearchInstanceOnly = 1,
    kMethodSearchStaticOnly = 2,
    kMethodSearchNoParameters = 4,
    kMethodSearchThisClassOnly = 8,
};

// Placement-constructs the C++ object of a class in runtime memory.
using ObjectFactory = Object* (*)(void* memory);

class Class
{
public:
    Class(Image* image, const char* nameSpace, const char* name, ClassKind kind, Class* parent);
    ~Class();
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const char* GetName() const { return m_Name.c_str(); }
    const char* GetNamespace() const { return m_Namespace.c_str(); }
    Image* GetImage() const { return m_Image; }
    Class* GetParent() const { return m_Parent; }
    ClassKind GetKind() const { return m_Kind; }
    bool IsValueType() const { return m_Kind == ClassKind::kValue || m_Kind == ClassKind::kEnum; }
    bool IsEnum() const { return m_Kind == ClassKind::kEnum; }
    bool IsInterface() const { return m_Kind == ClassKind::kInterface; }
    bool IsArray() const { return m_Kind == ClassKind::kArray; }
    bool IsAbstract() const { return (GetFlags() & kTypeAttributeAbstract) != 0; }
    bool IsGenericInstance() const { return m_GenericDefinition != nullptr; }
    // Type attributes: public, interface, abstract, sealed, serializable.
    uint32_t GetFlags() const { return m_Flags; }
    // Bytes of an instance, object header included (a value type's boxed size).
    int32_t GetInstanceSize() const { return m_InstanceSize; }
    // Array element class, or an enumeration's underlying class; the class itself otherwise.
    Class* GetElementClass() const { return m_ElementClass != nullptr ? m_ElementClass : const_cast<Class*>(this); }
    const Type* GetType() const { return &m_Type; }
    const Type* GetByRefType() const { return &m_ByRefType; }
    // Bytes one value of the class takes as an array element.
    int32_t GetArrayElementSize() const;
    const ValueOps* GetValueOps() const { return m_ValueOps; }

    // True for the class itself, its bases and the interfaces it implements.
    // A base class stands at its own depth in this class's chain, so the
    // test of a class is one comparison, inline for the queries that make it
    // per component.
    bool IsSubclassOf(const Class* other) const
    {
        if (other == nullptr)
            return false;
        if (other->IsInterface())
            return ChainImplements(other);
        return HasBaseAt(other->m_Depth, other);
    }
    // IsSubclassOf for a class that is not an interface, at the depth the
    // caller read once for many tests.
    bool HasBaseAt(uint32_t depth, const Class* base) const { return depth <= m_Depth && m_Ancestors[depth] == base; }
    // The number of bases above the class.
    uint32_t GetDepth() const { return m_Depth; }
    bool HasAttribute(const Class* attribute) const;
    // The class's own attribute uses (not its bases'), in declaration order.
    std::span<const AttributeUse> GetAttributeUses() const { return {m_AttributeUses.data(), m_AttributeUses.size()}; }

    std::span<Field* const> GetFields() const { return {m_Fields.data(), m_Fields.size()}; }
    std::span<Method* const> GetMethods() const { return {m_Methods.data(), m_Methods.size()}; }
    std::span<Class* const> GetInterfaces() const { return {m_Interfaces.data(), m_Interfaces.size()}; }
    std::span<Class* const> GetGenericArguments() const
    {
        return {m_GenericArguments.data(), m_GenericArguments.size()};
    }
    Class* GetGenericDefinition() const { return m_GenericDefinition; }

    // The field of that name in the class or, failing that, its bases.
    Field* FindField(const char* name) const;
    // The first method in declaration order with the name and parameter
    // count (-1: any) that passes the search flags, in the class and then
    // (without flag 8) its bases.
    Method* FindMethod(const char* name, int32_t parameterCount, uint32_t searchFlags) const;
    // The registered parameterless constructor of this class itself, or null.
    Method* GetConstructor() const { return m_Constructor; }
    Method* GetFinalizer() const { return m_Finalizer; }
    // True when the class or a base registered a finalizer.
    bool HasFinalizer() const;

    // The one-dimensional array class of this element class, made on first use.
    Class* GetArrayClass();
    // The reflection type object that stands for the class, made on first use.
    Object* GetTypeObject();
    // A new instance without running a constructor (a zero value, boxed, for
    // value types). Null (logged) for classes that cannot have instances.
    Ref<Object> Instantiate();

    int32_t GetLiveObjectCount() const { return m_LiveObjects.load(std::memory_order_relaxed); }
    void NoteObjectCreated() { m_LiveObjects.fetch_add(1, std::memory_order_relaxed); }
    void NoteObjectDestroyed() { m_LiveObjects.fetch_sub(1, std::memory_order_relaxed); }

private:
    friend class ClassBuilderBase;
    friend class ClassRegistry;

    void UpdateTypeCode(TypeCode code);
    // The interface is this class, or a class of the chain implements it.
    bool ChainImplements(const Class* interfaceClass) const;

    Image* m_Image;
    MetadataString m_Namespace;
    MetadataString m_Name;
    ClassKind m_Kind;
    Class* m_Parent;
    uint32_t m_Flags = kTypeAttributePublic;
    int32_t m_InstanceSize = 0;
    Class* m_ElementClass = nullptr;
    Class* m_GenericDefinition = nullptr;
    Type m_Type;
    Type m_ByRefType;
    ObjectFactory m_Factory = nullptr;
    const ValueOps* m_ValueOps = nullptr;
    Method* m_Constructor = nullptr;
    Method* m_Finalizer = nullptr;
    MetadataVector<Field*> m_Fields;
    MetadataVector<Method*> m_Methods;
    MetadataVector<Class*> m_Interfaces;
    MetadataVector<Class*> m_Attributes;
    MetadataVector<AttributeUse> m_AttributeUses;
    MetadataVector<Class*> m_GenericArguments;
    // The base chain from the root class down to this one, so that a class
    // test is one comparison at the base's depth.
    MetadataVector<const Class*> m_Ancestors;
    // This class's place in m_Ancestors: 0 for a root.
    uint32_t m_Depth = 0;
    std::atomic<Class*> m_ArrayClass{nullptr};
    std::atomic<Object*> m_TypeObject{nullptr};
    std::atomic<int32_t> m_LiveObjects{0};
};

} // namespace ostrac
