#include "Runtime/Mono/Serialization/ScriptFieldSelection.h"

#include <cstring>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
constexpr uint32_t kRejectedFieldAttributes = ostrac::kFieldStatic | ostrac::kFieldInitOnly | ostrac::kFieldNotSerialized;

void ReportDepthLimit(ScriptingClassPtr klass)
{
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const std::string location = nameSpace[0] != '\0'
                                     ? FormatString("%s::%s", nameSpace, ScriptingClassGetName(klass))
                                     : std::string(ScriptingClassGetName(klass));
    int32_t instanceID = 0;
    // The script registry may only be searched on the main thread.
    if (CurrentThreadIsMainThread())
    {
        ScriptingManager* manager = GetScriptingManager();
        if (MonoScript* script = manager != nullptr ? manager->FindScriptForClass(klass) : nullptr)
            instanceID = script->GetInstanceID();
    }
    LogError(FormatString("Serialization depth limit exceeded at '%s'. There may be an object composition cycle in one "
                          "or more of your serialized classes.",
                          location.c_str())
                 .c_str(),
             0, instanceID);
}

bool IsClassTyped(const ScriptFieldInfo& info) { return info.typeCode == ostrac::kTypeClass; }

ScriptValueKind KindOfTypeCode(int32_t typeCode)
{
    switch (typeCode)
    {
    case ostrac::kTypeBoolean:
    case ostrac::kTypeByte:
        return ScriptValueKind::kUInt8;
    case ostrac::kTypeChar:
    case ostrac::kTypeUInt16:
        return ScriptValueKind::kUInt16;
    case ostrac::kTypeSByte:
        return ScriptValueKind::kSInt8;
    case ostrac::kTypeInt16:
        return ScriptValueKind::kSInt16;
    case ostrac::kTypeInt32:
        return ScriptValueKind::kInt32;
    case ostrac::kTypeUInt32:
        return ScriptValueKind::kUInt32;
    case ostrac::kTypeInt64:
        return ScriptValueKind::kInt64;
    case ostrac::kTypeUInt64:
        return ScriptValueKind::kUInt64;
    case ostrac::kTypeSingle:
        return ScriptValueKind::kFloat;
    case ostrac::kTypeDouble:
        return ScriptValueKind::kDouble;
    case ostrac::kTypeString:
        return ScriptValueKind::kString;
    default:
        return ScriptValueKind::kNone;
    }
}
} // namespace

bool ShouldSerializeScriptField(ScriptFieldCommandList& list, const ScriptFieldBuildContext& context,
                                ScriptFieldInfo& info)
{
    info.metaFlags = kScriptFieldMetaFlags;
    if ((info.attributes & kRejectedFieldAttributes) != 0)
        return false;
    const CommonScriptingClasses& common = *info.common;
    if (IsClassTyped(info))
    {
        if (common.multicastDelegate != nullptr && ScriptingClassIsSubclassOf(info.fieldClass, common.multicastDelegate))
            return false;
        if (info.fieldClass == ScriptingFieldGetParent(info.field) &&
            (common.engineObject == nullptr || !ScriptingClassIsSubclassOf(info.fieldClass, common.engineObject)))
            return false;
    }
    if (info.depth >= kScriptFieldDepthLimit && (IsClassTyped(info) || IsArrayOrListType(info.fieldClass)))
    {
        if (!list.depthErrorReported)
        {
            ReportDepthLimit(context.klass);
            list.depthErrorReported = true;
        }
        return false;
    }
    if (std::strchr(info.name, '.') != nullptr)
        return false;
    return ScriptingFieldIsPublic(info.attributes) ||
           (common.serializePrivateVariables != nullptr &&
            ScriptingClassHasAttribute(context.klass, common.serializePrivateVariables)) ||
           (common.serializeField != nullptr && ScriptingFieldHasAttribute(info.field, common.serializeField));
}

bool IsArrayOrListType(ScriptingClassPtr klass)
{
    return klass != nullptr && (ScriptingTypeGetTypeCode(ScriptingClassGetType(klass)) == ostrac::kTypeArray ||
                                IsSystemGenericList(klass));
}

bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & ostrac::kTypeAttributeSerializable) == 0 ||
        ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass) || ScriptingClassIsGeneric(klass) ||
        ScriptingClassGetImage(klass) == ScriptingGetCorlibImage())
        return false;
    MonoManager* manager = GetMonoManager();
    return manager != nullptr && manager->GetAssemblyIndex(ScriptingClassGetImage(klass)) >= 0;
}

