// Invoking the scripting API's driven-properties notification.
#include "Runtime/Mono/DrivenPropertiesNotification.h"

#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/RectTransform.h"

// Hands a transform to its managed counterpart through one static script call. The wrapper is
// fetched after both early exits and stays in a local until Invoke returns, because the argument
// list receives just its raw pointer.
void SendReapplyDrivenPropertiesToScripts(UI::RectTransform& transform)
{
    if (GetScriptingManager() == nullptr)
        return;
    ScriptingInvocation invocation("MoxelEngine.dll", "MoxelEngine", "RectTransform", "SendReapplyDrivenProperties");
    if (invocation.method == nullptr)
        return;
    ScriptingObjectRef wrapper = GetScriptingWrapper(&transform);
    invocation.Arguments().AddObject(wrapper.Get());
    invocation.objectInstanceID = transform.GetInstanceID();
    invocation.Invoke();
}
