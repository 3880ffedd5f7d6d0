// PlayerWrapper: friends and users for the scripts. Their profiles go to the
// platform at once, each photo as it arrives; the final callback is queued
// when every photo of that request has arrived. Each request counts its own
// photos, so a friends load and a users load running together never count
// each other's.
#pragma once

#include <string>
#include <vector>

class GameKit;

class PlayerWrapper
{
public:
    // The local player's friends (condition YES).
    static void loadFriends(GameKit& kit, bool hasPhotos);
    // `condition`: YES for friends, NO for users.
    static void loadUsers(GameKit& kit, const std::vector<std::string>& identifiers, bool condition, bool hasPhotos);
};
