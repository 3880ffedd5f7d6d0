// The default text forms the event system's debug texts join: engine
// objects by their own text, "Null" for none, booleans and vectors as the
// class library writes them.
#pragma once

#include <string>

#include "Managed/Engine/Object.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"

namespace MoxelEngine::EventSystems
{
std::string TextOf(const MoxelEngine::Object* object);
std::string TextOf(bool value);
std::string TextOf(float value);
std::string TextOf(int32_t value);
std::string TextOf(const Vector2& value);
std::string TextOf(const Vector3& value);
}  // namespace MoxelEngine::EventSystems
