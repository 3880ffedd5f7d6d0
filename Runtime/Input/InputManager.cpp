// The input manager's frame work, shell input and queries.
#include "Runtime/Input/InputManager.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/ThreadId.h"
#include "Runtime/Input/InputManagerTransfer.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Support/Fnv1a.h"

namespace
{

// Turns the raw state written by the shell into what scripts query. The setters record keys,
// joysticks and mouse movement, ProcessInput combines the joysticks and then advances the axes,
// and EndFrame drops the key events, deltas and typed text of that frame. Held keys, joystick
// positions and axis values last across frames. Axis names are matched by hash, then by length and
// bytes, so a hash collision cannot pick a wrong axis, and the lookups go on past a first match
// that gives no answer.
bool NameMatches(const InputAxis& axis, uint32_t hash, const char* name, size_t length)
{
    return axis.GetNameHash() == hash && axis.GetName().size() == length &&
           std::memcmp(axis.GetName().data(), name, length) == 0;
}

// The value of largest magnitude over the axes of that name; the earliest wins a tie.
template <class Reader>
float StrongestAxisValue(const InputManager::AxisList& axes, const char* name, Reader read)
{
    if (name == nullptr)
        return 0.0f;
    const uint32_t hash = StringHashFNV1a(name);
    const size_t length = std::strlen(name);
    float best = 0.0f;
    for (const InputAxis& axis : axes)
    {
        if (!NameMatches(axis, hash, name, length))
            continue;
        const float value = read(axis);
        // Magnitudes are compared but the signed value is kept: 0.5 and -0.8 give -0.8.
        if (std::fabs(value) > std::fabs(best))
            best = value;
    }
    return best;
}
}  // namespace

InputManager::InputManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_JoystickPos(kJoystickRowCount, JoystickRow(kJoystickAxisCount, 0.0f))
{
    // The default axes look up key codes by name, so InitializeClass must have run before the
    // first manager is constructed.
    CreateDefaultAxes();
}

void InputManager::InitializeClass()
{
    // The maps come first, because building the table does nothing while either map is null.
    CreateKeyNameMaps();
    BuildKeyNameTable();
}

void InputManager::CleanupClass() { DestroyKeyNameMaps(); }

void InputManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Clears the live key, axis, joystick and mouse movement state; the axes' settings and the
    // mouse position stay.
    ResetInputAxes();
}

void InputManager::Reset()
{
    GlobalGameManager::Reset();
    // CreateDefaultAxes only appends, so without this a reset would add a second set to the old
    // axes.
    m_Axes.clear();
    m_CompositionString.clear();
    CreateDefaultAxes();
}

