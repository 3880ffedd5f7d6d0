// Vectors between the engine's and Bullet's forms.
#pragma once

#include <LinearMath/btVector3.h>

#include "Runtime/Numerics/Vector3.h"

inline btVector3 ToBullet(const Vector3f& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3f FromBullet(const btVector3& v) { return Vector3f(v.x(), v.y(), v.z()); }
