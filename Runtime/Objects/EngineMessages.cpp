// The engine message descriptors (message IDs -1 until the registry assigns
// them) and their list.
#include "Runtime/Objects/EngineMessages.h"

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Memory/LabelAllocation.h"

#define MOXEL_ENGINE_MESSAGE(Name, ParameterType, ScriptParameterType, Options)                                      \
    MessageDescriptor k##Name = {#Name, ScriptParameterType, -1, ParameterType, Options};
#include "Runtime/Objects/EngineMessageList.h"
#undef MOXEL_ENGINE_MESSAGE

namespace
{
MessageDescriptorList* g_List = nullptr;

void DefineEngineMessages(void*)
{
    if (g_List != nullptr)
        return;
    g_List = LabelNewObject<MessageDescriptorList>(kMemManagerId);
#define MOXEL_ENGINE_MESSAGE(Name, ParameterType, ScriptParameterType, Options) g_List->push_back(&k##Name);
#include "Runtime/Objects/EngineMessageList.h"
#undef MOXEL_ENGINE_MESSAGE
}

void FreeMessageDescriptorList(void*)
{
    LabelDeleteObject(g_List, kMemManagerId);
    g_List = nullptr;
}

StaticInitCleanupEntry s_MessageListEntry(&DefineEngineMessages, &FreeMessageDescriptorList, 0);
} // namespace

MessageDescriptorList* GetMessageDescriptorList() { return g_List; }
