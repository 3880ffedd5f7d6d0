// StateBehaviour: where a customer is in its visit.
#pragma once

#include <cstdint>

namespace bookstore
{
enum class StateBehaviour : int32_t
{
    WalkIn = 0,
    AskInfo = 1,
    BookShelf = 2,
    AskBook = 3,
    BuyBook = 4,
    WalkOut = 5,
    Delivery = 6,
    DeliveryWaiting = 7,
    Playing = 8,
    Walking = 9,
    Crying = 10,
    Sitting = 11,
    Talking = 12,
    QuitShop = 13,
    XmasTime = 14,
};
}  // namespace bookstore
