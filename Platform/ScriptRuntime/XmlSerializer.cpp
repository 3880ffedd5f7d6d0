/*
 * Turns script objects into XML text and back by walking their classes' fields at run time.
 * SerializedFields, XmlName and ItemName settle which fields take part and under which names, and
 * both directions use them, so a written name is found again on reading. Serialize builds a
 * pugixml tree through WriteObject and WriteList, which call each other, then saves it.
 * Deserialize parses, checks the root's name and the nesting depth, and only then lets a Reader
 * recurse. A failed read is a null reference plus a byte offset kept in the Reader, which
 * RaiseDocumentError turns into a line and column.
 */
#include "Platform/ScriptRuntime/XmlSerializer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Runtime/Core/StringFormat.h"

namespace ostrac
{
namespace
{
// Serialize puts this in front of pugixml's output and turns the library's own declaration off, so
// there is just one.
constexpr const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
constexpr const char kSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char kSchema[] = "http://www.w3.org/2001/XMLSchema";

// The fields the serializer reads and writes, base class first.
std::vector<Field*> SerializedFields(const Class* klass)
{
    std::vector<const Class*> chain;
    // Each parent goes in front, so a class C derived from B derived from A gives A, B, C.
    for (const Class* c = klass; c != nullptr; c = c->GetParent())
        chain.insert(chain.begin(), c);
    std::vector<Field*> fields;
    for (const Class* c : chain)
    {
        for (Field* field : c->GetFields())
        {
            // The access level is a value within the masked bits, not a flag of its own, so it is
            // compared for equality after masking.
            const uint32_t flags = field->GetFlags();
            if (!field->IsStatic() && (flags & kFieldAccessMask) == kFieldPublic &&
                (flags & kFieldNotSerialized) == 0 && (flags & kFieldLiteral) == 0)
                fields.push_back(field);
        }
    }
    return fields;
}

// The item class of a List`1 instance, null for any other class.
Class* ListItemClass(const Class* klass)
{
    if (klass == nullptr || !klass->IsGenericInstance())
        return nullptr;
    const Class* definition = klass->GetGenericDefinition();
    // The definition is compared by name because each List`1 instance is a class of its own.
    if (std::strcmp(definition->GetName(), "List`1") != 0 ||
        std::strcmp(definition->GetNamespace(), "System.Collections.Generic") != 0)
        return nullptr;
    return klass->GetGenericArguments()[0];
}

// Presence alone decides: an attribute with an empty text still makes the field an XML attribute.
// The text matters only to XmlName.
bool IsAttributeField(const Field* field) { return field->HasAttribute(ClassOf<XmlAttributeAttribute>()); }

// The text of the field's attribute when it names something, else null.
const char* NamedBy(const Field* field, Class* attribute)
{
    const char* text = field->GetAttributeText(attribute);
    return text != nullptr && *text != '\0' ? text : nullptr;
}

// The XML name of a field: its attribute's, element's or array's name, or
// the field's own.
const char* XmlName(const Field* field)
{
    // The order sets the priority: with both an attribute name and an element name, the
    // attribute's wins. An empty text is passed over and the next kind is tried.
    for (Class* naming :
         {ClassOf<XmlAttributeAttribute>(), ClassOf<XmlElementAttribute>(), ClassOf<XmlArrayAttribute>()})
    {
        if (const char* name = NamedBy(field, naming))
            return name;
    }
    return field->GetName();
}

// The element name of each item of a list field.
const char* ItemName(const Field* field, const Class* itemClass)
{
    // Callers pass a non-null item class. The fallback is the list's item class, not the class of
    // each item, so items of a derived class share one element name and ReadList finds them.
    const char* name = NamedBy(field, ClassOf<XmlArrayItemAttribute>());
    return name != nullptr ? name : itemClass->GetName();
}

// A float in the XML Schema form: the shortest text that reads back to the
// same value.
std::string FloatText(float value)
{
    // to_chars would spell these values "nan" and "inf", which are not the schema's forms.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buffer[32];
    // The shortest form of a float fits easily in 32 characters, so the error code is not looked
    // at. 0.1f gives "0.1", not "0.100000001".
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, written.ptr);
}

// False for text that is no XML Schema float or lies outside the float range.
bool ParseFloat(const std::string& text, float& value)
{
    if (text == "INF" || text == "+INF")
        value = INFINITY;
    else if (text == "-INF")
        value = -INFINITY;
    else if (text == "NaN")
        value = NAN;
    else
    {
        // from_chars takes no '+' and, unlike the schema form, spelled-out
        // infinities and NaNs, which are refused here.
        const size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
        const char* first = text.data() + start;
        const char* last = text.data() + text.size();
        // Without this test from_chars would accept "inf" and "nan". "-inf" passes here because of
        // its sign and is caught by the isfinite test below.
        if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.' || *first == '-'))
            return false;
        const std::from_chars_result parsed = std::from_chars(first, last, value);
        // The whole text must be consumed, so "1.5x" fails at the x. "1e400" is out of range,
        // which ec reports.
        if (parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(value))
            return false;
    }
    return true;
}

// The field's value as element or attribute text; false when it is left out.
bool ScalarText(Object* object, const Field* field, std::string& text)
{
    switch (field->GetType()->code)
    {
    case kTypeString: {
        Object* value = nullptr;
        field->GetValue(object, &value);
        // A null string is left out while an empty one gives an empty text, so the two stay
        // distinct in the XML.
        if (value == nullptr)
            return false;
        text = StringToUtf8(static_cast<String*>(value)).c_str();
        return true;
    }
    case kTypeBoolean: {
        bool value = false;
        field->GetValue(object, &value);
        text = value ? "true" : "false";
        return true;
    }
    case kTypeInt32: {
        int32_t value = 0;
        field->GetValue(object, &value);
        text = std::to_string(value);
        return true;
    }
    case kTypeInt64: {
        int64_t value = 0;
        field->GetValue(object, &value);
        text = std::to_string(value);
        return true;
    }
    case kTypeSingle: {
        float value = 0;
        field->GetValue(object, &value);
        text = FloatText(value);
        return true;
    }
    // Types without a text form here are left out of the document and raise no error.
    default:
        return false;
    }
}

void WriteObject(Object* object, pugi::xml_node element);

// Reads the list's array and count straight from its fields "_items" and "_size", the same two
// that ReadList sets, so a change to either name concerns both methods.
void WriteList(Object* list, const char* itemName, pugi::xml_node wrapper)
{
    Class* listClass = list->GetClass();
    Object* items = nullptr;
    int32_t size = 0;
    listClass->FindField("_items")->GetValue(list, &items);
    listClass->FindField("_size")->GetValue(list, &size);
    // The count bounds the loop, not the array's length, because a list's array can have spare
    // slots after the last item.
    for (int32_t i = 0; i < size && items != nullptr; ++i)
    {
        Object* item = static_cast<ArrayBase*>(items)->GetReference(i);
        // Null items get no element: a list of three with a null in the middle is written as two
        // elements and reads back with two items.
        if (item != nullptr)
            WriteObject(item, wrapper.append_child(itemName));
    }
}

// Works from the object's own class, not from the type of the field that holds it, so fields added
// by a derived class are written too.
void WriteObject(Object* object, pugi::xml_node element)
{
    for (Field* field : SerializedFields(object->GetClass()))
    {
        std::string text;
        if (IsAttributeField(field))
        {
            if (ScalarText(object, field, text))
                element.append_attribute(XmlName(field)).set_value(text.c_str());
            continue;
        }
        const TypeCode code = field->GetType()->code;
        if (code == kTypeClass || code == kTypeObject)
        {
            Object* value = nullptr;
            field->GetValue(object, &value);
            if (value == nullptr)
                continue;
            pugi::xml_node child = element.append_child(XmlName(field));
            if (Class* itemClass = ListItemClass(value->GetClass()))
                WriteList(value, ItemName(field, itemClass), child);
            else
                WriteObject(value, child);
        }
        else if (ScalarText(object, field, text))
        {
            element.append_child(XmlName(field)).text().set(text.c_str());
        }
    }
}

// Reads one document into fresh objects; the first fault's offset is kept.
class Reader
{
public:
    explicit Reader(ptrdiff_t documentOffset) : m_Fault(documentOffset) {}

