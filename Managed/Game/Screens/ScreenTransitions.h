// How the title, the menu and the story hand over to what follows: the
// stage curtains' x when open and closed and the time they settle after a
// move, and the pause kept before the next scene loads.
#pragma once

namespace bookstore
{
inline constexpr float kCurtainOpenX = 5.0f;
inline constexpr float kCurtainClosedX = 1.3f;
inline constexpr float kCurtainSettleSeconds = 0.5f;
inline constexpr float kLoadingSeconds = 0.5f;
}  // namespace bookstore
