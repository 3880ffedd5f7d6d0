// The script value types, named for binding signatures only: a value-type
// argument crosses as the address of the script's value, whose layout is
// its engine type's (asserted beside the script type), and the binding
// copies it with ReadScriptingValue / WriteScriptingValue. Naming the
// script type keeps call sites and bindings of different value types from
// resolving to each other.
#pragma once

namespace MoxelEngine
{
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
struct Color32;
struct Rect;
struct Touch;
struct Matrix4x4;
struct Bounds;
struct Ray;
struct Plane;
namespace Rendering
{
struct SphericalHarmonicsL2;
}  // namespace Rendering
}  // namespace MoxelEngine

namespace MoxelEngine
{
struct RenderBuffer;
}  // namespace MoxelEngine

// Records the engine fills in for the script: hits of the physics queries,
// the keyboard's opening arguments.
namespace MoxelEngine
{
struct RaycastHit;
struct RaycastHit2D;
struct TouchScreenKeyboard_InternalConstructorHelperArguments;
}  // namespace MoxelEngine
