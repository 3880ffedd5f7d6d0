// The message names a script class gets registered without a line in its
// block cover every engine message sent to scripts, so that a new one
// added to the engine's list is not silently left out for scripts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Objects/MessageDescriptor.h"

namespace
{
struct EngineMessage
{
    const char* name;
    uint32_t options;
};

const EngineMessage kEngineMessages[] = {
#define MOXEL_ENGINE_MESSAGE(Name, ParameterType, ScriptParameterType, Options) {#Name, Options},
#include "Runtime/Objects/EngineMessageList.h"
#undef MOXEL_ENGINE_MESSAGE
};

const char* const kScriptMessageNames[] = {
#define OSTRAC_SCRIPT_MESSAGE(Name) #Name,
#include "Platform/ScriptRuntime/ScriptMessageList.h"
#undef OSTRAC_SCRIPT_MESSAGE
};

TEST(ScriptMessageNames, EveryEngineMessageSentToScriptsIsAKnownScriptMessage)
{
    const std::set<std::string> known(std::begin(kScriptMessageNames), std::end(kScriptMessageNames));
    EXPECT_EQ(std::size(kScriptMessageNames), known.size()) << "a name is listed twice";
    for (const EngineMessage& message : kEngineMessages)
    {
        bool toScripts = (message.options & kMessageToScripts) != 0;
        EXPECT_EQ(toScripts, known.count(message.name) == 1) << message.name;
    }
    for (const char* behaviourMessage : {"Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "OnEnable",
                                         "OnDisable", "OnGUI", "OnDestroy"})
        EXPECT_EQ(1u, known.count(behaviourMessage)) << behaviourMessage;
}
} // namespace
