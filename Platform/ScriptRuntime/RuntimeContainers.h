// The runtime's container types: metadata containers live under the native
// runtime's memory label, texts handed to callers under the string label.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"

namespace ostrac
{
template <class T> using MetadataVector = std::vector<T, stl_allocator<T, kMemScriptingNativeRuntimeId>>;
using MetadataString =
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemScriptingNativeRuntimeId>>;
using Utf8String = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemStringId>>;

// Containers that script code keeps beside its objects, under the default label.
template <class T>
using ScriptVector = std::vector<T, stl_allocator<T>>;
template <class Key, class Value, class Hash = std::hash<Key>>
using ScriptHashMap =
    std::unordered_map<Key, Value, Hash, std::equal_to<Key>, stl_allocator<std::pair<const Key, Value>>>;
} // namespace ostrac
