// Script classes of the coroutine tests: coroutines that note each step in
// the journal, one for every kind of yielded value.
#pragma once

#include <functional>
#include <string>

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace coroutines
{
class Walker : public MoxelEngine::MonoBehaviour
{
public:
    // Runs the hook (once) inside the next Update.
    void Update();
    std::function<void(Walker&)> onUpdate;

    ostrac::Enumerator Immediate();
    ostrac::Enumerator YieldNull();
    ostrac::Enumerator YieldZeroSeconds();
    ostrac::Enumerator YieldSeconds();
    ostrac::Enumerator YieldFixedUpdate();
    ostrac::Enumerator YieldEndOfFrame();
    ostrac::Enumerator YieldNumber();
    // Notes "inner", waits `innerFrames` frames, notes "inner done".
    ostrac::Enumerator Inner();
    // Notes "<name> 1", yields what it was given, notes "<name> 2".
    ostrac::Enumerator Await(ostrac::Object* awaited);
    // Notes "turn 1", yields the first, notes "turn 2", yields the second,
    // notes "turn 3".
    ostrac::Enumerator AwaitInTurn(ostrac::Object* first, ostrac::Object* second);
    // Waits for the coroutine handle it was given (anything else: no wait),
    // then yields null for ever, noting "loop <n>" at each step; n counts starts.
    ostrac::Enumerator Loop(ostrac::Object* awaited);
    ostrac::Enumerator Throw();

    int32_t innerFrames = 1;
    int32_t loops = 0;
    int32_t awaits = 0;
};
}  // namespace coroutines
