// CounterMonitor: the monitor behind the service counter shows the picture
// of the device's camera; the camera texture its material shows starts
// playing when the scene starts.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class CounterMonitor : public MonoBehaviour
{
public:
    void Start();
};
}  // namespace bookstore
