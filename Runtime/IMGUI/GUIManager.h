// The immediate-mode GUI manager and its event queue as the frame drives
// them. GUI controls arrive with their own subsystem; until then no control
// holds the mouse, no event is queued and a repaint draws nothing.
#pragma once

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

private:
    bool m_MouseUsed = false;
};

class GUIEventManager
{
public:
    void Clear() {}
};

void CreateGUIManager();
void DestroyGUIManager();
// Only between CreateGUIManager and DestroyGUIManager.
GUIManager& GetGUIManager();
GUIManager* GetGUIManagerPtr();
GUIEventManager& GetGUIEventManager();

// Null falls back to the built-in font. Kept by instance ID, so a font
// destroyed meanwhile reads as null.
void SetGUIDefaultFont(Object* font);
Object* GetGUIDefaultFont();