    // A null result means failure with m_Fault already set. Callers hand the null up without
    // calling Fail again, so the innermost position survives.
    Ref<Object> ReadObject(Class* klass, pugi::xml_node element)
    {
        // An abstract class takes the same path as a failed instantiation.
        Ref<Object> object = klass->IsAbstract() ? Ref<Object>() : klass->Instantiate();
        if (!object)
            return Fail(element);
        // This loop holds a reference into m_Plans while nested reads add plans for other classes.
        // It stays valid because an unordered_map keeps its elements in place when it grows; a
        // container that moves its elements would break the loop.
        for (const FieldPlan& plan : PlanFor(klass))
        {
            if (plan.isAttribute)
            {
                pugi::xml_attribute attribute = element.attribute(plan.xmlName);
                // A missing attribute leaves the constructor's value. A bad one is reported at the
                // position of its element.
                if (attribute && !ReadScalar(object.Get(), plan.field, attribute.value(), element))
                    return Ref<Object>();
                continue;
            }
            // child() gives the first element of that name, so later duplicates are not read.
            pugi::xml_node child = element.child(plan.xmlName);
            if (!child)
                continue;
            if (plan.objectClass != nullptr)
            {
                Ref<Object> value = plan.itemClass != nullptr
                                        ? ReadList(plan.objectClass, plan.itemClass, plan.itemName, child)
                                        : ReadObject(plan.objectClass, child);
                if (!value)
                    return Ref<Object>();
                // SetValue takes the address of the value, so a reference field needs the address
                // of a pointer variable, not the pointer itself.
                Object* pointer = value.Get();
                plan.field->SetValue(object.Get(), &pointer);
            }
            else if (!ReadScalar(object.Get(), plan.field, child.child_value(), child))
            {
                return Ref<Object>();
            }
        }
        return object;
    }

