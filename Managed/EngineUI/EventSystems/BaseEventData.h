// BaseEventData: what an event of the event system carries to its handlers;
// PointerEventData and AxisEventData are the pointer and move events' kinds.
#pragma once

#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine::EventSystems
{
class BaseEventData : public ostrac::Object
{
};

class PointerEventData : public BaseEventData
{
};

class AxisEventData : public BaseEventData
{
};
} // namespace MoxelEngine::EventSystems
