/*
 * Runs each event through the listed behaviours in two rounds: a Layout call that collects depths
 * into m_SortedScripts, then the real event in the order those depths give. The scripts work on
 * the master event's record, so the incoming event is copied into it before the calls, and again
 * after the layout round has overwritten it. Input goes through SendQueuedEvents, which also
 * remembers the last event for Repaint to borrow its mouse. The pass callbacks must be installed
 * first, otherwise events are dropped unchanged.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
GUIManager* g_GUIManager = nullptr;
int32_t g_GUIDefaultFontID = 0;
GUIPassCallbacks g_PassCallbacks;

constexpr int kLayoutNone = 0;
constexpr int kLayoutAutomatic = 1;
constexpr int kSkinModeGame = 0;
constexpr uint16_t kTabCharacter = 9;
// What some keyboards send for Shift-Tab.
constexpr uint16_t kBackTabCharacter = 25;
constexpr int32_t kShiftModifier = 1;
}  // namespace

void SetGUIPassCallbacks(const GUIPassCallbacks& callbacks) { g_PassCallbacks = callbacks; }

bool GUIManager::Call(MonoBehaviour& behaviour, int layoutType)
{
    // The list check comes first, so an unlisted behaviour counts as not having used the event.
    return IsListed(&behaviour) && g_PassCallbacks.pass(behaviour, layoutType, kSkinModeGame);
}

void GUIManager::MoveKeyboardFocus(bool forward)
{
    if (g_PassCallbacks.objectState == nullptr)
        return;
    // The lists are gathered in the depth order of the current event, so the focus moves from the
    // front behaviour's controls to those behind it. Behaviours without GUI state yet are skipped.
    std::vector<const GUIIDList*> lists;
    lists.reserve(m_SortedScripts.size());
    for (const SortedScript& script : m_SortedScripts)
    {
        if (!IsListed(script.behaviour))
            continue;
        if (const ObjectGUIState* state = g_PassCallbacks.objectState(*script.behaviour))
            lists.push_back(&state->idList);
    }
    GetGUIState().keyboardControl = GetNextKeyboardControlID(lists.data(), lists.size(), forward);
}

// Compares addresses only and does not read the behaviour.
bool GUIManager::IsListed(const MonoBehaviour* behaviour)
{
    // An earlier call may have destroyed or disabled it: it left the list.
    for (ListNode<MonoBehaviour>* node = m_GUIBehaviours.begin(); node != m_GUIBehaviours.end(); node = node->GetNext())
        if (node->GetOwner() == behaviour)
            return true;
    return false;
}

void GUIManager::DoGUIEvent(GUIEventData& event, bool frontToBack)
{
    if (g_PassCallbacks.pass == nullptr || g_PassCallbacks.makeMasterEventCurrent == nullptr)
        return;
    g_PassCallbacks.makeMasterEventCurrent();
    GUIState& state = GetGUIState();
    // A reference to the master record, so a type changed by a script call shows up here.
    GUIEventData& current = *state.currentEvent;
    current = event;
    if (m_GUIBehaviours.empty())
    {
        m_MouseUsed = false;
        return;
    }
    const int32_t incomingType = event.type;
    int tabDirection = 0;
    // Read from the incoming event before any call can change the record: character 9 with
    // modifiers 1 gives -1, with modifiers 0 it gives 1.
    if (incomingType == kGUIEventKeyDown && (event.character == kTabCharacter || event.character == kBackTabCharacter))
        tabDirection = (event.modifiers & kShiftModifier) != 0 ? -1 : 1;

    // Behaviours that lay out are called in depth order below; the others
    // at once, in list order, until one uses the event.
    std::vector<MonoBehaviour*> targets;
    bool eaten = false;
    {
        // The calls can unlink nodes, so the list is copied before any of them runs.
        std::vector<MonoBehaviour*> listed;
        for (ListNode<MonoBehaviour>* node = m_GUIBehaviours.begin(); node != m_GUIBehaviours.end();
             node = node->GetNext())
            listed.push_back(node->GetOwner());
        targets.reserve(listed.size());
        bool unlaidEaten = false;
        // Once a behaviour without layout has used the event, the others without layout are
        // skipped, but the loop goes on to collect those that lay out.
        for (MonoBehaviour* behaviour : listed)
        {
            if (g_PassCallbacks.usesLayout == nullptr || g_PassCallbacks.usesLayout(*behaviour))
                targets.push_back(behaviour);
            else if (!unlaidEaten)
                unlaidEaten = eaten = Call(*behaviour, kLayoutNone);
        }
    }

    m_SortedScripts.clear();
    if (!targets.empty())
    {
        GUIWindows::BeginLayoutDeclarations();
        for (MonoBehaviour* behaviour : targets)
        {
            // Set for each behaviour, as the call before may have changed the type.
            current.type = kGUIEventLayout;
            // Reset so that a depth left by the previous behaviour is not taken for this one's.
            state.finishedCallDepth = kGUIDepthAtStart;
            Call(*behaviour, kLayoutAutomatic);
            m_SortedScripts.push_back(SortedScript{state.finishedCallDepth, behaviour});
        }
        GUIWindows::DropUndeclaredWindows();
        // Equal depths keep their list order.
        std::stable_sort(m_SortedScripts.begin(), m_SortedScripts.end(),
                         [](const SortedScript& a, const SortedScript& b) { return a.depth < b.depth; });
    }

    // The layout round left its own type in the record; the real event has to be put back before
    // the second round.
    current = event;
    if (frontToBack)
    {
        for (size_t i = 0; i < m_SortedScripts.size() && !eaten; ++i)
            eaten = Call(*m_SortedScripts[i].behaviour, kLayoutAutomatic);
        // A click no control took drops the keyboard focus.
        if (incomingType == kGUIEventMouseDown && !eaten)
            state.keyboardControl = 0;
        // Only set here, never cleared, so a later unused click does not undo it; the next repaint
        // or an empty behaviour list resets it.
        if ((incomingType == kGUIEventMouseDown || incomingType == kGUIEventMouseUp) && eaten)
            m_MouseUsed = true;
        // Tab moves the focus only when no control used the key itself, such as a text field.
        if (tabDirection != 0 && !eaten && !m_SortedScripts.empty())
            MoveKeyboardFocus(tabDirection > 0);
    }
    else
    {
        m_MouseUsed = false;
        // With depths 0 and 5, 5 is drawn first and 0 last, on top. Counting from the size down to
        // 1 keeps the unsigned index from wrapping below zero.
        for (size_t i = m_SortedScripts.size(); i > 0; --i)
            Call(*m_SortedScripts[i - 1].behaviour, kLayoutAutomatic);
    }
    // The layout calls restored the type a call without layout used.
    event.type = eaten ? kGUIEventUsed : current.type;
}

void GUIManager::SendQueuedEvents()
{
    GUIEventManager& queue = GetGUIEventManager();
    // The calls may pop events from the live queue (Event.PopEvent): send
    // a copy of it and take out the used ones by their numbers.
    const GUIEventManager::Events queued = queue.GetQueuedEvents();
    if (queued.empty())
        return;
    // Taken before the mouse moves are skipped, so a repaint follows the mouse even when it only
    // moved.
    m_LastInputEvent = queued.back().event;
    std::vector<uint64_t> used;
    for (const QueuedGUIEvent& entry : queued)
    {
        if (entry.event.type == kGUIEventMouseMove)
            continue;
        // DoGUIEvent writes the resulting type back, so it gets a copy and the queued entry stays
        // as it was.
        GUIEventData event = entry.event;
        DoGUIEvent(event, true);
        if (event.type == kGUIEventUsed)
            used.push_back(entry.serial);
    }
    // A serial whose event a script popped meanwhile is simply not found.
    for (uint64_t serial : used)
        queue.EraseQueued(serial);
}

void GUIManager::Repaint()
{
    // Before any input this is a default record, with the mouse at (0, 0).
    GUIEventData repaint = m_LastInputEvent;
    repaint.type = kGUIEventRepaint;
    DoGUIEvent(repaint, false);
}

void CreateGUIManager()
{
    if (g_GUIManager == nullptr)
        g_GUIManager = LabelNewObject<GUIManager>(kMemManagerId);
}

void DestroyGUIManager()
{
    LabelDeleteObject(g_GUIManager, kMemManagerId);
    // Lets GetGUIManagerPtr report that there is no manager, and CreateGUIManager make a new one.
    g_GUIManager = nullptr;
}

GUIManager& GetGUIManager()
{
    MOXEL_ASSERT(g_GUIManager != nullptr);
    return *g_GUIManager;
}

GUIManager* GetGUIManagerPtr() { return g_GUIManager; }

void SetGUIDefaultFont(Object* font) { g_GUIDefaultFontID = font != nullptr ? font->GetInstanceID() : 0; }

Object* GetGUIDefaultFont() { return InstanceIDToObject(g_GUIDefaultFontID); }
