// The messages of an animator's state-machine behaviours: for a state (by
// full path and layer) or a state machine (by path), the behaviours the
// controller's description lists for it are called, one script method per
// message ID. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/StateMachine.h"

class ScriptingArguments;
struct AnimatorStateInfo;
struct StateKey;

// One pass of messages. A behaviour may unbind or rebind its animator while
// it runs; the pass then ends, since the sender's behaviour list and
// description are read again at every step only while the binding it began
// with lasts.
struct BehaviourSenderContext
{
    kinetra::IStateMachineBehaviourSender* sender = nullptr;
    uint32_t generation = 0;

    void Init(kinetra::IStateMachineBehaviourSender& messageSender);
    // The sender is valid and has not rebuilt its behaviours since Init.
    bool IsValid() const;
};

// (state info's full path, layer); the animator, the state info and the layer.
bool SendStateMessage(BehaviourSenderContext& context, const AnimatorStateInfo& info, int32_t layer,
                      uint32_t messageID);
// (path hash, 0); the animator and the path hash.
bool SendStateMachineMessage(BehaviourSenderContext& context, uint32_t pathHash, uint32_t messageID);
// Calls the message's method, with a copy of the arguments each, on every
// enabled behaviour with a script object listed for the key. An exception
// is logged and the next behaviour runs; an unknown message ID is warned
// about once per listed behaviour. True when a method ran without throwing.
bool DispatchStateMachineMessage(BehaviourSenderContext& context, const StateKey& key,
                                 const ScriptingArguments& arguments, uint32_t messageID);
