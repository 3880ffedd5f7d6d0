// Method, field and type descriptor queries of the glue.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

const char* ScriptingMethodGetName(ScriptingMethodPtr method);
int ScriptingMethodGetParameterCount(ScriptingMethodPtr method);
// Null for an index out of range.
ScriptingTypePtr ScriptingMethodGetParameterType(ScriptingMethodPtr method, int index);
ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method);
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute);

const char* ScriptingFieldGetName(ScriptingFieldPtr field);
ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field);
// The class that declares the field.
ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field);
// Bytes from the start of the object, header included.
int ScriptingFieldGetOffset(ScriptingFieldPtr field);
// Copies the value at `value` into the object's field; for a reference
// field, `value` holds the object pointer.
void ScriptingFieldSetValue(ScriptingFieldPtr field, ScriptingObjectPtr object, const void* value);
uint32_t ScriptingFieldGetFlags(ScriptingFieldPtr field);
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute);
// The text the field's attribute was given; null without the attribute.
const char* ScriptingFieldGetAttributeText(ScriptingFieldPtr field, ScriptingClassPtr attribute);
// True for an attribute word whose low four bits are 6 (public).
inline bool ScriptingFieldIsPublic(uint32_t flags) { return (flags & 0xF) == 6; }

// The element-type code (2 Boolean ... 14 String, 17 value type, 18 class,
// 28 object, 29 one-dimensional array).
int ScriptingTypeGetTypeCode(ScriptingTypePtr type);
// "Namespace.Name", arrays with "[]", generic arguments in angle brackets.
std::string ScriptingTypeGetName(ScriptingTypePtr type);
ScriptingClassPtr ScriptingClassFromType(ScriptingTypePtr type);
// For an array the element class, for a generic instance its generic class.
ScriptingClassPtr ScriptingTypeGetClassOrElementClass(ScriptingTypePtr type);
// The address of the native structure field (m_Ptr) of an owner object;
// null for null or a class without the field. Reads the object's own class
// only, so it serves finalizers that run after the script manager is gone.
void** ScriptingObjectGetNativePointerSlot(ScriptingObjectPtr owner);

// Null for null or an object that is no type object.
ScriptingClassPtr ScriptingTypeObjectToClass(ScriptingObjectPtr typeObject);

// "Unsupported enum type '%s' used for field '%s' in class '%s'" for the
// field, for the caller to log.
std::string FormatUnsupportedEnumMessage(ScriptingFieldPtr field);
