// The engine's message descriptors (kOnTransformChanged and the others, one
// per message of EngineMessageList.h) and the global list that holds them.
#pragma once

#include <list>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/MessageDescriptor.h"

#define MOXEL_ENGINE_MESSAGE(Name, ParameterType, ScriptParameterType, Options) extern MessageDescriptor k##Name;
#include "Runtime/Objects/EngineMessageList.h"
#undef MOXEL_ENGINE_MESSAGE

using MessageDescriptorList = std::list<MessageDescriptor*, stl_allocator<MessageDescriptor*, kMemManagerId>>;

// Built by the start-up pass with the engine messages in list order, freed by
// the clean-up pass; null outside that time.
MessageDescriptorList* GetMessageDescriptorList();
