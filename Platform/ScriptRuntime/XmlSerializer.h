// System.Xml.Serialization.XmlSerializer: script objects to XML and back,
// through their classes' registered public fields in declaration order (base
// class first). Texts, booleans, 32- and 64-bit integers, 32-bit floats (in
// the XML Schema form, "INF", "-INF" and "NaN" included), objects of
// registered classes and List`1 of them are written; a null text or object
// is left out. A field is a child element named after the field, or as its
// XmlElementAttribute names it; with XmlAttributeAttribute it is an
// attribute of its object's element instead. A list is a wrapper element
// (named as an element field, or by XmlArrayAttribute) holding one element
// per item, named after the item's class or by XmlArrayItemAttribute.
// Reading matches elements and attributes by name in any order and skips
// those the class does not name.
#pragma once

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
class Class;

// Field attributes of the mapping; each may carry the XML name as its text
// (an empty text keeps the field's or the item class's own name).
class XmlAttributeAttribute : public Attribute
{
};
class XmlElementAttribute : public Attribute
{
};
class XmlArrayAttribute : public Attribute
{
};
class XmlArrayItemAttribute : public Attribute
{
};

// Bounds on a document read from outside: elements nested deeper than this
// (the document element at depth 1) fail the read, and so does a list of
// more items than kMaxXmlListItems.
constexpr int kMaxXmlDepth = 16;
constexpr int kMaxXmlListItems = 100000;

class XmlSerializer
{
public:
    // The object's XML: a declaration naming "utf-16" (the text is made in
    // memory) and the root element named after the object's class, with the
    // usual schema namespace declarations, indented by two spaces.
    static Ref<String> Serialize(Object* object);
    // A new object of the class read from the text: its constructor's values
    // for whatever the text leaves out, unknown elements ignored. Text that
    // is no XML form of the class raises InvalidOperationException "There is
    // an error in XML document (line, column)."; nothing is returned then.
    // The text's own declaration plays no part (it is read as the text it
    // already is), and only the five predefined entities are expanded.
    static Ref<Object> Deserialize(Class* klass, String* text);
};
}  // namespace ostrac
