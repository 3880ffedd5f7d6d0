// The immediate-mode GUI manager and its event queue as the frame drives
// them. GUI controls arrive with their own subsystem; until then no control
// holds the mouse, queued events wait unread and a repaint draws nothing.
#pragma once

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Objects/LinkedList.h"

class MonoBehaviour;
class Object;

class GUIManager
{
public:
    // Hands the queued input events to the GUI.
    void ProcessInputEvents() {}
    // Sends a repaint through every behaviour's GUI pass.
    void Repaint() {}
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

void CreateGUIManager();
void DestroyGUIManager();
// Only between CreateGUIManager and DestroyGUIManager.
GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();

// Null falls back to the built-in font. Kept by instance ID, so a font
// destroyed meanwhile reads as null.
void SetGUIDefaultFont(Object* font);
Object* GetGUIDefaultFont();
