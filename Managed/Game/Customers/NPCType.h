// NPCType: a customer's kind, which chooses the state machine of its visit.
#pragma once

#include <cstdint>

namespace bookstore
{
enum class NPCType : int32_t
{
    Normal = 0,
    Delivery = 1,
    Distrurb = 2,
};

// The seasonal visitor's name holds this, in any case.
inline constexpr const char* kSeasonalMark = "santa";
}  // namespace bookstore
