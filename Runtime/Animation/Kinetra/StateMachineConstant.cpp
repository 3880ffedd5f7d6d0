// Finding a state by any of its IDs.
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"

namespace kinetra
{
// Tests all three IDs on one state before moving to the next, so an earlier state matching only by
// name wins over a later one matching by full path.
int32_t FindStateIndex(const StateMachineConstant& stateMachine, uint32_t id)
{
    const OffsetPtrArray<OffsetPtr<StateConstant>>& states = stateMachine.m_StateConstantArray;
    for (uint32_t i = 0; i < states.size(); ++i)
    {
        const StateConstant& state = *states[i];
        if (state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}
}  // namespace kinetra
