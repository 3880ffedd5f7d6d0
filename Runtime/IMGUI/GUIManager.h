// The immediate-mode GUI manager and its event queue as the frame drives
// them: each queued input event, and a repaint once a frame, runs through
// the OnGUI pass of every behaviour in its list. Behaviours that lay out
// automatically first get a Layout event. The script side (the pass of one
// behaviour, the master event) is installed by the scripting layer.
#pragma once

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Objects/LinkedList.h"

class MonoBehaviour;
class Object;

// One behaviour's OnGUI pass (layout type 1 lays out automatically, 0 not);
// whether it used the event.
using GUIBehaviourPass = bool (*)(MonoBehaviour& behaviour, int layoutType, int skinMode);
// Makes the scripts' master event current, so its record receives the event.
using GUIMasterEventHook = void (*)();
// Reads a behaviour's useGUILayout.
using GUIUsesLayout = bool (*)(const MonoBehaviour& behaviour);

struct GUIPassCallbacks
{
    GUIBehaviourPass pass = nullptr;
    GUIMasterEventHook makeMasterEventCurrent = nullptr;
    GUIUsesLayout usesLayout = nullptr;
};

class GUIManager
{
public:
    // Runs every queued input event through the passes; a used mouse event
    // marks the mouse as taken by the GUI.
    void ProcessInputEvents();
    // Sends a repaint through every behaviour's GUI pass.
    void Repaint();
    // One event through the passes of every behaviour in the list, until one
    // uses it; whether it was used.
    bool DoGUIEvent(const GUIEventData& event);
    // Set while a GUI control holds the mouse.
    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetMouseUsed(bool used) { m_MouseUsed = used; }

    // The behaviours with OnGUI, in the order they joined; a behaviour
    // leaves by unlinking its node.
    void AddGUIBehaviour(ListNode<MonoBehaviour>& node) { m_GUIBehaviours.push_back(node); }
    List<MonoBehaviour>& GetGUIBehaviours() { return m_GUIBehaviours; }

private:
    bool m_MouseUsed = false;
    List<MonoBehaviour> m_GUIBehaviours;
};

void SetGUIPassCallbacks(const GUIPassCallbacks& callbacks);

void CreateGUIManager();
void DestroyGUIManager();
// Only between CreateGUIManager and DestroyGUIManager.
GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();

// Null falls back to the built-in font. Kept by instance ID, so a font
// destroyed meanwhile reads as null.
void SetGUIDefaultFont(Object* font);
Object* GetGUIDefaultFont();
