// Game-object queries shared by the scripting API and engine code: a message
// to every active game object, component searches up and down the hierarchy,
// tag lookups, hierarchy paths and object descriptions. Main thread only.
#pragma once

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Objects/GameObjectWalks.h"

namespace Moxel
{
class Component;
class GameObject;
}  // namespace Moxel
class Behaviour;
class MonoBehaviour;
class MonoScript;
class Object;
struct MessageData;
struct MessageDescriptor;

using ComponentArray = DynamicArray<Moxel::Component*>;

// In ascending instance-ID order over the game objects active when it
// starts; one that a receiver destroyed or deactivated is skipped.
void SendMessageToAllActiveGameObjects(const MessageDescriptor& message, MessageData& data);

// For a class other than MonoBehaviour the first component derived from
// it; for MonoBehaviour the first script component whose managed instance
// is of the script's class or derives from it (null without a script or
// its class).
Moxel::Component* FindComponentByClassOrScript(const Moxel::GameObject& gameObject, int classID,
                                               const MonoScript* script);
// Each appends, game object first, then its children in transform order.
void CollectComponentsInHierarchy(const Moxel::GameObject& gameObject, bool includeInactive, int classID,
                                  ComponentArray& output);
void CollectDerivedComponentsInHierarchy(const Moxel::GameObject& gameObject, int classID, ComponentArray& output);
void CollectExactComponentsInHierarchy(const Moxel::GameObject& gameObject, int classID, ComponentArray& output);

// Untagged game objects (tag 0) are never found.
Moxel::GameObject* FindGameObjectWithTag(int tag);
// Every active game object with the tag, in the tagged list's order; none for tag 0.
void CollectGameObjectsWithTag(int tag, DynamicArray<Moxel::GameObject*>& output);
// The first enabled Camera on a game object tagged "MainCamera" (5).
Behaviour* FindMainCamera();

// Root name first, "/" between levels; empty for objects that are neither a
// game object nor a component.
TempString GetHierarchyPath(const Object& object);
// Scene hierarchy path "<path>", or empty for an empty path.
TempString FormatHierarchyPathForMessage(const Object& object);
inline TempString DescribeHierarchyPath(const Object& object) { return FormatHierarchyPathForMessage(object); }
// "name (MoxelEngine.Class)", or "null".
TempString DescribeObject(const Object* object);

MonoBehaviour* DynamicCastMonoBehaviour(Object* object);
