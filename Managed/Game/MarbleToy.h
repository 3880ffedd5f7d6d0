// MarbleToy: the shop's marble toy. On a marble (its number set) it logs
// where the marble lands ("Marble 2 lands in Cup 3", from the cups'
// triggers), when it rises up through the one-way ledge (from the gate, a
// trigger over the ledge) and when it hits the funnel. On the toy's board, holding the
// marble it drops and the flipper's motor, it watches taps: when the main
// camera's 2D pick under a tap is the drop lever it logs the tap, fires the
// flipper and lets that marble fall.
#pragma once

#include <cstdint>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Collider2D.h"
#include "Managed/Engine/Collision2D.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class MarbleToy : public MonoBehaviour
{
public:
    void Update();
    void OnCollisionEnter2D(Collision2D* collision);
    void OnTriggerEnter2D(Collider2D* other);

    // The marble's number in the log lines; 0 on the board.
    int32_t number = 0;
    // The inactive marble a tap on the lever drops; none on the marbles.
    Ref<GameObject> dropped;
    // The flipper's motor joint, off until the tap switches it on; none on the marbles.
    Ref<Behaviour> flipperMotor;
};
}  // namespace bookstore
