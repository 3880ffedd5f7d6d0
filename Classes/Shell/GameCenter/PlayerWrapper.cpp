// Loading players, their profiles and photos, for the scripts.
#include "Classes/Shell/GameCenter/PlayerWrapper.h"

#include <memory>

#include "Classes/Shell/GameCenter/GameCenterCalls.h"
#include "Classes/Shell/GameCenter/GameCenterRecordWriter.h"
#include "Classes/Shell/GameCenter/GameCenterTextures.h"
#include "Platform/GameKit/GameKit.h"

namespace
{
// Loads friends or users and sends their profiles, and photos where the system has them, to the
// script platform. Friend identifiers go through loadUsers like any others; the players that come
// back are set one by one by index, and then their photos are loaded. The flag condition is true
// for friends and false for users along the whole path and picks the script methods. The photo
// completions of one request share a UsersRequest, whose count shows when the final callback is
// due.
struct UsersRequest
{
    bool condition;
    size_t expected;
    size_t photosArrived = 0;
};

void triggerCallback(bool condition)
{
    // The friends callback takes a flag, while the users callback takes no argument.
    if (condition)
        QueueGameCenterPlatform("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterPlatform("TriggerUsersCallbackWrapper");
}

void processUsers(GameKit& kit, const std::vector<GKPlayer>& players, bool condition, bool hasPhotos)
{
    const int32_t count = static_cast<int32_t>(players.size());
    // The list is cleared, with the new count, before the indexed calls below fill it.
    CallGameCenterPlatform(condition ? "ClearFriends" : "ClearUsers", count);
    auto request = std::make_shared<UsersRequest>(UsersRequest{condition, players.size()});
    for (int32_t i = 0; i < count; ++i)
    {
        const GKPlayer& player = players[static_cast<size_t>(i)];
        GameCenterRecord record("GcUserProfileData");
        record.SetString("userName", player.alias).SetString("userID", player.playerID).SetInt("isFriend",
                                                                                               player.isFriend ? 1 : 0);
        ScriptingObjectRef blank;
        // With photos the image starts as null and follows in a later call; without them the blank
        // texture is the final image.
        if (!hasPhotos)
            blank = GameCenterTextureObject(CreateGameCenterBlankTexture());
        record.SetObject("image", blank.Get());
        ScriptingArguments arguments;
        arguments.AddStruct(record.GetValue());
        arguments.AddInt(i);
        CallGameCenterPlatform(condition ? "SetFriends" : "SetUser", arguments);
        if (!hasPhotos)
            continue;
        // The index is captured, so photos may arrive in any order and still reach the right
        // entry.
        kit.LoadPhoto(player.playerID, [request, i](std::vector<uint8_t> photo, const GKError* error) {
            ScriptingObjectRef image = GameCenterTextureObject(GameCenterPhotoResult(photo, error != nullptr));
            ScriptingArguments imageArguments;
            imageArguments.AddObject(image.Get());
            imageArguments.AddInt(i);
            CallGameCenterPlatform(request->condition ? "SetFriendImage" : "SetUserImage", imageArguments);
            // A failed photo counts too, since it arrives as a blank image. With three players the
            // third arrival sends the callback.
            if (++request->photosArrived == request->expected)
                triggerCallback(request->condition);
        });
    }
    // With no photo to wait for, no completion would send the callback, so it is sent here.
    // Otherwise the last photo sends it, and the script hears it once.
    if (count == 0 || !hasPhotos)
        triggerCallback(condition);
}
}  // namespace

void PlayerWrapper::loadFriends(GameKit& kit, bool hasPhotos)
{
    // The error is not looked at: a failed load lists no friends.
    kit.LoadFriendIDs([&kit, hasPhotos](std::vector<std::string> identifiers, const GKError*) {
        loadUsers(kit, identifiers, true, hasPhotos);
    });
}

void PlayerWrapper::loadUsers(GameKit& kit, const std::vector<std::string>& identifiers, bool condition,
                              bool hasPhotos)
{
    // Nothing is asked of the service for an empty list, but the callback still goes out, so the
    // script is not left waiting.
    if (identifiers.empty())
    {
        triggerCallback(condition);
        return;
    }
    kit.LoadPlayers(identifiers, [&kit, condition, hasPhotos](std::vector<GKPlayer> players, const GKError* error) {
        if (error != nullptr || players.empty())
            triggerCallback(condition);
        else
            processUsers(kit, players, condition, hasPhotos);
    });
}
