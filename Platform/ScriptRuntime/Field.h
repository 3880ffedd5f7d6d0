// Field: one field of a script class: name, type, offset from the start of
// the object (header included, also for value types) or static address,
// attribute flags and attributes.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace ostrac
{
class Class;
class Object;
struct Type;

enum FieldAttributes : uint32_t
{
    kFieldAccessMask = 0x7,
    kFieldPrivate = 0x1,
    kFieldPublic = 0x6,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,
    kFieldNotSerialized = 0x80,
};

class Field
{
public:
    Field(const char* name, const Type* type, Class* parent, int32_t offset, void* staticAddress, uint32_t flags);

    const char* GetName() const { return m_Name.c_str(); }
    const Type* GetType() const { return m_Type; }
    // The class that declares the field.
    Class* GetParent() const { return m_Parent; }
    int32_t GetOffset() const { return m_Offset; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsStatic() const { return (m_Flags & kFieldStatic) != 0; }
    bool HasAttribute(const Class* attribute) const;
    // The text the attribute was given on this field ([XmlElement("Name")]):
    // null when the field does not carry the attribute, the empty text when
    // it carries it without one.
    const char* GetAttributeText(const Class* attribute) const;

    // Where the value lives: in the object for instance fields (null for a
    // null object), the static storage for static fields.
    void* GetAddress(Object* object) const;
    // Copies the value out (a reference field gives the object pointer, uncounted).
    void GetValue(Object* object, void* value) const;
    // Copies the value in; a reference field takes a counted reference to the
    // object pointed to by `value` when it is of the field's class. Constants
    // are never written.
    void SetValue(Object* object, const void* value) const;

private:
    friend class FieldBuilder;

    MetadataString m_Name;
    const Type* m_Type;
    Class* m_Parent;
    int32_t m_Offset;
    void* m_StaticAddress;
    uint32_t m_Flags;
    MetadataVector<Class*> m_Attributes;
    // One text per attribute above, in the same order.
    MetadataVector<MetadataString> m_AttributeTexts;
};

} // namespace ostrac
