/*
 * Turns taps, distances and stations into answers for the player controllers, and shortens their
 * service times in place. Nothing is kept here between calls: the times belong to the caller, and
 * the accessories are read from DataManager's shop profile. A missing camera, door or place yields
 * false, no action or null. ApplyOwnedAccessories multiplies whatever the times hold at that
 * moment, so a second run on the same times would halve them again.
 */
#include "Managed/Game/Player/PlayerServices.h"

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/AnimationState.h"
#include "Managed/Engine/Camera.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/DoorSensor.h"
#include "Managed/Game/Level/StandPointControl.h"
#include "Runtime/Core/Assert.h"

namespace bookstore
{
namespace
{
// Every layer but the ninth.
constexpr int32_t kPlayerTapLayerMask = ~(1 << 9);
// Within this distance of the entrance the character holds its doors open.
constexpr float kDoorReach = 5.0f;
constexpr float kAccessoryHalving = 0.5f;
constexpr float kScannerClipSpeedUp = 2.0f;
}  // namespace

bool CastPlayerTap(Vector2 screenPoint, RaycastHit& hit)
{
    const Ref<Camera> camera = Camera::main();
    if (!camera)
        return false;
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // The mask clears bit 9 alone, so a collider on layer 9 is neither hit nor in the way of what
    // lies behind it.
    return Physics::Raycast(ray, hit, Physics::kInfinity, kPlayerTapLayerMask);
}

void HoldDoorNear(const Ref<Transform>& door, const Ref<Transform>& character)
{
    if (door && character && Vector3::Distance(door->position(), character->position()) < kDoorReach)
        if (const Ref<DoorSensor> sensor = door->GetComponent<DoorSensor>())
            sensor->GetHit();
}

Ref<GameObject> StationPlayerPoint(const Ref<GameObject>& station)
{
    const Ref<StandPointControl> places = station->GetComponent<StandPointControl>();
    if (!places || !places->standPlayerPoint)
    {
        Debug::Log("{} has no place for the player to stand", station->name());
        return nullptr;
    }
    return places->standPlayerPoint;
}

void ApplyOwnedAccessories(const AccessoryTimes& times, const Ref<GameObject>& cashier)
{
    MOXEL_ASSERT(times.counter && times.crying && times.askInfo && times.haveToy);
    const Ref<ShopProfile> shop = DataManager::shopProfile;
    if (!shop)
        return;
    auto& accessories = *shop->storeAccessories;
    // Changes stack per entry: a till time of 4 seconds becomes 2 with one owned scanner, and 1 if
    // the list holds a second.
    for (int32_t i = 0; i < accessories.Count(); ++i)
    {
        const Ref<StoreAccessories> accessory = accessories[i];
        if (accessory == nullptr || accessory->HasItem != 1 || !accessory->id)
            continue;
        if (accessory->id->Equals("scanner"))
        {
            *times.counter *= kAccessoryHalving;
            // The till's time is already halved by now, so a missing cashier, Animation or Cashier
            // clip costs only the faster clip.
            const Ref<Animation> drawer = cashier ? cashier->GetComponent<Animation>() : nullptr;
            if (const Ref<AnimationState> clip = drawer ? drawer->GetState(String::Create("Cashier")) : nullptr)
                clip->set_speed(clip->speed() * kScannerClipSpeedUp);
        }
        else if (accessory->id->Equals("toy"))
        {
            *times.crying *= kAccessoryHalving;
            *times.haveToy = true;
        }
        else if (accessory->id->Equals("computer"))
            *times.askInfo *= kAccessoryHalving;
    }
}
}  // namespace bookstore
