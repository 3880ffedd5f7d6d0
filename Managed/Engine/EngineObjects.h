// The script classes that stand for engine objects, for code that uses
// several of them: Object, the component and behaviour bases, transforms,
// and the two bases of script classes, MonoBehaviour and ScriptableObject.
#pragma once

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Component.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/ScriptableObject.h"
#include "Managed/Engine/Transform.h"
