// The internal calls of the legacy animation API: Animation, AnimationState
// and AnimationCurve. Play, queue and wrap modes cross as int32_t.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Animation
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<bool(Object*)> get_isPlaying{"MoxelEngine.Animation::get_isPlaying()"};
inline const DeclaredCall<bool(Object*, String*)> IsPlaying{"MoxelEngine.Animation::IsPlaying(System.String)"};
inline const DeclaredCall<bool(Object*, String*, int32_t)> Play{
    "MoxelEngine.Animation::Play(System.String,MoxelEngine.PlayMode)"};
inline const DeclaredCall<bool(Object*, int32_t)> PlayDefaultAnimation{
    "MoxelEngine.Animation::PlayDefaultAnimation(MoxelEngine.PlayMode)"};
inline const DeclaredCall<void(Object*, String*, float, int32_t)> CrossFade{
    "MoxelEngine.Animation::CrossFade(System.String,System.Single,MoxelEngine.PlayMode)"};
inline const DeclaredCall<Ref<Object>(Object*, String*, float, int32_t, int32_t)> CrossFadeQueued{
    "MoxelEngine.Animation::CrossFadeQueued(System.String,System.Single,MoxelEngine.QueueMode,MoxelEngine.PlayMode)"};
inline const DeclaredCall<Ref<Object>(Object*, String*, int32_t, int32_t)> PlayQueued{
    "MoxelEngine.Animation::PlayQueued(System.String,MoxelEngine.QueueMode,MoxelEngine.PlayMode)"};
inline const DeclaredCall<Ref<Object>(Object*, String*)> GetState{"MoxelEngine.Animation::GetState(System.String)"};
inline const DeclaredCall<Ref<Object>(Object*, int32_t)> GetStateAtIndex{
    "MoxelEngine.Animation::GetStateAtIndex(System.Int32)"};
inline const DeclaredCall<int32_t(Object*)> GetStateCount{"MoxelEngine.Animation::GetStateCount()"};
inline const DeclaredCall<void(Object*)> INTERNAL_CALL_Stop{
    "MoxelEngine.Animation::INTERNAL_CALL_Stop(MoxelEngine.Animation)"};
inline const DeclaredCall<void(Object*)> INTERNAL_CALL_Sample{
    "MoxelEngine.Animation::INTERNAL_CALL_Sample(MoxelEngine.Animation)"};
}  // namespace MoxelEngine::Calls::Animation

namespace MoxelEngine::Calls::AnimationState
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<void(Object*, int32_t)> set_wrapMode{
    "MoxelEngine.AnimationState::set_wrapMode(MoxelEngine.WrapMode)"};
inline const DeclaredCall<float(Object*)> get_time{"MoxelEngine.AnimationState::get_time()"};
inline const DeclaredCall<void(Object*, float)> set_time{"MoxelEngine.AnimationState::set_time(System.Single)"};
inline const DeclaredCall<float(Object*)> get_speed{"MoxelEngine.AnimationState::get_speed()"};
inline const DeclaredCall<void(Object*, float)> set_speed{"MoxelEngine.AnimationState::set_speed(System.Single)"};
inline const DeclaredCall<float(Object*)> get_length{"MoxelEngine.AnimationState::get_length()"};
inline const DeclaredCall<Ref<String>(Object*)> get_name{"MoxelEngine.AnimationState::get_name()"};
}  // namespace MoxelEngine::Calls::AnimationState

namespace MoxelEngine::Calls::AnimationCurve
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, ArrayBase*)> Init{"MoxelEngine.AnimationCurve::Init(MoxelEngine.Keyframe[])"};
inline const DeclaredCall<void(Object*)> Cleanup{"MoxelEngine.AnimationCurve::Cleanup()"};
}  // namespace MoxelEngine::Calls::AnimationCurve