    ptrdiff_t GetFault() const { return m_Fault; }

private:
    // How one field is read, worked out once per class and document: a
    // document reads the same few classes over and over.
    struct FieldPlan
    {
        Field* field = nullptr;
        const char* xmlName = nullptr;
        bool isAttribute = false;
        // The class of an object or list field, null for a scalar.
        Class* objectClass = nullptr;
        // A list field's item class and item element name.
        Class* itemClass = nullptr;
        const char* itemName = nullptr;
    };

    const std::vector<FieldPlan>& PlanFor(Class* klass)
    {
        // One lookup either finds the plan or inserts an empty one to fill below. A class without
        // serialized fields keeps its empty plan and is not worked out again.
        auto [entry, made] = m_Plans.try_emplace(klass);
        if (!made)
            return entry->second;
        for (Field* field : SerializedFields(klass))
        {
            FieldPlan& plan = entry->second.emplace_back();
            plan.field = field;
            plan.xmlName = XmlName(field);
            plan.isAttribute = IsAttributeField(field);
            const Type* type = field->GetType();
            // Attribute fields and scalars keep objectClass null, which is how ReadObject tells
            // them from objects and lists.
            if (plan.isAttribute || type->code != kTypeClass)
                continue;
            plan.objectClass = type->klass;
            plan.itemClass = ListItemClass(type->klass);
            if (plan.itemClass != nullptr)
                plan.itemName = ItemName(field, plan.itemClass);
        }
        return entry->second;
    }

    Ref<Object> Fail(pugi::xml_node at)
    {
        // The offset counts bytes of the parsed UTF-8 text, the same text RaiseDocumentError
        // walks.
        m_Fault = at.offset_debug();
        return Ref<Object>();
    }

