// How the social screens read the graph's answer about a player's picture:
// other hosts' text, read without exceptions. Only an answer that says, as a
// JSON boolean under "data"."is_silhouette", that the player has a picture
// of their own leads to the picture's download.
#pragma once

#include <string_view>

namespace bookstore
{
enum class ProfilePictureAnswer
{
    OwnPicture,
    Silhouette,
    Unreadable,
};

ProfilePictureAnswer ReadProfilePictureAnswer(std::string_view answer);
}  // namespace bookstore
