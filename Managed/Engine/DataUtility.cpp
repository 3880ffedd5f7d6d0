// The managed half of DataUtility.
#include "Managed/Engine/DataUtility.h"

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine::Sprites
{
namespace
{
using SpriteValueCall = ostrac::InternalCall<void(ostrac::Object*, Vector4*)>;

Vector4 ReadSpriteValue(SpriteValueCall& call, Sprite* sprite)
{
    Vector4 result{};
    call(sprite, &result);
    return result;
}
}  // namespace

Vector4 DataUtility::GetInnerUV(Sprite* sprite)
{
    static SpriteValueCall call("MoxelEngine.Sprites.DataUtility::GetInnerUV(MoxelEngine.Sprite)");
    return ReadSpriteValue(call, sprite);
}

Vector4 DataUtility::GetOuterUV(Sprite* sprite)
{
    static SpriteValueCall call("MoxelEngine.Sprites.DataUtility::GetOuterUV(MoxelEngine.Sprite)");
    return ReadSpriteValue(call, sprite);
}

Vector4 DataUtility::GetPadding(Sprite* sprite)
{
    static SpriteValueCall call("MoxelEngine.Sprites.DataUtility::GetPadding(MoxelEngine.Sprite)");
    return ReadSpriteValue(call, sprite);
}

Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    static ostrac::InternalCall<void(ostrac::Object*, Vector2*)> call(
        "MoxelEngine.Sprites.DataUtility::Internal_GetMinSize(MoxelEngine.Sprite,MoxelEngine.Vector2&)");
    Vector2 result{};
    call(sprite, &result);
    return result;
}
}  // namespace MoxelEngine::Sprites
