// Delivering queued plugin messages to scripts.
#include "Runtime/Player/PluginMessageDelivery.h"

#include "Platform/Host/PluginMessageQueue.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"

// Turns each queued message into one script call, with the queue calling DeliverPluginMessage
// back; a missing object or receiver costs one console line and an ordinary return.
void DeliverPluginMessage(const PluginMessage& message)
{
    Transform* transform = FindTransformWithAbsolutePath(message.objectName.c_str());
    if (transform == nullptr)
    {
        PrintConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    // Built from pointer and length, so a zero byte inside the text does not cut it short.
    ostrac::Ref<ostrac::String> text = CreateScriptingStringWithLength(message.message.data(), message.message.size());
    // False means no receiver took the call, which is reported but not retried.
    if (!SendScriptingMessage(transform->GetGameObject(), message.methodName, text.Get()))
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                     message.methodName.c_str());
}

void DispatchPluginMessages() { GetPluginMessageQueue().Dispatch(&DeliverPluginMessage); }
