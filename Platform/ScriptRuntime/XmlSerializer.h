// System.Xml.Serialization.XmlSerializer: script objects to XML and back,
// through their classes' registered public fields in declaration order (base
// class first). Texts, booleans, 32- and 64-bit integers, objects of
// registered classes and List`1 of them are written; a null text or object
// is left out. A field carrying XmlAttributeAttribute is written as an
// attribute of its object's element, a list as a wrapper element named after
// the field holding one element per item, named after the item's class.
#pragma once

#include "Platform/ScriptRuntime/CoreLibrary.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
class Class;

// Marks a field that the serializer writes as an XML attribute.
class XmlAttributeAttribute : public Attribute
{
};

class XmlSerializer
{
public:
    // The object's XML: a declaration naming "utf-16" (the text is made in
    // memory) and the root element named after the object's class, with the
    // usual schema namespace declarations.
    static Ref<String> Serialize(Object* object);
    // A new object of the class read from the text: its constructor's values
    // for whatever the text leaves out, unknown elements ignored. Text that
    // is no XML form of the class raises InvalidOperationException "There is
    // an error in XML document (line, column)."; nothing is returned then.
    static Ref<Object> Deserialize(Class* klass, String* text);
};
}  // namespace ostrac
