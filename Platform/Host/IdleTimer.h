// The idle timer: whether the system may blank the screen or sleep while
// the game runs without input. A window backend installs its switch (the
// desktop's screen saver); without one the setting is only kept, as a
// headless run has no screen to blank.
#pragma once

struct IdleTimerSwitch
{
    bool (*isEnabled)();
    void (*setEnabled)(bool enabled);
};

// Null goes back to the kept flag. The switch must outlive its use.
void SetIdleTimerSwitch(const IdleTimerSwitch* idleSwitch);

bool GetIdleTimerEnabled();
// The timer is disabled exactly when enabled is false.
void SetIdleTimerEnabled(bool enabled);
