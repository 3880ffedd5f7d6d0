// The table of the common script classes and methods, and its lookup.
#include "Runtime/Mono/CommonScriptingClasses.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"

namespace
{
constexpr const char* kEngine = "MoxelEngine.dll";
constexpr const char* kCore = "mscorlib.dll";

struct ClassEntry
{
    ScriptingClassPtr CommonScriptingClasses::*slot;
    const char* assembly;
    const char* nameSpace;
    const char* name;
};

const ClassEntry kClasses[] = {
    {&CommonScriptingClasses::monoBehaviour, kEngine, "MoxelEngine", "MonoBehaviour"},
    {&CommonScriptingClasses::scriptableObject, kEngine, "MoxelEngine", "ScriptableObject"},
    {&CommonScriptingClasses::vector2, kEngine, "MoxelEngine", "Vector2"},
    {&CommonScriptingClasses::vector3, kEngine, "MoxelEngine", "Vector3"},
    {&CommonScriptingClasses::vector4, kEngine, "MoxelEngine", "Vector4"},
    {&CommonScriptingClasses::rect, kEngine, "MoxelEngine", "Rect"},
    {&CommonScriptingClasses::rectOffset, kEngine, "MoxelEngine", "RectOffset"},
    {&CommonScriptingClasses::quaternion, kEngine, "MoxelEngine", "Quaternion"},
    {&CommonScriptingClasses::matrix4x4, kEngine, "MoxelEngine", "Matrix4x4"},
    {&CommonScriptingClasses::bounds, kEngine, "MoxelEngine", "Bounds"},
    {&CommonScriptingClasses::color, kEngine, "MoxelEngine", "Color"},
    {&CommonScriptingClasses::color32, kEngine, "MoxelEngine", "Color32"},
    {&CommonScriptingClasses::layerMask, kEngine, "MoxelEngine", "LayerMask"},
    {&CommonScriptingClasses::engineObject, kEngine, "MoxelEngine", "Object"},
    {&CommonScriptingClasses::serializeField, kEngine, "MoxelEngine", "SerializeField"},
    {&CommonScriptingClasses::iSerializationCallbackReceiver, kEngine, "MoxelEngine",
     "ISerializationCallbackReceiver"},
    {&CommonScriptingClasses::guiStyle, kEngine, "MoxelEngine", "GUIStyle"},
    {&CommonScriptingClasses::animationCurve, kEngine, "MoxelEngine", "AnimationCurve"},
    {&CommonScriptingClasses::gradient, kEngine, "MoxelEngine", "Gradient"},
    {&CommonScriptingClasses::systemEnum, kCore, "System", "Enum"},
    {&CommonScriptingClasses::systemObject, kCore, "System", "Object"},
    {&CommonScriptingClasses::intPtr, kCore, "System", "IntPtr"},
    {&CommonScriptingClasses::uInt16, kCore, "System", "UInt16"},
    {&CommonScriptingClasses::uInt32, kCore, "System", "UInt32"},
    {&CommonScriptingClasses::int16, kCore, "System", "Int16"},
    {&CommonScriptingClasses::int64, kCore, "System", "Int64"},
    {&CommonScriptingClasses::boolean, kCore, "System", "Boolean"},
    {&CommonScriptingClasses::multicastDelegate, kCore, "System", "MulticastDelegate"},
    {&CommonScriptingClasses::dateTime, kCore, "System", "DateTime"},
    {&CommonScriptingClasses::byte, kCore, "System", "Byte"},
    {&CommonScriptingClasses::int32, kCore, "System", "Int32"},
    {&CommonScriptingClasses::string, kCore, "System", "String"},
    {&CommonScriptingClasses::single, kCore, "System", "Single"},
    {&CommonScriptingClasses::double_, kCore, "System", "Double"},
    {&CommonScriptingClasses::iEnumerator, kCore, "System.Collections", "IEnumerator"},
    {&CommonScriptingClasses::hashtable, kCore, "System.Collections", "Hashtable"},
    {&CommonScriptingClasses::arrayList, kCore, "System.Collections", "ArrayList"},
    {&CommonScriptingClasses::iDictionary, kCore, "System.Collections", "IDictionary"},
    {&CommonScriptingClasses::iList, kCore, "System.Collections", "IList"},
};

struct MethodEntry
{
    ScriptingMethodPtr CommonScriptingClasses::*slot;
    const char* className;
    const char* name;
    bool required;
};

const MethodEntry kMethods[] = {
    {&CommonScriptingClasses::onBeforeSerialize, "ISerializationCallbackReceiver", "OnBeforeSerialize", true},
    {&CommonScriptingClasses::onAfterDeserialize, "ISerializationCallbackReceiver", "OnAfterDeserialize", true},
    {&CommonScriptingClasses::extractStackTrace, "StackTraceUtility", "ExtractStackTrace", false},
    {&CommonScriptingClasses::extractStringFromExceptionInternal, "StackTraceUtility",
     "ExtractStringFromExceptionInternal", false},
    {&CommonScriptingClasses::postprocessStacktrace, "StackTraceUtility", "PostprocessStacktrace", false},
    {&CommonScriptingClasses::setProjectFolder, "StackTraceUtility", "SetProjectFolder", false},
};
}  // namespace

void FillCommonScriptingClasses(CommonScriptingClasses& common, const MonoManager& manager)
{
    for (const ClassEntry& entry : kClasses)
    {
        common.*entry.slot = manager.GetScriptingClass(entry.assembly, entry.nameSpace, entry.name);
        if (common.*entry.slot == nullptr)
            LogError(FormatString("Unable to find type [%s]%s.%s", entry.assembly, entry.nameSpace, entry.name).c_str());
    }
    for (const MethodEntry& entry : kMethods)
    {
        ScriptingClassPtr klass = manager.GetScriptingClass(kEngine, "MoxelEngine", entry.className);
        common.*entry.slot = FindScriptingMethod(klass, entry.name, -1, 0);
        if (common.*entry.slot == nullptr && entry.required)
            LogError(FormatString("Unable to find method %s in [%s]%s.%s", entry.name, kEngine, "MoxelEngine",
                                  entry.className)
                         .c_str());
    }
    common.serializePrivateVariables = manager.GetBuiltinScriptingClass("SerializePrivateVariables", false);
}
