// Class queries of the glue: identity, hierarchy, kind, layout, attributes,
// member lists and lookups, and the method search with its flags.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Method search flags of FindScriptingMethod.
enum ScriptingMethodSearchFlags : uint32_t
{
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodNoParameters = 4,
    kScriptingMethodThisClassOnly = 8,
};

using ScriptingMethodList = std::vector<ScriptingMethodPtr, stl_allocator<ScriptingMethodPtr>>;
using ScriptingClassList = std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr>>;
using ScriptingFieldList = std::vector<ScriptingFieldPtr, stl_allocator<ScriptingFieldPtr>>;

// Null for a null image or an absent class.
ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name);
const char* ScriptingClassGetName(ScriptingClassPtr klass);
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass);
ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass);
const char* ScriptingClassGetImageName(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass);
ScriptingObjectPtr ScriptingClassGetTypeObject(ScriptingClassPtr klass);
// Assignability, interfaces counted.
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other);
bool ScriptingClassIsValueType(ScriptingClassPtr klass);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
bool ScriptingClassIsAbstract(ScriptingClassPtr klass);
bool ScriptingClassIsInterface(ScriptingClassPtr klass);
// A generic type, or an instance of one: neither can be a script class.
bool ScriptingClassIsGeneric(ScriptingClassPtr klass);
uint32_t ScriptingClassGetFlags(ScriptingClassPtr klass);
// Header included.
int ScriptingClassGetInstanceSize(ScriptingClassPtr klass);
// The type of the array element or enumeration's underlying class; null
// when the class is its own element class.
ScriptingTypePtr ScriptingClassGetElementType(ScriptingClassPtr klass);
int ScriptingClassGetArrayElementSize(ScriptingClassPtr klass);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute);
void ScriptingClassGetMethods(ScriptingClassPtr klass, ScriptingMethodList& methods);
void ScriptingClassGetFields(ScriptingClassPtr klass, ScriptingFieldList& fields);
// The field of the class or a base class.
ScriptingFieldPtr ScriptingClassGetFieldFromName(ScriptingClassPtr klass, const char* name);
// FindScriptingMethod with flags 0; parameter count -1 accepts any.
ScriptingMethodPtr ScriptingClassGetMethodFromName(ScriptingClassPtr klass, const char* name, int parameterCount);

// The first method of that name in declaration order that has the parameter
// count (-1: any) and passes the search flags, in the class and then (without
// flag 8) its bases; null when none.
ScriptingMethodPtr FindScriptingMethod(ScriptingClassPtr klass, const char* name, int parameterCount, uint32_t flags);

// The method of that name with any parameter count in the class, then
// (without flag 8) its bases.
ScriptingMethodPtr FindMethodInHierarchy(ScriptingClassPtr klass, const char* name, uint32_t flags);
ScriptingImagePtr ScriptingGetCorlibImage();
// The assembly name without its file extension.
const char* ScriptingImageGetName(ScriptingImagePtr image);
// System.Collections.Generic.List`1 of the core library, and its items array field.
bool IsSystemGenericList(ScriptingClassPtr klass);
ScriptingFieldPtr GetListItemsField(ScriptingClassPtr klass);
