// The framework's records of backend data: a player in a top list and a
// gift sent to the player. Their pictures arrive later, through SetPicture.
#pragma once

#include "Managed/Engine/Texture.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
class UserInfo : public ostrac::Object
{
public:
    ostrac::Ref<ostrac::String> id;
    ostrac::Ref<ostrac::String> firstName;
    ostrac::Ref<ostrac::String> lastName;
    ostrac::Ref<MoxelEngine::Texture> picture;
    int32_t score = 0;

    // The picture callback of the player's picture.
    void SetPicture(MoxelEngine::Texture* texture) { picture = texture; }
};

class RequestInfo : public ostrac::Object
{
public:
    ostrac::Ref<ostrac::String> requestId;
    ostrac::Ref<ostrac::String> senderId;
    ostrac::Ref<ostrac::String> payload;
    ostrac::Ref<ostrac::String> firstName;
    ostrac::Ref<ostrac::String> lastName;
    ostrac::Ref<MoxelEngine::Texture> picture;

    // The picture callback of the sender's picture.
    void SetPicture(MoxelEngine::Texture* texture) { picture = texture; }
};
}  // namespace Tollfen
