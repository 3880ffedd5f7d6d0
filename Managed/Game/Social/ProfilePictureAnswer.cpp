/*
 * Sorts the answer into three cases by stepping down from the root object to "data" to
 * "is_silhouette", and stops as Unreadable at the first step that is missing or of the wrong type.
 */
#include "Managed/Game/Social/ProfilePictureAnswer.h"

#include <nlohmann/json.hpp>

namespace bookstore
{
ProfilePictureAnswer ReadProfilePictureAnswer(std::string_view answer)
{
    // The final false makes broken text yield a discarded value instead of throwing, and the
    // object test below then turns it away.
    const nlohmann::json parsed = nlohmann::json::parse(answer.begin(), answer.end(), nullptr, false);
    if (!parsed.is_object())
        return ProfilePictureAnswer::Unreadable;
    const auto data = parsed.find("data");
    if (data == parsed.end() || !data->is_object())
        return ProfilePictureAnswer::Unreadable;
    const auto silhouette = data->find("is_silhouette");
    // The text "false" in quotes is a string, not a boolean, so it counts as Unreadable.
    if (silhouette == data->end() || !silhouette->is_boolean())
        return ProfilePictureAnswer::Unreadable;
    return silhouette->get<bool>() ? ProfilePictureAnswer::Silhouette : ProfilePictureAnswer::OwnPicture;
}
}  // namespace bookstore