ScriptingClassPtr GetArrayOrListElementClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    if (ScriptingTypeGetTypeCode(ScriptingClassGetType(klass)) == ostrac::kTypeArray)
        return klass->GetElementClass();
    ScriptingFieldPtr items = GetListItemsField(klass);
    return items != nullptr ? ScriptingClassFromType(ScriptingFieldGetType(items))->GetElementClass() : nullptr;
}

ScriptValueKind ChooseScriptValueKind(const ScriptFieldInfo& info, ScriptingClassPtr klass, int32_t typeCode,
                                      uint32_t& metaFlags, bool& holdsReferences)
{
    holdsReferences = false;
    if (typeCode == ostrac::kTypeBoolean)
        metaFlags |= kBooleanFieldMetaFlag;
    else if (typeCode == ostrac::kTypeChar)
        metaFlags |= kCharFieldMetaFlag;
    if (typeCode >= ostrac::kTypeBoolean && typeCode <= ostrac::kTypeString)
        return KindOfTypeCode(typeCode);

    const CommonScriptingClasses& common = *info.common;
    const struct
    {
        ScriptingClassPtr klass;
        ScriptValueKind kind;
    } valueTypes[] = {
        {common.vector3, ScriptValueKind::kVector3},       {common.vector2, ScriptValueKind::kVector2},
        {common.vector4, ScriptValueKind::kVector4},       {common.rect, ScriptValueKind::kRect},
        {common.quaternion, ScriptValueKind::kQuaternion}, {common.matrix4x4, ScriptValueKind::kMatrix4x4},
        {common.bounds, ScriptValueKind::kBounds},         {common.color, ScriptValueKind::kColor},
        {common.color32, ScriptValueKind::kColor32},       {common.layerMask, ScriptValueKind::kLayerMask},
    };
    for (const auto& entry : valueTypes)
    {
        if (entry.klass != nullptr && entry.klass == klass)
            return entry.kind;
    }

    if (ScriptingClassIsEnum(klass))
    {
        const int32_t underlying = ScriptingTypeGetTypeCode(ScriptingClassGetElementType(klass));
        if (underlying == ostrac::kTypeInt32)
            return ScriptValueKind::kInt32;
        if (underlying == ostrac::kTypeByte)
            return ScriptValueKind::kUInt8;
        LogError(FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                              ScriptingTypeGetName(ScriptingClassGetType(klass)).c_str(), info.name,
                              ScriptingClassGetName(ScriptingFieldGetParent(info.field)))
                     .c_str());
        return ScriptValueKind::kNone;
    }

    if (klass != nullptr && klass == common.animationCurve)
        return ScriptValueKind::kAnimationCurve;
    if (klass != nullptr && klass == common.gradient)
        return ScriptValueKind::kGradient;
    if (klass != nullptr && klass == common.rectOffset)
        return ScriptValueKind::kRectOffset;
    if (klass != nullptr && klass == common.guiStyle)
    {
        holdsReferences = true;
        return ScriptValueKind::kGUIStyle;
    }
    if (typeCode == ostrac::kTypeClass && common.engineObject != nullptr &&
        ScriptingClassIsSubclassOf(klass, common.engineObject))
    {
        holdsReferences = true;
        return ScriptValueKind::kReference;
    }
    return ScriptValueKind::kNone;
}

void FillScriptFieldPayload(ScriptFieldPayload& payload, const ScriptFieldInfo& info)
{
    payload.field = info.field;
    payload.name = info.name;
    payload.typeName = ScriptingClassGetName(info.fieldClass);
    payload.fieldClass = info.fieldClass;
    payload.typeCode = info.typeCode;
    payload.offset = ScriptingFieldGetOffset(info.field);
    const char* formerName = ScriptingFieldGetAttributeText(info.field, info.common->formerlySerializedAsAttribute);
    payload.formerName = formerName != nullptr && formerName[0] != '\0' ? formerName : nullptr;
}

void MakePPtrTypeName(CoreString& name, ScriptingClassPtr klass)
{
    name = "PPtr<$";
    name += ScriptingClassGetName(klass);
    name += ">";
}

ScriptingMethodPtr FindSerializationCallback(ScriptingClassPtr klass, const CommonScriptingClasses& common, bool after)
{
    ScriptingMethodPtr method = after ? common.onAfterDeserialize : common.onBeforeSerialize;
    if (method == nullptr || common.iSerializationCallbackReceiver == nullptr ||
        !ScriptingClassIsSubclassOf(klass, common.iSerializationCallbackReceiver))
        return nullptr;
    ScriptingObjectRef probe = ScriptingInstantiateObject(klass);
    return ScriptingObjectGetVirtualMethod(probe.Get(), method);
}
