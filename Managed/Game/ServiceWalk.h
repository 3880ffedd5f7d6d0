// ServiceWalk: the entrance's check of the service framework on this
// machine. When the run turns the local services on, it logs the player in
// with the device-only identity and asks the ad mediation for a rewarded
// video, logging how the video ended; otherwise it does nothing.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ServiceWalk : public MonoBehaviour
{
public:
    void Start();
};
}  // namespace bookstore
