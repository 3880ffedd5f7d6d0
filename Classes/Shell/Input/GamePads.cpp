/*
 * Copies the state of the connected SDL controllers into the engine's joystick keys and axes.
 * LoadSupport must succeed first; until then Update does nothing. Each Update rebuilds the
 * controller list, lets SDL read the devices, then writes every controller by its place in that
 * list. Start presses take another path: an SDL event watch sets a flag in GamePads, which the
 * next write consumes.
 */
#include "Classes/Shell/Input/GamePads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"

namespace
{
// SDL axes run from -32768 to 32767, so the lowest reading divides to slightly below -1; AxisValue
// clamps it.
constexpr float kAxisRange = 32767.0f;
// An analog trigger reads as pressed from half way.
constexpr float kTriggerPressed = 0.5f;
constexpr int32_t kPauseButton = 0;

// `pressed` drives the key and `value` the axis of the same number, so a trigger can have its own
// threshold for each.
struct ButtonState
{
    bool pressed;
    float value;
};

// The buttons both profiles have, by engine button number.
struct ButtonMapping
{
    int32_t number;
    SDL_GameControllerButton button;
};
constexpr ButtonMapping kStandardButtons[] = {
    {4, SDL_CONTROLLER_BUTTON_DPAD_UP},       {5, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {6, SDL_CONTROLLER_BUTTON_DPAD_DOWN},     {7, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {8, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},  {9, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {12, SDL_CONTROLLER_BUTTON_Y},            {13, SDL_CONTROLLER_BUTTON_B},
    {14, SDL_CONTROLLER_BUTTON_A},            {15, SDL_CONTROLLER_BUTTON_X},
};
// The triggers, extended profile only.
struct TriggerMapping
{
    int32_t number;
    SDL_GameControllerAxis axis;
};
constexpr TriggerMapping kTriggers[] = {{10, SDL_CONTROLLER_AXIS_TRIGGERLEFT}, {11, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}};

float AxisValue(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / kAxisRange, -1.0f, 1.0f);
}

bool IsPressed(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}

// All four stick axes are required; a controller with a single stick counts as standard.
bool HasTwoSticks(SDL_GameController* controller)
{
    const SDL_GameControllerAxis axes[] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                                           SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY};
    return std::all_of(std::begin(axes), std::end(axes),
                       [controller](SDL_GameControllerAxis axis) { return SDL_GameControllerHasAxis(controller, axis); });
}

// Each button has two key names, one for this joystick ("joystick 2 button 14") and one without a
// joystick number ("joystick button 14"). A name that yields code 0 is skipped.
void SetButtonKeys(int32_t joystick, int32_t number, bool pressed)
{
    char name[48];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, number);
    if (const int code = EngineKeyCodeFromName(name); code != 0)
        EngineSetJoystickButton(code, pressed);
    std::snprintf(name, sizeof(name), "joystick button %d", number);
    if (const int code = EngineKeyCodeFromName(name); code != 0)
        EngineSetJoystickButton(code, pressed);
}

void WriteButton(int32_t joystick, int32_t number, ButtonState state)
{
    SetButtonKeys(joystick, number, state.pressed);
    // The axis takes only 0 or 1. A trigger at 0.3 leaves its key up, being under kTriggerPressed,
    // yet sets its axis to 1.
    EngineSetJoystickAxis(joystick, number, state.value != 0.0f ? 1.0f : 0.0f);
}

// SDL calls a watch as an event is added to its queue, so the press is seen whoever polls the
// events. The return value of a watch is ignored.
int SDLCALL WatchPauseButton(void* userData, SDL_Event* event)
{
    if (event->type == SDL_CONTROLLERBUTTONDOWN && event->cbutton.button == SDL_CONTROLLER_BUTTON_START)
        static_cast<GamePads*>(userData)->TogglePause(event->cbutton.which);
    return 0;
}
}  // namespace

GamePads::~GamePads()
{
    // After SDL_Quit the controllers are gone already.
    if (!m_Supported || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    // The watch holds `this`, so it goes before the object does. SDL finds it by the same function
    // and pointer pair that LoadSupport registered.
    SDL_DelEventWatch(&WatchPauseButton, this);
    for (SDL_GameController* controller : m_Controllers)
        SDL_GameControllerClose(controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::LoadSupport()
{
    // The first attempt is final: later calls return its result and do not initialize the
    // subsystem or add the watch again.
    if (m_LoadTried)
        return m_Supported;
    m_LoadTried = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        LogWarning((std::string("No game controllers: ") + SDL_GetError()).c_str());
        return false;
    }
    m_Supported = true;
    SDL_AddEventWatch(&WatchPauseButton, this);
    return true;
}

// Matches by instance ID, which stays with a controller while it is connected, whereas device
// indices shift. Gives -1 for a controller that is not open here.
int32_t GamePads::IndexOf(int32_t instanceID) const
{
    for (size_t i = 0; i < m_Controllers.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_Controllers[i])) == instanceID)
            return static_cast<int32_t>(i);
    return -1;
}

