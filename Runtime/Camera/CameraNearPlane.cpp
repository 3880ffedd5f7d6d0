/*
 * Unprojects both ends of one horizontal edge of the camera's rectangle at near depth and measures
 * the world distance between them.
 */
#include "Runtime/Camera/CameraNearPlane.h"

#include "Runtime/Camera/Camera.h"

float GetNearPlaneWidth(const Camera& camera)
{
    const Rectf rect = camera.GetCameraRect(false);
    const Vector3f left = camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, camera.GetNear()));
    const Vector3f right = camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, camera.GetNear()));
    return Magnitude(right - left);
}
