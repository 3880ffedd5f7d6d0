// Class queries of the glue over the script runtime's class metadata.
#include "Runtime/Mono/ScriptingClasses.h"

#include <cstring>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Image.h"

// Free functions that forward class questions to the runtime's metadata objects, so that callers
// need no runtime headers. Most use the class pointer unchecked; the lookups by name, the type
// object, the subclass test and the list test accept null and answer null or false. Method
// searches by name all end in FindScriptingMethod, which holds their null checks. The list helpers
// depend on the core library's own List type, as component queries write into such lists directly.
ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    if (image == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    return image->FindClass(nameSpace, name);
}

const char* ScriptingClassGetName(ScriptingClassPtr klass) { return klass->GetName(); }

const char* ScriptingClassGetNamespace(ScriptingClassPtr klass) { return klass->GetNamespace(); }

ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass) { return klass->GetImage(); }

// Reads the image's file name, whereas ScriptingImageGetName reads its assembly name; the two are
// not interchangeable as keys.
const char* ScriptingClassGetImageName(ScriptingClassPtr klass) { return klass->GetImage()->GetFileName(); }

ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass) { return klass->GetParent(); }

ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass) { return klass->GetType(); }

ScriptingObjectPtr ScriptingClassGetTypeObject(ScriptingClassPtr klass)
{
    return klass != nullptr ? klass->GetTypeObject() : nullptr;
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other)
{
    // Only the first class is checked; a caller whose second class may be absent has to test it
    // first, as the class mapping does for its common classes.
    return klass != nullptr && klass->IsSubclassOf(other);
}

bool ScriptingClassIsValueType(ScriptingClassPtr klass) { return klass->IsValueType(); }

bool ScriptingClassIsEnum(ScriptingClassPtr klass) { return klass->IsEnum(); }

bool ScriptingClassIsAbstract(ScriptingClassPtr klass) { return klass->IsAbstract(); }

bool ScriptingClassIsInterface(ScriptingClassPtr klass) { return klass->IsInterface(); }

bool ScriptingClassIsGeneric(ScriptingClassPtr klass)
{
    // Two cases: an instance such as List<int>, and the open definition List<T> itself, which is
    // no instance and is known by its kind.
    return klass->IsGenericInstance() || klass->GetKind() == ostrac::ClassKind::kGenericDefinition;
}

uint32_t ScriptingClassGetFlags(ScriptingClassPtr klass) { return klass->GetFlags(); }

int ScriptingClassGetInstanceSize(ScriptingClassPtr klass) { return klass->GetInstanceSize(); }

ScriptingTypePtr ScriptingClassGetElementType(ScriptingClassPtr klass)
{
    // For int[] the element class is int and int's type is returned; int is its own element class
    // and gives null.
    ScriptingClassPtr element = klass->GetElementClass();
    return element != klass ? element->GetType() : nullptr;
}

int ScriptingClassGetArrayElementSize(ScriptingClassPtr klass) { return klass->GetArrayElementSize(); }

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute)
{
    return klass->HasAttribute(attribute);
}

void ScriptingClassGetMethods(ScriptingClassPtr klass, ScriptingMethodList& methods)
{
    // Appends without clearing, so a list used for two classes holds the methods of both; clear it
    // first for one class alone.
    for (ScriptingMethodPtr method : klass->GetMethods())
        methods.push_back(method);
}

void ScriptingClassGetFields(ScriptingClassPtr klass, ScriptingFieldList& fields)
{
    // Appends as well: fields already in the list stay in front.
    for (ScriptingFieldPtr field : klass->GetFields())
        fields.push_back(field);
}

ScriptingFieldPtr ScriptingClassGetFieldFromName(ScriptingClassPtr klass, const char* name)
{
    return klass != nullptr && name != nullptr ? klass->FindField(name) : nullptr;
}

ScriptingMethodPtr ScriptingClassGetMethodFromName(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    // Flags 0 puts no limit on the search: instance and static methods both count, and base
    // classes are searched too.
    return FindScriptingMethod(klass, name, parameterCount, 0);
}

ScriptingMethodPtr FindScriptingMethod(ScriptingClassPtr klass, const char* name, int parameterCount, uint32_t flags)
{
    // The null checks here also cover ScriptingClassGetMethodFromName and FindMethodInHierarchy,
    // which pass their arguments on untested.
    return klass != nullptr && name != nullptr ? klass->FindMethod(name, parameterCount, flags) : nullptr;
}

const char* ScriptingImageGetName(ScriptingImagePtr image) { return image->GetName(); }

ScriptingImagePtr ScriptingGetCorlibImage() { return ostrac::GetCoreLibraryImage(); }

bool IsSystemGenericList(ScriptingClassPtr klass)
{
    // The suffix `1 is how metadata writes one type parameter. Comparing the image keeps out a
    // class of the same name from another assembly.
    return klass != nullptr && std::strcmp(klass->GetName(), "List`1") == 0 &&
           klass->GetImage() == ScriptingGetCorlibImage();
}

ScriptingFieldPtr GetListItemsField(ScriptingClassPtr klass)
{
    // The size test guards the fixed index below; a list class with fewer than two fields gives
    // null.
    if (!IsSystemGenericList(klass) || klass->GetFields().size() < 2)
        return nullptr;
    // Chosen by position, not by name, so this holds only while the core library's List has
    // exactly one field listed before its items array.
    return klass->GetFields()[1];
}

ScriptingMethodPtr FindMethodInHierarchy(ScriptingClassPtr klass, const char* name, uint32_t flags)
{
    // With -1 for the count, overloads are not told apart: the first one in declaration order
    // wins.
    return FindScriptingMethod(klass, name, -1, flags);
}
