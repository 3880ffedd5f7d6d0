// CharacterStatus: whether a character is walking now. It is the one walk
// state other scripts read; clearing it cancels the walk in progress.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class CharacterStatus : public ostrac::Object
{
public:
    bool nowWalk = false;
};
}  // namespace bookstore
