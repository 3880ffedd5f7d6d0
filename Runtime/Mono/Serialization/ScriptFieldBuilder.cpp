/*
 * Walks a script class from its topmost serializable ancestor down and turns each accepted field
 * into commands for one transfer kind. BuildScriptFieldCommands recurses twice over: directly for
 * the parent class, and through the two field functions for the classes of nested objects and
 * array elements. A nested class is compiled into a list of its own first, because its owner's
 * payload must carry the number of commands that follow it. AppendCommands then copies that list
 * right behind the owner. With a references-only key, fields that cannot hold references are
 * dropped along the way.
 */
#include "Runtime/Mono/Serialization/ScriptFieldBuilder.h"

#include "Platform/ScriptRuntime/Type.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"

namespace
{
// Appends one command and, behind it, the nested commands it owns. The caller must have set
// payload.nestedCount to the size of the nested list: with 3 nested commands the list grows by 4
// and the payload says 3.
void AppendCommands(const ScriptFieldKindRoutines& routines, ScriptFieldCommandList& list, ScriptFieldRoutine routine,
                    const ScriptFieldPayload& payload, const ScriptFieldCommandList* nested)
{
    // A renamed field gets the former-name routine as its command and carries its real routine in
    // the payload. Kinds without such a routine run the field directly and ignore the old name.
    if (payload.formerName != nullptr && routines.formerName != nullptr)
    {
        ScriptFieldPayload renamed = payload;
        renamed.renamedFieldRoutine = routine;
        list.commands.push_back(ScriptFieldCommand{routines.formerName, renamed});
    }
    else
        list.commands.push_back(ScriptFieldCommand{routine, payload});
    if (nested != nullptr)
    {
        for (const ScriptFieldCommand& command : nested->commands)
            list.commands.push_back(command);
    }
}

// Enums are refused here even when their type code is that of a value type.
bool IsNestedObjectCandidate(ScriptingClassPtr klass, int32_t typeCode)
{
    return (typeCode == ostrac::kTypeValueType || typeCode == ostrac::kTypeClass) && !ScriptingClassIsEnum(klass) &&
           IsSerializableNestedClass(klass);
}

// The nested class fills both class members, since it is the outermost class of its own walk; the
// step to a parent later replaces klass only. The key is passed on, so nested lists are filtered
// like the outer one.
ScriptFieldBuildContext NestedContext(const ScriptFieldBuildContext& context, ScriptingClassPtr klass)
{
    return ScriptFieldBuildContext{klass, klass, context.common, context.depth + 1, context.key};
}

void AddSerializationCallbackCommand(const ScriptFieldKindRoutines& routines, const ScriptFieldBuildContext& context,
                                     ScriptFieldCommandList& list, bool after)
{
    ScriptingMethodPtr method = FindSerializationCallback(context.klass, *context.common, after);
    if (method == nullptr)
        return;
    // Zeroed, so formerName is null and AppendCommands takes the plain path.
    ScriptFieldPayload payload{};
    payload.callback = method;
    payload.before = after ? 0 : 1;
    payload.after = after ? 1 : 0;
    AppendCommands(routines, list, routines.callback, payload, nullptr);
}

void AddScriptArrayFieldCommand(const ScriptFieldKindRoutines& routines, const ScriptFieldBuildContext& context,
                                const ScriptFieldInfo& info, ScriptFieldCommandList& list)
{
    ScriptingClassPtr elementClass = GetArrayOrListElementClass(info.fieldClass);
    if (elementClass == nullptr)
        return;
    // The element is judged as if it were a field of its own: it keeps the field's name and flags
    // but has the element's class and type code, one level deeper.
    ScriptFieldInfo element = info;
    element.fieldClass = elementClass;
    element.typeCode = ScriptingTypeGetTypeCode(ScriptingClassGetType(elementClass));
    element.depth = info.depth + 1;

    ScriptFieldPayload payload{};
    FillScriptFieldPayload(payload, info);
    // Has to be set before ChooseScriptValueKind, which takes the payload's flags as an argument.
    payload.metaFlags = info.metaFlags;
    payload.elementClass = elementClass;
    payload.elementTypeCode = element.typeCode;

    bool holdsReferences = false;
    const ScriptValueKind kind =
        ChooseScriptValueKind(element, elementClass, element.typeCode, payload.metaFlags, holdsReferences);
    if (kind != ScriptValueKind::kNone)
    {
        if (IsReferencesOnlyKey(context.key) && !holdsReferences)
            return;
        // The command itself is always executeArray; the value kind only selects the routine that
        // it calls for the elements.
        payload.elementRoutine = routines.arrayElements[static_cast<int>(kind)];
        AppendCommands(routines, list, routines.executeArray, payload, nullptr);
        return;
    }
    // An element that is neither a value kind nor a nested object gives the field no command at
    // all.
    if (!IsNestedObjectCandidate(elementClass, element.typeCode))
        return;
    // An element list reports its own depth error.
    ScriptFieldCommandList elements;
    BuildScriptFieldCommands(routines, NestedContext(context, elementClass), elements, false);
    if (IsReferencesOnlyKey(context.key) && elements.commands.empty())
        return;
    payload.elementRoutine = routines.nestedObjectArray;
    payload.elementClassName = ScriptingClassGetName(elementClass);
    payload.nestedCount = static_cast<int32_t>(elements.commands.size());
    AppendCommands(routines, list, routines.executeArray, payload, &elements);
}

void AddScriptFieldCommand(const ScriptFieldKindRoutines& routines, const ScriptFieldBuildContext& context,
                           const ScriptFieldInfo& info, ScriptFieldCommandList& list)
{
    if (IsArrayOrListType(info.fieldClass))
    {
        AddScriptArrayFieldCommand(routines, context, info, list);
        return;
    }
    ScriptFieldPayload payload{};
    FillScriptFieldPayload(payload, info);
    payload.metaFlags = info.metaFlags;
    payload.elementClass = info.fieldClass;
    payload.elementTypeCode = info.typeCode;

    bool holdsReferences = false;
    const ScriptValueKind kind =
        ChooseScriptValueKind(info, info.fieldClass, info.typeCode, payload.metaFlags, holdsReferences);
    if (kind != ScriptValueKind::kNone)
    {
        if (!IsReferencesOnlyKey(context.key) || holdsReferences)
            AppendCommands(routines, list, routines.values[static_cast<int>(kind)], payload, nullptr);
        // Also reached when the field was filtered out, so a known value kind is never tried as a
        // nested object.
        return;
    }
    if (!IsNestedObjectCandidate(info.fieldClass, info.typeCode))
        return;
    ScriptFieldCommandList nested;
    // The flag goes into the nested build and comes back out, so siblings built later know that
    // the error was already logged.
    nested.depthErrorReported = list.depthErrorReported;
    BuildScriptFieldCommands(routines, NestedContext(context, info.fieldClass), nested, false);
    list.depthErrorReported |= nested.depthErrorReported;
    // For other keys an empty nested class still gets its command, with a nestedCount of 0.
    if (IsReferencesOnlyKey(context.key) && nested.commands.empty())
        return;
    payload.nestedCount = static_cast<int32_t>(nested.commands.size());
    AppendCommands(routines, list, routines.nestedObject, payload, &nested);
}

// The walk up the hierarchy stops below these classes, so their own fields never become commands.
bool IsSerializationRoot(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    return klass == common.monoBehaviour || klass == common.scriptableObject || klass == common.systemObject;
}
} // namespace

