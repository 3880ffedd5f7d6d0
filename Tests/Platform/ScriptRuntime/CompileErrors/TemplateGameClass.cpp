// A template instance has no name of its own to take.
#include "Platform/ScriptRuntime/Registration.h"

template <class T>
class Pool : public ostrac::Object
{
};

OSTRAC_GAME_CLASS(Pool<int>, ostrac::Object) {}
