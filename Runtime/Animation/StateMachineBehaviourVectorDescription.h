// Which state machine behaviours belong to which state: per (state ID,
// layer) key a run of indices into the controller's behaviour list, the keys
// stored sorted so that a state's run is found by binary search.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

struct StateKey
{
    DECLARE_SERIALIZE(StateKey)

    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = 0;
};

struct StateRange
{
    DECLARE_SERIALIZE(StateRange)

    uint32_t m_StartIndex = 0;
    uint32_t m_Count = 0;
};

// Stored as a map, read in its stored order.
struct StateRangeList
{
    std::vector<std::pair<StateKey, StateRange>> entries;
};

template <>
struct SerializeTraits<StateRangeList> : ContainerSerializeTraits
{
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(StateRangeList& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.entries);
    }
};

struct StateMachineBehaviourVectorDescription
{
    DECLARE_SERIALIZE(StateMachineBehaviourVectorDescription)

    StateRangeList m_StateMachineBehaviourRanges;
    std::vector<uint32_t> m_StateMachineBehaviourIndices;
};

template <class TransferFunction>
void StateKey::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StateID);
    TRANSFER(m_LayerIndex);
}

template <class TransferFunction>
void StateRange::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StartIndex);
    TRANSFER(m_Count);
}

template <class TransferFunction>
void StateMachineBehaviourVectorDescription::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_StateMachineBehaviourRanges);
    TRANSFER(m_StateMachineBehaviourIndices);
}
