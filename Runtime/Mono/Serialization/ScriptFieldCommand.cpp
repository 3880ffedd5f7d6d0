/*
 * Runs a flat command list through a cursor that the running command can move, so that an owner
 * takes its nested commands out of the outer run.
 */
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

void RunNestedScriptFieldCommands(ScriptFieldCommandRunState& runState, ScriptFieldTarget& target)
{
    ScriptFieldCommandRunState* outer = target.runState;
    target.runState = &runState;
    while (runState.current != runState.end)
    {
        // Advanced before the call, so that ClaimNestedCommands, when called from the routine,
        // starts right behind the owner.
        const ScriptFieldCommand* command = runState.current++;
        runState.remaining = static_cast<int32_t>(runState.end - runState.current);
        command->routine(command->payload, target);
    }
    target.runState = outer;
}

void RunScriptFieldCommands(const ScriptFieldCommand* begin, const ScriptFieldCommand* end, ScriptFieldTarget& target)
{
    ScriptFieldCommandRunState runState{begin, begin, end, static_cast<int32_t>(end - begin)};
    RunNestedScriptFieldCommands(runState, target);
}

ScriptFieldCommandRunState ClaimNestedCommands(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    ScriptFieldCommandRunState& outer = *target.runState;
    // Limited to what is left: with 5 remaining and a nestedCount of 3, the nested run gets 3 and
    // the outer run keeps 2.
    const int32_t count = payload.nestedCount < outer.remaining ? payload.nestedCount : outer.remaining;
    ScriptFieldCommandRunState nested{outer.current, outer.current, outer.current + count, count};
    outer.current += count;
    outer.remaining -= count;
    return nested;
}
