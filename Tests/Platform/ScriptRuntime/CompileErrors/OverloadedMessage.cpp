// A message declared twice: which one the engine should call is unclear.
#include "Platform/ScriptRuntime/Registration.h"

class Twice : public ostrac::Object
{
public:
    void OnApplicationPause() {}
    void OnApplicationPause(bool) {}
};

OSTRAC_GAME_CLASS(Twice, ostrac::Object) {}
