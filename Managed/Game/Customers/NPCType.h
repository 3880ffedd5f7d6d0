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
}  // namespace bookstore
