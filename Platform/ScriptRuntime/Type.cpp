// Full type names, as reflection and error messages show them.
#include "Platform/ScriptRuntime/Type.h"

#include "Platform/ScriptRuntime/Class.h"

namespace ostrac
{
namespace
{
// Builds the name recursively. An array appends its element's name and then the brackets, so an
// array of arrays of System.Int32 reads "System.Int32[][]". Generic arguments carry their own
// namespaces and are separated by a comma without a space.
void AppendClassName(Utf8String& name, const Class* klass)
{
    if (klass->IsArray())
    {
        AppendClassName(name, klass->GetElementClass());
        name += "[]";
        return;
    }
    // A class without a namespace gets no leading dot.
    if (*klass->GetNamespace() != '\0')
    {
        name += klass->GetNamespace();
        name += '.';
    }
    name += klass->GetName();
    if (!klass->IsGenericInstance())
        return;
    name += '<';
    bool first = true;
    for (const Class* argument : klass->GetGenericArguments())
    {
        if (!first)
            name += ',';
        first = false;
        AppendClassName(name, argument);
    }
    name += '>';
}
} // namespace

// A null type gives an empty text. The "&" comes last, after any brackets, as in
// "System.Int32[]&".
Utf8String GetTypeFullName(const Type* type)
{
    Utf8String name;
    if (type == nullptr)
        return name;
    AppendClassName(name, type->klass);
    if (type->byRef)
        name += '&';
    return name;
}

} // namespace ostrac
