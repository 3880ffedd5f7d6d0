// The managed half of DataUtility.
#include "Managed/Engine/DataUtility.h"

#include "Runtime/InternalCalls/DataUtilityCalls.h"

namespace MoxelEngine::Sprites
{
namespace
{
Vector4 ReadSpriteValue(const Calls::DataUtility::SpriteValue& call, Sprite* sprite)
{
    Vector4 result{};
    call(sprite, &result);
    return result;
}
}  // namespace

Vector4 DataUtility::GetInnerUV(Sprite* sprite) { return ReadSpriteValue(Calls::DataUtility::GetInnerUV, sprite); }

Vector4 DataUtility::GetOuterUV(Sprite* sprite) { return ReadSpriteValue(Calls::DataUtility::GetOuterUV, sprite); }

Vector4 DataUtility::GetPadding(Sprite* sprite) { return ReadSpriteValue(Calls::DataUtility::GetPadding, sprite); }

Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    Vector2 result{};
    Calls::DataUtility::Internal_GetMinSize(sprite, &result);
    return result;
}
}  // namespace MoxelEngine::Sprites
