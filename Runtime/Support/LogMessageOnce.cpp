// The remembered-message set behind LogMessageOnce, kept in a runtime static
// slot created by the init pass.
#include "Runtime/Support/LogMessageOnce.h"

#include <set>
#include <string_view>
#include <tuple>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
using UtilityString = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemUtilityId, 16>>;

struct RememberedMessage
{
    UtilityString text;
    int mode;
    int instanceID;
};

// Instance ID first, then mode, then the text bytes (a prefix sorts first).
// Transparent, so a lookup needs no copy of the text.
struct RememberedMessageLess
{
    using is_transparent = void;
    using Key = std::tuple<int, int, std::string_view>;

    static Key KeyOf(const RememberedMessage& entry)
    {
        return Key(entry.instanceID, entry.mode, std::string_view(entry.text.data(), entry.text.size()));
    }
    static const Key& KeyOf(const Key& key) { return key; }

    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        return KeyOf(a) < KeyOf(b);
    }
};

using RememberedMessages =
    std::set<RememberedMessage, RememberedMessageLess, stl_allocator<RememberedMessage, kMemUtilityId, 16>>;

constinit RuntimeStaticSlot<RememberedMessages> g_Remembered(kMemUtilityId, 16);
RuntimeStaticSlotRegistration g_RememberedRegistration(g_Remembered, "LogMessages", nullptr,
                                                       kRuntimeStaticCreateAtInit, 0);
}

void LogMessageOnce(const std::string& message, int mode, int instanceID)
{
    if (RememberedMessages* remembered = g_Remembered.Get())
    {
        RememberedMessageLess::Key key(instanceID, mode, message);
        if (remembered->find(key) != remembered->end())
            return;
        remembered->insert(RememberedMessage{UtilityString(message.data(), message.size()), mode, instanceID});
    }
    LogMessage(message.c_str(), 0, "", 0, mode, instanceID, 0, 0);
}

void ResetLogMessageOnce()
{
    if (RememberedMessages* remembered = g_Remembered.Get())
        remembered->clear();
}