    Ref<Object> ReadList(Class* listClass, Class* itemClass, const char* itemName, pugi::xml_node wrapper)
    {
        // Items are collected first because the array is created with its final length.
        std::vector<Ref<Object>> items;
        for (pugi::xml_node child : wrapper.children(itemName))
        {
            // Tested before the next item is read: 100000 items pass and one more fails at its own
            // position. The bound also keeps the casts to int32_t below in range.
            if (items.size() == static_cast<size_t>(kMaxXmlListItems))
                return Fail(child);
            Ref<Object> item = ReadObject(itemClass, child);
            if (!item)
                return Ref<Object>();
            items.push_back(item);
        }
        Ref<Object> list = listClass->Instantiate();
        Ref<ArrayBase> array = ArrayBase::Create(itemClass, static_cast<int32_t>(items.size()));
        if (!list || !array)
            return Fail(wrapper);
        for (size_t i = 0; i < items.size(); ++i)
            array->SetReference(static_cast<int32_t>(i), items[i].Get());
        Object* arrayPointer = array.Get();
        const int32_t size = static_cast<int32_t>(items.size());
        // The count must agree with the array's length, so the two fields are set as a pair.
        listClass->FindField("_items")->SetValue(list.Get(), &arrayPointer);
        listClass->FindField("_size")->SetValue(list.Get(), &size);
        return list;
    }

    bool ReadScalar(Object* object, const Field* field, const char* text, pugi::xml_node at)
    {
        switch (field->GetType()->code)
        {
        // Strings are stored untrimmed, unlike the other types.
        case kTypeString: {
            Ref<String> value = String::Create(text);
            Object* pointer = value.Get();
            field->SetValue(object, &pointer);
            return true;
        }
        case kTypeBoolean: {
            // Blanks around the word are allowed, but case counts: "True" fails.
            const std::string trimmed = Trimmed(text);
            const bool value = trimmed == "true" || trimmed == "1";
            // Fail gives an empty reference, so the cast records the position and yields false in
            // one step.
            if (!value && trimmed != "false" && trimmed != "0")
                return static_cast<bool>(Fail(at));
            field->SetValue(object, &value);
            return true;
        }
        case kTypeSingle: {
            float value = 0;
            if (!ParseFloat(Trimmed(text), value))
                return static_cast<bool>(Fail(at));
            field->SetValue(object, &value);
            return true;
        }
        case kTypeInt32:
        case kTypeInt64: {
            const std::string trimmed = Trimmed(text);
            // strtoll does not clear errno on success, so an ERANGE left by earlier code would
            // make a good number fail.
            errno = 0;
            char* end = nullptr;
            const long long parsed = std::strtoll(trimmed.c_str(), &end, 10);
            const bool is32 = field->GetType()->code == kTypeInt32;
            // The empty test is needed because strtoll on an empty text also stops at the
            // terminator. "12a" stops at the a, and "2147483648" is refused for a 32-bit field but
            // accepted for a 64-bit one.
            if (trimmed.empty() || *end != '\0' || errno == ERANGE ||
                (is32 && (parsed < INT32_MIN || parsed > INT32_MAX)))
                return static_cast<bool>(Fail(at));
            if (is32)
            {
                const int32_t value = static_cast<int32_t>(parsed);
                field->SetValue(object, &value);
            }
            else
            {
                const int64_t value = parsed;
                field->SetValue(object, &value);
            }
            return true;
        }
        default:
            // A field of any other type keeps its constructor's value and does not fail the read.
            return true;
        }
    }

    static std::string Trimmed(const char* text)
    {
        std::string value(text);
        const char* space = " \t\r\n";
        const size_t first = value.find_first_not_of(space);
        if (first == std::string::npos)
            return std::string();
        return value.substr(first, value.find_last_not_of(space) - first + 1);
    }

