// StatManager: the game's one hook for analytics events, passed to the
// service framework's analytics with no parameters.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StatManager : public ostrac::Object
{
public:
    static void LogEvent(const Ref<String>& name);
};
}  // namespace bookstore
