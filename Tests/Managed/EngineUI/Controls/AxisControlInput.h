// Input records for the tests of the controls along an axis (slider,
// scrollbar): screen points along a track, pointer records at a point and
// move records, for canvases drawn without a camera.
#pragma once

#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/EngineUI/EventSystems/BaseEventData.h"

namespace axiscontrolinput
{
// The screen point at that fraction along the track, on its middle line.
inline MoxelEngine::Vector2 ScreenPointAlong(const MoxelEngine::RectTransform& track, float fraction)
{
    ostrac::Array<MoxelEngine::Vector3> corners = ostrac::Array<MoxelEngine::Vector3>::Create(4);
    track.GetWorldCorners(corners);
    return MoxelEngine::Vector2(corners[0].x + (corners[2].x - corners[0].x) * fraction,
                                (corners[0].y + corners[2].y) * 0.5f);
}

inline ostrac::Ref<MoxelEngine::EventSystems::PointerEventData> PointerAt(
    MoxelEngine::Vector2 position, MoxelEngine::EventSystems::PointerEventData::InputButton button =
                                       MoxelEngine::EventSystems::PointerEventData::InputButton::Left)
{
    auto pointer = ostrac::New<MoxelEngine::EventSystems::PointerEventData>();
    pointer->position = position;
    pointer->button = button;
    return pointer;
}

inline ostrac::Ref<MoxelEngine::EventSystems::AxisEventData> MoveTowards(
    MoxelEngine::EventSystems::MoveDirection direction)
{
    auto move = ostrac::New<MoxelEngine::EventSystems::AxisEventData>();
    move->moveDir = direction;
    return move;
}
}  // namespace axiscontrolinput
