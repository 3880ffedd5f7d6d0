// The internal calls of BoxCollider.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::BoxCollider
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_get_center{
    "MoxelEngine.BoxCollider::INTERNAL_get_center(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_get_size{
    "MoxelEngine.BoxCollider::INTERNAL_get_size(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_set_center{
    "MoxelEngine.BoxCollider::INTERNAL_set_center(MoxelEngine.Vector3&)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*)> INTERNAL_set_size{
    "MoxelEngine.BoxCollider::INTERNAL_set_size(MoxelEngine.Vector3&)"};
}  // namespace MoxelEngine::Calls::BoxCollider