void InputManager::ProcessInput(float dt)
{
    MOXEL_ASSERT_MAIN_THREAD();
    // Must precede the axis updates, since axes with joystick number 0 read the combined row.
    CombineJoysticks();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

void InputManager::CombineJoysticks()
{
    if (m_JoystickPos.empty())
        return;
    JoystickRow& combined = m_JoystickPos[0];
    // Without zeroing, an old peak would stay after the stick returns to the centre. Anything
    // written to row 0 directly is lost here too.
    for (float& value : combined)
        value = 0.0f;
    for (size_t row = 1; row < m_JoystickPos.size(); ++row)
    {
        const JoystickRow& joystick = m_JoystickPos[row];
        const size_t count = std::min(combined.size(), joystick.size());
        for (size_t j = 0; j < count; ++j)
        {
            // The strongest joystick wins and nothing is summed: 0.3 and -0.7 give -0.7.
            if (std::fabs(joystick[j]) > std::fabs(combined[j]))
                combined[j] = joystick[j];
        }
    }
}

void InputManager::EndFrame()
{
    m_ThisFrameKeyDown.Clear();
    m_ThisFrameKeyUp.Clear();
    for (float& delta : m_MouseDelta)
        delta = 0.0f;
    m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.value = axis.rawValue = 0.0f;
    // The sets are cleared directly, not through SetKeyState, so keys held at this moment produce
    // no key-up event.
    m_CurrentKeyState.Clear();
    m_ThisFrameKeyDown.Clear();
    m_ThisFrameKeyUp.Clear();
    for (JoystickRow& row : m_JoystickPos)
    {
        for (float& value : row)
            value = 0.0f;
    }
    for (float& delta : m_MouseDelta)
        delta = 0.0f;
}

void InputManager::SetKeyState(int32_t code, bool down)
{
    if (down)
    {
        // Only a change from up to down is an event, so repeated down reports for a held key do
        // not fire GetKeyDown again.
        if (!m_CurrentKeyState.Test(code))
            m_ThisFrameKeyDown.Set(code);
        m_CurrentKeyState.Set(code);
    }
    else
    {
        // A release leaves the down event of the same frame in place, so a quick tap reports both
        // down and up.
        if (m_CurrentKeyState.Test(code))
            m_ThisFrameKeyUp.Set(code);
        m_CurrentKeyState.Reset(code);
    }
}

void InputManager::SetJoystickPosition(int32_t row, int32_t axisIndex, float position)
{
    // Positions outside the table are ignored, and the matching read answers 0.
    if (row < 0 || static_cast<size_t>(row) >= m_JoystickPos.size())
        return;
    JoystickRow& values = m_JoystickPos[row];
    if (axisIndex < 0 || static_cast<size_t>(axisIndex) >= values.size())
        return;
    values[axisIndex] = position;
}

float InputManager::GetJoystickPosition(int32_t row, int32_t axisIndex) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_JoystickPos.size())
        return 0.0f;
    const JoystickRow& values = m_JoystickPos[row];
    if (axisIndex < 0 || static_cast<size_t>(axisIndex) >= values.size())
        return 0.0f;
    return values[axisIndex];
}

// The second test makes a key pressed and released within one frame count as held until that frame
// ends.
bool InputManager::GetKey(int32_t code) const { return m_CurrentKeyState.Test(code) || m_ThisFrameKeyDown.Test(code); }

bool InputManager::GetKeyDown(int32_t code) const { return m_ThisFrameKeyDown.Test(code); }

bool InputManager::GetKeyUp(int32_t code) const { return m_ThisFrameKeyUp.Test(code); }

float InputManager::GetAxis(const char* name) const
{
    return StrongestAxisValue(m_Axes, name, [](const InputAxis& axis) { return axis.value; });
}

float InputManager::GetAxisRaw(const char* name) const
{
    return StrongestAxisValue(m_Axes, name, [](const InputAxis& axis) { return axis.GetValueRaw(); });
}

bool InputManager::GetButtonDown(const char* name) const
{
    if (name == nullptr)
        return false;
    const uint32_t hash = StringHashFNV1a(name);
    const size_t length = std::strlen(name);
    for (const InputAxis& axis : m_Axes)
    {
        // Button codes left on a mouse or joystick axis are not consulted. On a key axis the
        // negative buttons count as well as the positive ones.
        if (axis.type != kKeyOrMouseButton || !NameMatches(axis, hash, name, length))
            continue;
        if (GetKeyDown(axis.positiveButton) || GetKeyDown(axis.negativeButton) ||
            GetKeyDown(axis.altPositiveButton) || GetKeyDown(axis.altNegativeButton))
            return true;
    }
    return false;
}

void RegisterInputManagerClass()
{
    RegisterClassCallbacksOf<InputManager>(&InputManager::InitializeClass, nullptr, &InputManager::CleanupClass);
}

InputManager& GetInputManager() { return *GetInputManagerPtr(); }

InputManager* GetInputManagerPtr()
{
    // The cast is unchecked and relies on this slot holding nothing but the input manager.
    return static_cast<InputManager*>(GetManagerFromContext(kInputManagerSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(InputManager)
