// GamePads: SDL's game controllers as engine joysticks. Once per frame each
// controller's sticks, d-pad and buttons are written into the input
// manager's joystick axes and keys: controller i is joystick i + 1. A
// controller with two sticks gives the extended profile (sticks, triggers),
// any other the standard one (d-pad, shoulders, A, B, X, Y). The start
// button is the pause button: a press toggles the controller's pause flag,
// which the next frame reads as button 0 down. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

struct _SDL_GameController;

class GamePads
{
public:
    // Pause flags are kept for this many controllers only.
    static constexpr int32_t kPausableControllers = 4;

    GamePads() = default;
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // Starts SDL's game-controller subsystem, once; false when there is none.
    bool LoadSupport();
    bool IsSupported() const { return m_Supported; }
    // Nothing without support.
    void Update();

    // The pause button's handler: the controller with this SDL instance
    // toggles its flag.
    void TogglePause(int32_t instanceID);

private:
    void RefreshControllers();
    int32_t IndexOf(int32_t instanceID) const;
    void WriteController(int32_t index);

    bool m_LoadTried = false;
    bool m_Supported = false;
    std::vector<_SDL_GameController*> m_Controllers;
    bool m_Paused[kPausableControllers] = {};
};

GamePads& GetGamePads();
// The shell's entries.
void LoadGameControllerSupport();
void UpdateGamePads();