void BuildScriptFieldCommands(const ScriptFieldKindRoutines& routines, const ScriptFieldBuildContext& context,
                              ScriptFieldCommandList& list, bool isBaseClass)
{
    if (!isBaseClass)
        AddSerializationCallbackCommand(routines, context, list, false);

    ScriptingClassPtr parent = ScriptingClassGetParent(context.klass);
    if (parent != nullptr && !IsSerializationRoot(parent, *context.common))
    {
        ScriptFieldBuildContext parentContext = context;
        parentContext.klass = parent;
        // Passing true leaves out the callback commands, which would otherwise be added again for
        // every ancestor.
        BuildScriptFieldCommands(routines, parentContext, list, true);
    }

    ScriptingFieldList fields;
    ScriptingClassGetFields(context.klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        ScriptingTypePtr type = ScriptingFieldGetType(field);
        // Initialized by position, so the order must match the members of ScriptFieldInfo.
        ScriptFieldInfo info{field,
                             ScriptingClassFromType(type),
                             type,
                             ScriptingTypeGetTypeCode(type),
                             ScriptingFieldGetFlags(field),
                             ScriptingFieldGetName(field),
                             context.key,
                             kScriptFieldMetaFlags,
                             context.depth,
                             context.common};
        if (ShouldSerializeScriptField(list, context, info))
            AddScriptFieldCommand(routines, context, info, list);
    }

    // Last, so that the callback runs after the inherited, own and nested fields.
    if (!isBaseClass)
        AddSerializationCallbackCommand(routines, context, list, true);
}
