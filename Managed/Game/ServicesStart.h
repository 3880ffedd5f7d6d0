// ServicesStart: brings the service framework up when the first scene wakes.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ServicesStart : public MonoBehaviour
{
public:
    void Awake();
};
}  // namespace bookstore
