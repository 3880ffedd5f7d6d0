// The script classes and methods the engine needs by name, looked up once
// when the script manager wakes. Script field serialization compares field
// classes with these entries by identity.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class MonoManager;

struct CommonScriptingClasses
{
    // "MoxelEngine.dll", namespace "MoxelEngine".
    ScriptingClassPtr monoBehaviour;
    ScriptingClassPtr scriptableObject;
    ScriptingClassPtr vector2;
    ScriptingClassPtr vector3;
    ScriptingClassPtr vector4;
    ScriptingClassPtr rect;
    ScriptingClassPtr rectOffset;
    ScriptingClassPtr quaternion;
    ScriptingClassPtr matrix4x4;
    ScriptingClassPtr bounds;
    ScriptingClassPtr color;
    ScriptingClassPtr color32;
    ScriptingClassPtr layerMask;
    ScriptingClassPtr engineObject;
    ScriptingClassPtr serializeField;
    ScriptingClassPtr iSerializationCallbackReceiver;
    ScriptingClassPtr guiStyle;
    ScriptingClassPtr animationCurve;
    ScriptingClassPtr gradient;
    // Looked up in the first assembly image.
    ScriptingClassPtr serializePrivateVariables;

    // "mscorlib.dll".
    ScriptingClassPtr systemEnum;
    ScriptingClassPtr systemObject;
    ScriptingClassPtr intPtr;
    ScriptingClassPtr uInt16;
    ScriptingClassPtr uInt32;
    ScriptingClassPtr int16;
    ScriptingClassPtr int64;
    ScriptingClassPtr boolean;
    ScriptingClassPtr multicastDelegate;
    ScriptingClassPtr dateTime;
    ScriptingClassPtr byte;
    ScriptingClassPtr int32;
    ScriptingClassPtr string;
    ScriptingClassPtr single;
    ScriptingClassPtr double_;
    ScriptingClassPtr iEnumerator;
    ScriptingClassPtr hashtable;
    ScriptingClassPtr arrayList;
    ScriptingClassPtr iDictionary;
    ScriptingClassPtr iList;

    // Methods, any parameter count.
    ScriptingMethodPtr onBeforeSerialize;
    ScriptingMethodPtr onAfterDeserialize;
    // StackTraceUtility's; each may be absent.
    ScriptingMethodPtr extractStackTrace;
    ScriptingMethodPtr extractStringFromExceptionInternal;
    ScriptingMethodPtr postprocessStacktrace;
    ScriptingMethodPtr setProjectFolder;
};

// Looks every entry up through the manager's class lookup; a missing
// required class or method is logged and its entry left null.
void FillCommonScriptingClasses(CommonScriptingClasses& common, const MonoManager& manager);
