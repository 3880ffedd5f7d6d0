// Clerk: the bookseller behind the counter, who comes to serve the customer
// at the counter the bell names.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class Clerk : public MonoBehaviour
{
public:
    // Logs "<name> serves counter <counter>" and sets its animator's "Serve".
    void Serve(int32_t counter);
};
}  // namespace bookstore
