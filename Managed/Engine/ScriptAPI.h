// The engine's script API as a game script uses it: the behaviour bases and
// engine objects, the log, input, cameras, physics queries, time, maths and
// events, the runtime's references, strings, lists and coroutines, and the
// registration blocks. Its names are gathered in MoxelEngine::ScriptAPI, so
// a game brings them all into its own namespace with one using-directive.
#pragma once

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/CharacterController.h"
#include "Managed/Engine/Collider.h"
#include "Managed/Engine/ConstantForce.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/Events/MoxelEvent.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/NavMesh.h"
#include "Managed/Engine/Physics.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/Random.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::ScriptAPI
{
using namespace ::MoxelEngine;
using namespace ::MoxelEngine::Events;
using ostrac::Enumerator;
using ostrac::List;
using ostrac::New;
using ostrac::Ref;
using ostrac::String;
}  // namespace MoxelEngine::ScriptAPI