void GamePads::TogglePause(int32_t instanceID)
{
    const int32_t index = IndexOf(instanceID);
    // Unknown controllers (-1) and those past the flag array are ignored.
    if (index >= 0 && index < kPausableControllers)
        m_Paused[index] = !m_Paused[index];
}

// The list in SDL's device order: new controllers opened, gone ones closed.
void GamePads::RefreshControllers()
{
    std::vector<SDL_GameController*> current;
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
    {
        if (!SDL_IsGameController(device))
            continue;
        const int32_t index = IndexOf(SDL_JoystickGetDeviceInstanceID(device));
        // An open controller keeps its handle. Opening it again every frame would raise SDL's
        // reference count, and the single close below would no longer release it.
        SDL_GameController* controller = index >= 0 ? m_Controllers[index] : SDL_GameControllerOpen(device);
        if (controller != nullptr)
            current.push_back(controller);
    }
    // Compares the old list with the new one, so it has to run before the swap.
    for (SDL_GameController* controller : m_Controllers)
        if (std::find(current.begin(), current.end(), controller) == current.end())
            SDL_GameControllerClose(controller);
    // Places follow the device order: when the first of two controllers is unplugged, the second
    // moves from joystick 2 to joystick 1.
    m_Controllers.swap(current);
}

void GamePads::Update()
{
    if (!m_Supported)
        return;
    // Comes before the device read so that a start press on a newly connected controller already
    // finds its index.
    RefreshControllers();
    // Reads the devices; pause presses reach the watch from here.
    SDL_GameControllerUpdate();
    for (size_t i = 0; i < m_Controllers.size(); ++i)
        WriteController(static_cast<int32_t>(i));
}

void GamePads::WriteController(int32_t index)
{
    // Joysticks beyond the input manager's rows are left out.
    const int32_t joystick = index + 1;
    // Joystick numbers start at 1 here, so the first bound includes its limit and the row bound
    // excludes it.
    if (joystick > kJoystickCount || joystick >= InputManager::kJoystickRowCount)
        return;
    SDL_GameController* controller = m_Controllers[index];
    const bool extended = HasTwoSticks(controller);
    if (extended)
    {
        EngineSetJoystickAxis(joystick, 0, AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTX));
        EngineSetJoystickAxis(joystick, 1, AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTY));
        EngineSetJoystickAxis(joystick, 2, AxisValue(controller, SDL_CONTROLLER_AXIS_RIGHTX));
        EngineSetJoystickAxis(joystick, 3, AxisValue(controller, SDL_CONTROLLER_AXIS_RIGHTY));
        for (const TriggerMapping& trigger : kTriggers)
        {
            // Negative readings count as a trigger at rest.
            const float value = std::max(0.0f, AxisValue(controller, trigger.axis));
            WriteButton(joystick, trigger.number, ButtonState{value >= kTriggerPressed, value});
        }
    }
    else
    {
        // The d-pad as a stick; SDL's y grows downwards, which is already minus the pad's y.
        const float x = static_cast<float>(IsPressed(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                        static_cast<float>(IsPressed(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        // Up alone gives 0 - 1 = -1; up and down together cancel to 0.
        const float y = static_cast<float>(IsPressed(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) -
                        static_cast<float>(IsPressed(controller, SDL_CONTROLLER_BUTTON_DPAD_UP));
        EngineSetJoystickAxis(joystick, 0, x);
        EngineSetJoystickAxis(joystick, 1, y);
    }
    // Written for both profiles. Button numbers start at 4, so the axes WriteButton sets never
    // overlap stick axes 0 to 3.
    for (const ButtonMapping& mapping : kStandardButtons)
    {
        const bool pressed = IsPressed(controller, mapping.button);
        WriteButton(joystick, mapping.number, ButtonState{pressed, pressed ? 1.0f : 0.0f});
    }
    // A pause press reads as button 0 down for one frame.
    bool paused = false;
    if (index < kPausableControllers)
    {
        paused = m_Paused[index];
        m_Paused[index] = false;
    }
    // Sets the keys only. WriteButton would also write axis 0, which holds the stick's x.
    SetButtonKeys(joystick, kPauseButton, paused);
}

GamePads& GetGamePads()
{
    // Destroyed at process exit, possibly after SDL has quit; the destructor checks for that.
    static GamePads s_GamePads;
    return s_GamePads;
}

void LoadGameControllerSupport()
{
    RecordShellCall("LoadGameControllerSupport");
    GetGamePads().LoadSupport();
}

void UpdateGamePads() { GetGamePads().Update(); }
