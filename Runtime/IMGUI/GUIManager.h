// The immediate-mode GUI manager and its event queue as the frame drives
// them: each queued input event, and a repaint once a frame, runs through
// the OnGUI calls of the behaviours in its list. Behaviours that lay out
// get a Layout call first, which also gives their GUI.depth; input goes to
// them front to back (lowest depth first) until one uses it, a repaint
// back to front. Tab moves the keyboard focus over their controls. The
// script side (the call of one behaviour, the master event) is installed
// by the scripting layer.
#pragma once

#include <vector>

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/LinkedList.h"

class MonoBehaviour;
class Object;
class ObjectGUIState;

// One behaviour's OnGUI pass (layout type 1 lays out automatically, 0 not);
// whether it used the event.
using GUIBehaviourPass = bool (*)(MonoBehaviour& behaviour, int layoutType, int skinMode);
// Makes the scripts' master event current, so its record receives the event.
using GUIMasterEventHook = void (*)();
// Reads a behaviour's useGUILayout.
using GUIUsesLayout = bool (*)(const MonoBehaviour& behaviour);
// The behaviour's GUI state (its control IDs); null before its first call.
using GUIObjectStateOf = ObjectGUIState* (*)(const MonoBehaviour& behaviour);

struct GUIPassCallbacks
{
    GUIBehaviourPass pass = nullptr;
    GUIMasterEventHook makeMasterEventCurrent = nullptr;
    GUIUsesLayout usesLayout = nullptr;
    GUIObjectStateOf objectState = nullptr;
};

class GUIManager
{
public:
    // Runs the queued input events through the calls, oldest first (mouse
    // moves aside); the events a control used leave the queue, the others
    // stay for the scripts' Event.PopEvent.
    void SendQueuedEvents();
    // Sends a repaint, at the last input event's mouse, through the calls.
    void Repaint();
    // One event through the calls, front to back for input, back to front
    // for a repaint; the event comes back with the type the GUI left in it
    // (Used when a control took it).
    void DoGUIEvent(GUIEventData& event, bool frontToBack);
    // Whether the GUI took the mouse in this frame's input events: the
    // scene's own mouse handling leaves such a mouse alone.
    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetMouseUsed(bool used) { m_MouseUsed = used; }

    // The behaviours with OnGUI, in the order they joined; a behaviour
    // leaves by unlinking its node.
    void AddGUIBehaviour(ListNode<MonoBehaviour>& node) { m_GUIBehaviours.push_back(node); }
    List<MonoBehaviour>& GetGUIBehaviours() { return m_GUIBehaviours; }

private:
    // A behaviour of the current event with the depth its Layout call
    // left; kept in depth order.
    struct SortedScript
    {
        int32_t depth = 0;
        MonoBehaviour* behaviour = nullptr;
    };

    // A behaviour that left the list meanwhile (destroyed, disabled) is
    // not called.
    bool Call(MonoBehaviour& behaviour, int layoutType);
    bool IsListed(const MonoBehaviour* behaviour);
    void MoveKeyboardFocus(bool forward);

    bool m_MouseUsed = false;
    List<MonoBehaviour> m_GUIBehaviours;
    std::vector<SortedScript, stl_allocator<SortedScript, kMemManagerId>> m_SortedScripts;
    GUIEventData m_LastInputEvent;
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
