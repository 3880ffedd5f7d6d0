// What every toolkit script includes: the engine's script API in the
// toolkit's namespace, and the liveness test the toolkit applies to engine
// objects (a destroyed object counts as none).
#pragma once

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/Application.h"
#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioListener.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/BoxCollider.h"
#include "Managed/Engine/Color32.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Matrix4x4.h"
#include "Managed/Engine/Mesh.h"
#include "Managed/Engine/MeshFilter.h"
#include "Managed/Engine/MeshRenderer.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Screen.h"
#include "Managed/Engine/ScriptAPI.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/Texture.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/WeakRef.h"

namespace toolkit
{
using namespace MoxelEngine::ScriptAPI;
using ostrac::WeakRef;
// Declared here, so that the engine's own classes of the same names, seen
// where native code includes a toolkit header, are not taken instead.
using MoxelEngine::Animation;
using MoxelEngine::Application;
using MoxelEngine::AudioClip;
using MoxelEngine::AudioListener;
using MoxelEngine::AudioSource;
using MoxelEngine::Behaviour;
using MoxelEngine::Bounds;
using MoxelEngine::BoxCollider;
using MoxelEngine::Camera;
using MoxelEngine::Collider;
using MoxelEngine::Color;
using MoxelEngine::Color32;
using MoxelEngine::Component;
using MoxelEngine::ComponentArray;
using MoxelEngine::Debug;
using MoxelEngine::GameObject;
using MoxelEngine::Material;
using MoxelEngine::Mathf;
using MoxelEngine::Matrix4x4;
using MoxelEngine::Mesh;
using MoxelEngine::MeshFilter;
using MoxelEngine::MeshRenderer;
using MoxelEngine::MonoBehaviour;
using MoxelEngine::PlayerPrefs;
using MoxelEngine::Quaternion;
using MoxelEngine::Rect;
using MoxelEngine::Screen;
using MoxelEngine::Shader;
using MoxelEngine::Texture;
using MoxelEngine::Texture2D;
using MoxelEngine::Time;
using MoxelEngine::Transform;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using MoxelEngine::Vector4;

// The object exists and is not destroyed.
template <class T>
bool Alive(const ostrac::Ref<T>& object)
{
    return MoxelEngine::Object::Exists(object.Get());
}
inline bool Alive(const MoxelEngine::Object* object) { return MoxelEngine::Object::Exists(object); }

// The object as a T, or none when it is none or of another class.
template <class T, class U>
ostrac::Ref<T> As(const ostrac::Ref<U>& object)
{
    return ostrac::IsInstanceOf<T>(object.Get()) ? ostrac::Ref<T>(static_cast<T*>(object.Get())) : ostrac::Ref<T>();
}

// Both none, or the same engine object.
template <class T, class U>
bool SameObject(const ostrac::Ref<T>& a, const ostrac::Ref<U>& b)
{
    return MoxelEngine::Object::CompareBaseObjects(a.Get(), b.Get());
}
}  // namespace toolkit
