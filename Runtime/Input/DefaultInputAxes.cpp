// The default axis set of a new or reset input manager.
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"

namespace
{
// Appends the default virtual axes to an axis list, turning key names into codes on the way. The
// key-name table must therefore be built first, or the lookups give code 0. Several axes share a
// name on purpose, such as the key and joystick forms of "Horizontal", and the manager's lookups
// consider them all. Nothing here empties the list, so a caller wanting a fresh set clears it
// beforehand.
InputAxis& AddAxis(InputManager::AxisList& axes, const char* name)
{
    axes.emplace_back(name);
    return axes.back();
}

void AddKeyAxis(InputManager::AxisList& axes, const char* name, const char* positive, const char* negative,
                const char* altPositive, const char* altNegative)
{
    AddAxis(axes, name).MakeKeyAxis(StringToKey(positive), StringToKey(negative), StringToKey(altPositive),
                                    StringToKey(altNegative));
}

void AddButtonAxis(InputManager::AxisList& axes, const char* name, const char* positive, const char* altPositive)
{
    AddAxis(axes, name).MakeButtonAxis(StringToKey(positive), StringToKey(altPositive));
}

// Axis numbers of the mouse and joystick axes.
enum : int32_t
{
    kMouseX = 0,
    kMouseY = 1,
    kWheel = 2,
    kJoystickX = 0,
    kJoystickY = 1,
};
}  // namespace

void InputManager::CreateDefaultAxes()
{
    AddKeyAxis(m_Axes, "Horizontal", "right", "left", "d", "a");
    AddKeyAxis(m_Axes, "Vertical", "up", "down", "w", "s");
    AddButtonAxis(m_Axes, "Fire1", "left ctrl", "mouse 0");
    AddButtonAxis(m_Axes, "Fire2", "left alt", "mouse 1");
    AddButtonAxis(m_Axes, "Fire3", "left shift", "mouse 2");
    AddButtonAxis(m_Axes, "Jump", "space", "");
    AddAxis(m_Axes, "Mouse X").MakeMouseAxis(kMouseX);
    AddAxis(m_Axes, "Mouse Y").MakeMouseAxis(kMouseY);
    AddAxis(m_Axes, "Mouse ScrollWheel").MakeMouseAxis(kWheel);
    AddAxis(m_Axes, "Horizontal").MakeJoystickAxis(kJoystickX);
    // The reference points into the vector, so it must not be used after the next axis is
    // appended.
    InputAxis& vertical = AddAxis(m_Axes, "Vertical");
    vertical.MakeJoystickAxis(kJoystickY);
    // Set after MakeJoystickAxis, which resets the inversion to false.
    vertical.invert = true;
    AddButtonAxis(m_Axes, "Fire1", "joystick button 0", "");
    AddButtonAxis(m_Axes, "Fire2", "joystick button 1", "");
    AddButtonAxis(m_Axes, "Fire3", "joystick button 2", "");
    AddButtonAxis(m_Axes, "Jump", "joystick button 3", "");
    AddSubmitAndCancelAxes(m_Axes);
}

void AddSubmitAndCancelAxes(InputManager::AxisList& axes)
{
    // A button axis holds only two positive buttons, so two axes of the same name are needed for
    // the four submit keys.
    AddButtonAxis(axes, "Submit", "return", "joystick button 0");
    AddButtonAxis(axes, "Submit", "enter", "space");
    AddButtonAxis(axes, "Cancel", "escape", "joystick button 1");
}
