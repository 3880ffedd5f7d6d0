// Script classes for the lifecycle tests. Every message a script receives
// is noted with the behaviour's instance ID; a test hook may act on a note
// (throw, destroy, disable, spawn), as script code would inside the message.
// Stand-ins of the engine assembly's GUI utility, exit exception, render
// texture and state-machine base cover what the engine calls by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/RenderTexture.h"
#include "Managed/Engine/StateMachineBehaviour.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace lifecycle
{
struct Note
{
    int32_t instanceID;
    std::string message;
};

// Every note of the test, in order.
std::vector<Note>& Notes();
// Called after each note with the noting script's instance ID and the message.
std::function<void(int32_t, const std::string&)>& Hook();
void Noted(const MoxelEngine::Object& script, const char* message);

class Recorder : public MoxelEngine::MonoBehaviour
{
public:
    void Awake() { Noted(*this, "Awake"); }
    void OnEnable() { Noted(*this, "OnEnable"); }
    void Start() { Noted(*this, "Start"); }
    void Update() { Noted(*this, "Update"); }
    void LateUpdate() { Noted(*this, "LateUpdate"); }
    void FixedUpdate() { Noted(*this, "FixedUpdate"); }
    void OnDisable() { Noted(*this, "OnDisable"); }
    void OnDestroy() { Noted(*this, "OnDestroy"); }
};

class OtherRecorder : public Recorder
{
};

// Only a Start that is a coroutine.
class CoroutineStart : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Enumerator Start();
};

class Painter : public MoxelEngine::MonoBehaviour
{
public:
    void OnGUI() { Noted(*this, "OnGUI"); }
    void OnRenderObject() { Noted(*this, "OnRenderObject"); }
    void Start() { Noted(*this, "Start"); }
};

class AudioFilter : public MoxelEngine::MonoBehaviour
{
public:
    void OnAudioFilterRead(ostrac::Array<float>, int32_t) {}
};

class ImageEffect : public MoxelEngine::MonoBehaviour
{
public:
    void OnRenderImage(MoxelEngine::RenderTexture* source, MoxelEngine::RenderTexture* destination);
};

class StateScript : public MoxelEngine::StateMachineBehaviour
{
public:
    void Awake() { Noted(*this, "Awake"); }
    void OnEnable() { Noted(*this, "OnEnable"); }
};

class Settings : public MoxelEngine::ScriptableObject
{
public:
    void Awake() { Noted(*this, "Awake"); }
    void OnEnable() { Noted(*this, "OnEnable"); }
    void OnDisable() { Noted(*this, "OnDisable"); }
    void OnDestroy() { Noted(*this, "OnDestroy"); }
};

}  // namespace lifecycle
