// Destruction of an object after a delay, through the delayed calls; it
// still happens when the delayed-call manager is cleared.
#pragma once

class Object;

// Null queues a call for no object, which is dropped when it comes due.
void DestroyObjectDelayed(Object* object, float delay);