    std::unordered_map<const Class*, std::vector<FieldPlan>> m_Plans;
    ptrdiff_t m_Fault;
};

// The first element nested deeper than kMaxXmlDepth below the document
// element, or an empty node. pugixml walks the tree in a loop, without
// recursion, so no document can exhaust the stack here.
pugi::xml_node TooDeep(pugi::xml_node root)
{
    struct Walker : pugi::xml_tree_walker
    {
        bool for_each(pugi::xml_node& node) override
        {
            // depth() is 0 for the document element's children.
            if (node.type() == pugi::node_element && depth() + 2 > kMaxXmlDepth)
            {
                // With a limit of 16, an element at depth() 14 is on level 16 and passes; one at
                // 15 is on level 17 and ends the walk.
                found = node;
                return false;
            }
            return true;
        }
        pugi::xml_node found;
    } walker;
    root.traverse(walker);
    return walker.found;
}

[[noreturn]] void RaiseDocumentError(const std::string& text, ptrdiff_t offset)
{
    // Lines and columns count from 1; an empty document is at (0, 0).
    int line = 0;
    int column = 0;
    if (!text.empty())
    {
        line = 1;
        column = 1;
        // Keeps the offset inside the text; pugixml gives -1 for a node whose position it does not
        // know.
        const ptrdiff_t end = std::min<ptrdiff_t>(std::max<ptrdiff_t>(offset, 0), static_cast<ptrdiff_t>(text.size()));
        for (ptrdiff_t i = 0; i < end; ++i)
        {
            if (text[static_cast<size_t>(i)] == '\n')
            {
                ++line;
                column = 1;
            }
            else if ((static_cast<unsigned char>(text[static_cast<size_t>(i)]) & 0xC0) != 0x80)
            {
                // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In
                // "a\né<" offset 4 gives (2, 2), as the two bytes of é advance the column once.
                ++column;
            }
        }
    }
    Raise<InvalidOperationException>(FormatString("There is an error in XML document (%d, %d).", line, column).c_str());
}
}  // namespace

Ref<String> XmlSerializer::Serialize(Object* object)
{
    if (object == nullptr)
        RaiseArgumentNull("o");
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(object->GetClass()->GetName());
    root.append_attribute("xmlns:xsi").set_value(kSchemaInstance);
    root.append_attribute("xmlns:xsd").set_value(kSchema);
    WriteObject(object, root);
    struct Collect : pugi::xml_writer
    {
        std::string text = kDeclaration;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // pugixml ends indented output with a line break, which is dropped here.
    while (!writer.text.empty() && writer.text.back() == '\n')
        writer.text.pop_back();
    return String::Create(writer.text.c_str(), writer.text.size());
}

Ref<Object> XmlSerializer::Deserialize(Class* klass, String* text)
{
    if (klass == nullptr)
        RaiseArgumentNull("type");
    const std::string utf8 = Utf8(text);
    pugi::xml_document document;
    // Source and tree are both UTF-8, so pugixml's offsets index utf8 directly.
    const pugi::xml_parse_result parsed =
        document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        RaiseDocumentError(utf8, parsed.offset);
    pugi::xml_node root = document.document_element();
    // Names must match exactly. Without a root the error points at the end of the text.
    if (!root || std::strcmp(root.name(), klass->GetName()) != 0)
        RaiseDocumentError(utf8, root ? root.offset_debug() : static_cast<ptrdiff_t>(utf8.size()));
    // Must come before ReadObject, which recurses once for each nested object it reads.
    if (pugi::xml_node deep = TooDeep(root))
        RaiseDocumentError(utf8, deep.offset_debug());
    Reader reader(root.offset_debug());
    Ref<Object> object = reader.ReadObject(klass, root);
    if (!object)
        RaiseDocumentError(utf8, reader.GetFault());
    return object;
}
}  // namespace ostrac

#define OSTRAC_CORE "mscorlib.dll"
// The four mapping attributes register with empty bodies, as they add no members; the ClassOf
// calls above refer to them.
OSTRAC_CLASS(ostrac::XmlAttributeAttribute, ostrac::Attribute, OSTRAC_CORE, "System.Xml.Serialization",
             "XmlAttributeAttribute")
{}
OSTRAC_CLASS(ostrac::XmlElementAttribute, ostrac::Attribute, OSTRAC_CORE, "System.Xml.Serialization",
             "XmlElementAttribute")
{}
OSTRAC_CLASS(ostrac::XmlArrayAttribute, ostrac::Attribute, OSTRAC_CORE, "System.Xml.Serialization", "XmlArrayAttribute")
{}
OSTRAC_CLASS(ostrac::XmlArrayItemAttribute, ostrac::Attribute, OSTRAC_CORE, "System.Xml.Serialization",
             "XmlArrayItemAttribute")
{}
