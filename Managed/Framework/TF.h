// Tollfen.TF: the framework's bootstrap. The game's first scene calls Init
// once; it makes the service objects, loads the local stores, starts the
// backend client and the social, ad and push facades, and gathers the
// objects under the root "Tollfen", which survives scene loads.
#pragma once

#include "Managed/Engine/ScriptableObject.h"

namespace Tollfen
{
class TF : public MoxelEngine::ScriptableObject
{
public:
    // Returns at once after a complete start. A start that failed part-way
    // (an error raised by a step) starts again from the beginning on the
    // next call, reusing the objects it made, found by name.
    static void Init();
    static bool IsInit() { return isInit; }

private:
    static bool isInit;
};
}  // namespace Tollfen
