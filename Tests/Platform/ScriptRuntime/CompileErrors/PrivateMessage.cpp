// A private message in a class that grants the registration no access.
#include "Platform/ScriptRuntime/Registration.h"

class Hidden : public ostrac::Object
{
    void Update() {}
};

OSTRAC_GAME_CLASS(Hidden, ostrac::Object) {}
