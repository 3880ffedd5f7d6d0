// The backend SDK's bindings: the client, opened by ParseClient.Initialize,
// keeps its objects and analytics events on the server the bundle's
// settings name, else in the local store under the persistent data folder.
// The client key selects nothing here and is never logged.
#include "Runtime/Bindings/BindingGroups.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "Platform/Backend/BackendClient.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/StandardFolders.h"
#include "Runtime/InternalCalls/ParseCalls.h"

namespace
{
std::mutex g_ClientMutex;
std::unique_ptr<BackendClient> g_Client;

void Parse_Initialize(ScriptingStringPtr applicationId, ScriptingStringPtr)
{
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    if (g_Client)
        return;
    g_Client = BackendClient::OpenConfigured(GetPersistentDataPath());
    if (g_Client)
        LogMessage(FormatString("Parse: the client of application \"%s\" keeps its data in %s",
                                ICallString{applicationId}.ToUTF8().c_str(), g_Client->Where().c_str())
                       .c_str(),
                   0, "", 0, kLogModeLog);
}

std::string TextAt(ostrac::ArrayBase* texts, int32_t index)
{
    return ICallString{static_cast<ostrac::String*>(texts->GetReference(index))}.ToUTF8();
}

void Parse_TrackEvent(ScriptingStringPtr name, ostrac::ArrayBase* keys, ostrac::ArrayBase* values)
{
    std::map<std::string, std::string> dimensions;
    const int32_t count = keys != nullptr && values != nullptr ? std::min(keys->GetLength(), values->GetLength()) : 0;
    for (int32_t i = 0; i < count; ++i)
        dimensions[TextAt(keys, i)] = TextAt(values, i);
    std::lock_guard<std::mutex> lock(g_ClientMutex);
    if (!g_Client)
    {
        LogWarning("Parse: an analytics event before ParseClient.Initialize is dropped");
        return;
    }
    g_Client->TrackEventAsync(ICallString{name}.ToUTF8(), dimensions);
}
}  // namespace

void RegisterParseBindings()
{
    RegisterBinding(Parse::Calls::Initialize, &Parse_Initialize);
    RegisterBinding(Parse::Calls::TrackEvent, &Parse_TrackEvent);
}
