// The internal calls of Display, on each display's native handle. Sizes
// and buffers come back through the addresses of the caller's locals.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::Display
{
using ostrac::DeclaredCall;

// A display's width and height.
using ExtentQuery = DeclaredCall<void(void*, int32_t*, int32_t*)>;
// Pairs C++ and script signatures for querying and changing displays. A display is a void* handle
// where the string has System.IntPtr; a script Object* converts to void* silently, so passing one
// by mistake compiles. Sizes are read through int32_t pointers and set by value.
inline const ExtentQuery GetSystemExtImpl{
    "MoxelEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)"};
inline const ExtentQuery GetRenderingExtImpl{
    "MoxelEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)"};
// Both buffers come back through pointers of one type, so their order must follow the script
// signature.
inline const DeclaredCall<void(void*, RenderBuffer*, RenderBuffer*)> GetRenderingBuffersImpl{
    "MoxelEngine.Display::GetRenderingBuffersImpl(System.IntPtr,MoxelEngine.RenderBuffer&,MoxelEngine.RenderBuffer&)"};
inline const DeclaredCall<void(void*, int32_t, int32_t)> SetRenderingResolutionImpl{
    "MoxelEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)"};
inline const DeclaredCall<void(void*, int32_t, int32_t, int32_t)> ActivateDisplayImpl{
    "MoxelEngine.Display::ActivateDisplayImpl(System.IntPtr,System.Int32,System.Int32,System.Int32)"};
// This takes four integers after the handle, one more than ActivateDisplayImpl.
inline const DeclaredCall<void(void*, int32_t, int32_t, int32_t, int32_t)> SetParamsImpl{
    "MoxelEngine.Display::SetParamsImpl(System.IntPtr,System.Int32,System.Int32,System.Int32,System.Int32)"};
// The one call here without a handle: two integers go in by value, two come out by address, and
// another is returned.
inline const DeclaredCall<int32_t(int32_t, int32_t, int32_t*, int32_t*)> RelativeMouseAtImpl{
    "MoxelEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)"};
}  // namespace MoxelEngine::Calls::Display
