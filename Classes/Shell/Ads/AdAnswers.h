// When the ad views hear how their loads went: at the player loop's
// application-event step, one round per frame, so an ad that reloads after a
// failed load is answered a frame later instead of spinning the main thread.
// The answer is dropped when its view went away meanwhile.
#pragma once

#include <functional>
#include <memory>

void QueueAdAnswer(std::weak_ptr<bool> alive, std::function<void()> answer);

// The player paused or resumed because an ad covers or uncovers the game
// (told to the shell's call recorder as "EngineSetPaused(true|false)").
void SetPausedForAd(bool paused);
