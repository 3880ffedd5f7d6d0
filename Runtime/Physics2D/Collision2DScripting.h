// The scripts' Collision2D object of a pair's record, as the side that
// receives the message sees it: while the record's flip is set (A's side
// receives) it names B with the normal and velocity turned round.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct Collision2D;

// Null (logged) without the script classes Collision2D and ContactPoint2D.
ScriptingObjectRef CreateCollision2DObject(const Collision2D& record);
