// Text as the framework's scripts pass it on: script strings and the engine
// log's lines made from native text, and a JSON object's text entries (an
// absent or non-text entry reads as empty).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "Managed/Engine/Debug.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
inline ostrac::Ref<ostrac::String> S(const char* text) { return ostrac::String::Create(text); }
inline ostrac::Ref<ostrac::String> S(const std::string& text) { return ostrac::String::Create(text.c_str()); }

inline void Log(const std::string& text) { MoxelEngine::Debug::Log(S(text).Get()); }
inline void LogError(const std::string& text) { MoxelEngine::Debug::LogError(S(text).Get()); }

inline std::string TextAt(const nlohmann::json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}
}  // namespace Tollfen
