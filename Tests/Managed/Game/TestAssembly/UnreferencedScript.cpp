// A game script that no code refers to: only its registration block can
// bring it into a program, so finding it by name shows that the block was
// linked in.
#include "Platform/ScriptRuntime/Registration.h"

namespace testgame
{
class UnreferencedScript : public ostrac::Object
{
public:
    void Start() {}

    int32_t visits = 0;
};
} // namespace testgame

OSTRAC_GAME_CLASS(testgame::UnreferencedScript, ostrac::Object) { OSTRAC_FIELDS(visits); }
