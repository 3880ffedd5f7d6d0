// The math and colour value types of the engine assembly, each in a file of
// its own. Each is laid out exactly as the engine's native value, so that
// script fields and internal-call arguments are copied as bytes.
#pragma once

#include "Managed/Engine/BoneWeight.h"
#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Color.h"
#include "Managed/Engine/Color32.h"
#include "Managed/Engine/GradientAlphaKey.h"
#include "Managed/Engine/GradientColorKey.h"
#include "Managed/Engine/LayerMask.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Matrix4x4.h"
#include "Managed/Engine/Plane.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/Ray.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/SphericalHarmonicsL2.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Managed/Engine/Vector4.h"
