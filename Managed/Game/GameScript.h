// What every script of the game includes: the engine's script API, its names
// usable in the game's namespace without the MoxelEngine:: prefix.
#pragma once

#include <string>

#include "Managed/Engine/ScriptAPI.h"

namespace bookstore
{
using namespace MoxelEngine::ScriptAPI;
// Declared here as well, so they win over engine names of the global
// namespace (the engine's own List, String, GameObject...) in files that see
// both, such as tests that include the engine's headers beside the game's.
using MoxelEngine::Behaviour;
using MoxelEngine::BoneWeight;
using MoxelEngine::Camera;
using MoxelEngine::CharacterController;
using MoxelEngine::Collider;
using MoxelEngine::Component;
using MoxelEngine::ConstantForce;
using MoxelEngine::Coroutine;
using MoxelEngine::Cubemap;
using MoxelEngine::GameObject;
using MoxelEngine::MonoBehaviour;
using MoxelEngine::NavMeshPath;
using MoxelEngine::Object;
using MoxelEngine::Plane;
using MoxelEngine::Ray;
using MoxelEngine::RaycastHit;
using MoxelEngine::RaycastHit2D;
using MoxelEngine::RectTransform;
using MoxelEngine::RenderTexture;
using MoxelEngine::Rigidbody;
using MoxelEngine::Touch;
using MoxelEngine::Transform;
using ostrac::List;
using ostrac::New;
using ostrac::Ref;
using ostrac::String;

// A script string of native text (UTF-8, NULs included for std::string).
inline Ref<String> Str(const char* text) { return String::Create(text); }
inline Ref<String> Str(const std::string& text) { return String::Create(text.c_str(), text.size()); }
}  // namespace bookstore
