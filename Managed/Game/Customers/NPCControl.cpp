/*
 * Sets a customer up and drives it frame by frame, and holds the small operations the steps of its
 * visit are built from. Start finds the scene's objects, loads the tuning for the customer's name
 * and brings book, heart, neck and pointer to their opening state. Update then starts one pass of
 * the visit matching npcType every frame, refreshes the mood text and counts service time. The
 * passes share their progress through the object's fields, so a helper here may be reached many
 * times in one visit. Scene objects and the figure may be absent, and most helpers then do nothing
 * or return null or 0.
 */
#include "Managed/Game/Customers/NPCControl.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "Managed/Engine/Time.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Customers/CustomerRecord.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/DoorSensor.h"
#include "Managed/Game/Extensions.h"
#include "Managed/Game/Level/LevelText.h"
#include "Managed/Game/SoundManager.h"

namespace bookstore
{
namespace
{
// The same name that CustomerRecordKey maps to "Boy"; the two must stay equal.
constexpr const char* kTutorialCustomer = "tutorial1";
// The highest of the levels 0 to 5, so a customer starts with the top heart.
constexpr int32_t kStartHeartLevel = 5;
constexpr float kShowBookDelaySeconds = 0.5f;
// Each mood tick of service, plus a quarter per happiness item, twice over.
constexpr double kServiceTicksAllowed = 2.0;
constexpr double kServiceTickPerItem = 0.25;

// Returns null without logging, so a caller that needs the object has to report it.
Ref<Transform> TransformOf(const char* objectName)
{
    const Ref<GameObject> object = GameObject::Find(String::Create(objectName));
    return object ? object->transform() : nullptr;
}

// Logs a missing object only. An object that lacks the component gives GetComponent's result
// without a message, so callers still check for null.
template <class Component>
Ref<Component> ComponentOf(const char* objectName)
{
    const Ref<GameObject> object = GameObject::Find(String::Create(objectName));
    if (!object)
    {
        Debug::LogError((std::string("NPCControl: the scene has no object '") + objectName + "'").c_str());
        return nullptr;
    }
    return object->GetComponent<Component>();
}
}  // namespace

void NPCControl::Start()
{
    source = GetComponent<AudioSource>();
    gameObject()->set_name(npcName);
    gameManager = ComponentOf<GameManager>("GameManager");
    characterMoving = GetComponent<CharacterBehaviour>();
    guiGameControl = ComponentOf<GuiGameControl>("UI_Game_Root");
    // Has to come before the test of npcType below, because the record may change the kind.
    LoadNpcConfig();
    if (npcType == NPCType::Delivery)
    {
        deliveryPoint = TransformOf("DeliveryPoint");
        deliverLeavePoint = TransformOf("LeaveDeliveryPoint");
        if (!deliveryPoint || !deliverLeavePoint)
            Debug::LogError(("NPCControl: delivery man " + ostrac::Utf8(npcName) +
                             " finds no 'DeliveryPoint' or 'LeaveDeliveryPoint'; he stands")
                                .c_str());
    }
    else
    {
        // Hides the phone as well. A delivery man skips this step.
        HideBook();
    }
    SetNeck();
    SetFlagHeart(kStartHeartLevel);
    if (pointer)
        pointer->SetActive(false);
    HideHeart();
}

void NPCControl::ShowHeart()
{
    if (heart)
        heart->ShowHeart();
}

void NPCControl::HideHeart()
{
    if (heart)
        heart->HideHeart();
}

void NPCControl::LoadNpcConfig()
{
    // A customer without a name looks up an empty key rather than converting null.
    const std::string key = CustomerRecordKey(npcName ? ostrac::Utf8(npcName) : std::string());
    const NpcPerson* record = DataManager::npcConfig ? FindCustomerRecord(*DataManager::npcConfig, key) : nullptr;
    if (record == nullptr)
        return;
    const CustomerSetUp setUp = ReadCustomerRecord(*record, key);
    // The number is not checked against the enum. A value that is neither Normal nor Delivery ends
    // in the last branch of Update, where the customer stands.
    npcType = static_cast<NPCType>(setUp.type);
    askInfoPercentage = setUp.askInfoPercentage;
    askBookPercentage = setUp.askBookPercentage;
    leaveBookPercentage = setUp.leaveBookPercentage;
    buyBookPercentage = setUp.buyBookPercentage;
    characterMood = setUp.characterMood;
    moodRate = setUp.moodRate;
    dampingDecreaseMood = setUp.dampingDecreaseMood;
    readingTime = setUp.readingTime;
    playingTime = setUp.playingTime;
    // Pairs the record's array with the separate fields by position: entry 0, the best mood band,
    // goes to clearHappyPoint1 and entry 6 to clearHappyPoint7. Reordering this list would pay the
    // wrong points without any error.
    int32_t* const points[] = {&clearHappyPoint1, &clearHappyPoint2, &clearHappyPoint3, &clearHappyPoint4,
                               &clearHappyPoint5, &clearHappyPoint6, &clearHappyPoint7};
    for (size_t band = 0; band < std::size(points); ++band)
        *points[band] = setUp.clearHappyPoints[band];
    clearDeliveryPoint = setUp.clearDeliveryPoint;
    clearDistrurbPoint = setUp.clearDistrurbPoint;
    disturbingTime = setUp.disturbingTime;
    disturbTimeRate = setUp.disturbTimeRate;
    disturbingRate = setUp.disturbingRate;
    clearMinMoney = setUp.clearMinMoney;
    clearMaxMoney = setUp.clearMaxMoney;
}

void NPCControl::Update()
{
    if (npcType == NPCType::Normal)
    {
        // Started without waiting for earlier passes, so several may be alive at once. A step that
        // must happen once needs its own guard.
        StartCoroutine(NpcNormalMove());
    }
    else if (npcType == NPCType::Delivery)
    {
        StartCoroutine(NpcDeliveryMove());
    }
    else if (!m_ReportedNoStepRun)
    {
        // The disturbing visits come with their own kinds; until then such
        // a customer stands where it was let in.
        Debug::Log(("Customer " + ostrac::Utf8(npcName) + " of kind " + std::to_string(static_cast<int32_t>(npcType)) +
                    " has no visit to run; it stands")
                       .c_str());
        // Without this flag the message would be written every frame.
        m_ReportedNoStepRun = true;
    }
    if (moodGate)
    {
        std::ostringstream mood;
        // The stream prints a float in short form, 100 or 97.5, where std::to_string would add six
        // decimals. The tutorial boy's text stays blank.
        mood << characterMood;
        moodGate->set_text(IsTutorialBoy() ? String::Create("") : MakeText(mood.str()));
    }
    AdvanceService(Time::deltaTime());
    if (reFindShelf)
    {
        // Cleared before the coroutine starts, so one request starts one search and a request
        // raised from then on is kept for the next frame.
        reFindShelf = false;
        StartCoroutine(MoveToShelf());
    }
}

void NPCControl::AdvanceService(float frameTime)
{
    if (!isClearing)
        return;
    // The sum is not reset when serving ends, so a second service continues from the time the
    // first one used.
    clearingTime += frameTime;
    const int32_t items = gameManager ? gameManager->countItemHappy : 0;
    // With a mood tick of 1 and no happiness items the limit is (1 + 0) * 2 = 2 s; four items
    // raise it to (1 + 1) * 2 = 4 s. The item count is read each frame, so the limit follows it
    // during a service.
    const double limit =
        (static_cast<double>(dampingDecreaseMood) + items * kServiceTickPerItem) * kServiceTicksAllowed;
    if (static_cast<double>(clearingTime) >= limit)
    {
        isClearing = false;
        clearingText = String::Create("");
    }
}

void NPCControl::DecreaseMood(int32_t amount)
{
    if (npcState == StateBehaviour::WalkIn || Leaving() || isClearing)
        return;
    // Not clamped at 0, so the mood can become negative: 10 less 15 leaves -5.
    characterMood -= static_cast<float>(amount);
}

namespace
{
int32_t PlaceIn(const GameManager::ObjectList& queue, const Ref<GameObject>& customer)
{
    // A missing line and a customer who is not in it both give 0, the same as the front place. The
    // result therefore cannot be used to test whether the customer is queued.
    return queue ? std::max(GameManager::FindInQueue(queue, customer), 0) : 0;
}
}  // namespace

int32_t NPCControl::GetIndexInAskingQueue() const
{
    return gameManager ? PlaceIn(gameManager->queueAsking, gameObject()) : 0;
}

int32_t NPCControl::GetIndexInBuyingQueue() const
{
    return gameManager ? PlaceIn(gameManager->queueBuying, gameObject()) : 0;
}

void NPCControl::SetFlagHeart(int32_t level)
{
    // Writes every entry, so the previous level is cleared in the same pass. A level outside 0 to
    // 5 leaves none set.
    for (int32_t i = 0; i < kHeartLevels; ++i)
        hideHeart[i] = i == level;
}

void NPCControl::SetNeck()
{
    if (!neck)
    {
        Debug::LogError(
            ("NPCControl: customer " + ostrac::Utf8(npcName) + " has no neck; its head does not turn").c_str());
        return;
    }
    const Ref<Transform> pivot = GameObject::Create()->transform();
    // The neck's parent must be read before the neck is moved under the pivot, and the local
    // position is set after parenting because it is relative to the new parent.
    pivot->SetParent(neck->parent().Get());
    pivot->set_localPosition(Vector3(0, 0, 0));
    neck->SetParent(pivot.Get());
    // From here on neck means the pivot, so BendNeck turns the pivot and leaves the neck's own
    // rotation alone. Start calls this once; each further call would put another pivot above the
    // last.
    neck = pivot;
}

void NPCControl::SetPointer(const Ref<String>& name, const Ref<String>& kind, bool active)
{
    if (!name || !kind || ostrac::Utf8(name) != ostrac::Utf8(npcName) || !gameManager)
        return;
    const std::string which = ostrac::Utf8(kind);
    // Any kind other than "Buy" or "Ask" selects no arrow and changes nothing.
    const Ref<GameObject> arrow = which == "Buy"   ? gameManager->buyPoint
                                  : which == "Ask" ? gameManager->askPoint
                                                   : nullptr;
    if (arrow)
        arrow->SetActive(active);
}

void NPCControl::SetPointer(const Ref<String>& name, bool active)
{
    if (name && pointer && ostrac::Utf8(name) == ostrac::Utf8(npcName))
        pointer->SetActive(active);
}

ostrac::Enumerator NPCControl::ShowBook()
{
    if (!book || book->activeSelf())
        co_return;
    co_yield WaitForSeconds::Create(kShowBookDelaySeconds);
    // Checked again because the book may have gone during the wait. Calls made within that half
    // second all pass the first test, and the later ones merely show the book once more.
    if (book)
        book->SetActiveRecursively(true);
}

void NPCControl::HideBook()
{
    if (book && book->activeSelf())
        book->SetActiveRecursively(false);
    // Outside the test above, so the phone is hidden even when the book already was.
    if (npcChar && npcChar->phone)
        npcChar->phone->SetActive(false);
}

void NPCControl::OpenTheDoor()
{
    // Looked up on each call, so a scene without the sensor logs an error every time.
    if (const Ref<DoorSensor> sensor = ComponentOf<DoorSensor>("Sensor"))
        sensor->GetHit();
}

Ref<Coroutine> NPCControl::WalkTo(const Ref<GameObject>& target)
{
    if (!characterMoving || !target)
    {
        Debug::LogError(("NPCControl: customer " + ostrac::Utf8(npcName) + " cannot walk there").c_str());
        return nullptr;
    }
    // The walk runs as a coroutine of characterMoving, not of this object, and StopWalking starts
    // its own there too. A null result means there is nothing to wait for.
    return characterMoving->StartCoroutine(characterMoving->CharacterMoveTo(target, gameObject(), Vector3(), true));
}

Ref<Coroutine> NPCControl::StopWalking()
{
    return characterMoving ? characterMoving->StartCoroutine(characterMoving->StopCharacterMoveTo()) : nullptr;
}

Ref<GameObject> NPCControl::Place(const GameManager::ObjectList& places, int32_t index)
{
    // Both ends are checked, so a line longer than its places gives null, which WalkTo reports
    // instead of walking.
    return places && index >= 0 && index < places->Count() ? (*places)[index] : nullptr;
}

bool NPCControl::Walking() const { return characterMoving && characterMoving->charStatus->nowWalk; }

bool NPCControl::Leaving() const { return npcState == StateBehaviour::WalkOut || npcState == StateBehaviour::QuitShop; }

bool NPCControl::TextIs(const Ref<String>& text, const char* value)
{
    // The step guards compare state names every frame; the names are ASCII,
    // so the text's units are compared without converting it.
    if (!text)
        return false;
    const char16_t* units = text->GetChars();
    int32_t at = 0;
    for (; at < text->GetLength(); ++at)
        if (value[at] == '\0' || units[at] != static_cast<unsigned char>(value[at]))
            return false;
    // The text has ended, so value must end too: "Ask" against "AskInfo" matches three units and
    // then fails on the "I".
    return value[at] == '\0';
}

bool NPCControl::IsTutorialBoy() const { return TextIs(npcName, kTutorialCustomer); }

bool NPCControl::OpenTutorialDialog(const char* id)
{
    // A dialogID equal to id refuses the dialog whether or not the panel is open, so calling this
    // every frame does not open it again.
    if (!guiGameControl || ostrac::Utf8(guiGameControl->dialogID) == id ||
        (guiGameControl->dialogPanel && guiGameControl->dialogPanel->activeSelf()))
        return false;
    guiGameControl->OpenDialog(String::Create(id));
    return true;
}

void NPCControl::BendNeck(float angle)
{
    if (!neck)
        return;
    // Only one axis is written, and the angle replaces the former one instead of adding to it.
    if (reverseNeck)
        Extensions::SetLocalEulerAnglesX(neck, angle);
    else
        Extensions::SetLocalEulerAnglesY(neck, angle);
}

void NPCControl::FaceModel(float yAngle) { Extensions::SetLocalEulerAnglesY(character, yAngle); }

void NPCControl::FreeShelfPoint()
{
    if (!readingPoint)
        return;
    // The point stops taking taps before it returns to the list of free points, where another
    // customer can pick it.
    if (const Ref<Collider> tapTarget = readingPoint->GetComponent<Collider>())
        tapTarget->set_enabled(false);
    // Call this once per stay: readingPoint is not cleared here, so a second call would add the
    // same point to the list again.
    if (gameManager)
        gameManager->iShelfStandPoint->Add(readingPoint);
    if (shelfStandPoint)
        shelfStandPoint->RemoveNPC();
}

void NPCControl::Play(const Ref<AudioClip>& clip) { SoundManager::PlaySound(source, clip, false); }

void NPCControl::Figure(void (NPCCharacter::*operation)())
{
    if (npcChar)
        ((*npcChar).*operation)();
}

Ref<Coroutine> NPCControl::FigureSequence(ostrac::Enumerator (NPCCharacter::*sequence)())
{
    // Runs as a coroutine of this object, although the sequence belongs to the figure.
    return npcChar ? StartCoroutine(((*npcChar).*sequence)()) : nullptr;
}

float NPCControl::LookCamera()
{
    camTrans = TransformOf("Main Camera");
    if (!camTrans)
    {
        Debug::LogError("NPCControl.LookCamera: the scene has no 'Main Camera'");
        // This 0 cannot be told from a real angle of 0, so the log entry is the only sign of a
        // missing camera.
        return 0.0f;
    }
    // The direction runs from the customer to the camera. Only its y angle is returned, so the
    // height difference does not tilt the figure.
    const Vector3 toCamera = camTrans->position() - transform()->position();
    return Quaternion::LookRotation(toCamera).eulerAngles().y;
}
}  // namespace bookstore

OSTRAC_GAME_ENUM(bookstore::NPCType);
OSTRAC_GAME_ENUM(bookstore::StateBehaviour);
OSTRAC_GAME_CLASS(bookstore::NPCControl, MoxelEngine::MonoBehaviour)
{
    // Objects that Start looks up, such as gameManager and characterMoving, are not listed, nor
    // are progress fields such as behaviour and clearingTime.
    OSTRAC_FIELDS(backPoint, moodGate, npcState, npcChar, book, reverseNeck, neck, character, heart, emo, npcType,
                  npcName, askInfoPercentage, askBookPercentage, leaveBookPercentage, buyBookPercentage, characterMood,
                  moodRate, dampingDecreaseMood, readingTime, playingTime, clearHappyPoint1, clearHappyPoint2,
                  clearHappyPoint3, clearHappyPoint4, clearHappyPoint5, clearHappyPoint6, clearHappyPoint7,
                  clearDeliveryPoint, clearDistrurbPoint, usingClearPower, usingClearTime, disturbingTime,
                  disturbTimeRate, disturbingRate, clearMinMoney, clearMaxMoney, firstComeIn, moneyText, heartEffect,
                  pointer, getInShopSound, askInfoSound, askBookSound, buyBookSound, dontBuySound, disturbSound,
                  clearingSound, clearSound);
    // The public coroutines of the class. LeaveQueue, the private one, is not listed;
    // LeaveAskingQueue and LeaveBuyingQueue are.
    OSTRAC_METHOD(ShowBook);
    OSTRAC_METHOD(NpcNormalMove);
    OSTRAC_METHOD(NpcDeliveryMove);
    OSTRAC_METHOD(MoveToShelf);
    OSTRAC_METHOD(StayOnShelf);
    OSTRAC_METHOD(CallPlayer);
    OSTRAC_METHOD(CheckNextQueue);
    OSTRAC_METHOD(LeaveAskingQueue);
    OSTRAC_METHOD(LeaveBuyingQueue);
    OSTRAC_METHOD(MoveToNextQueueAskInfo);
    OSTRAC_METHOD(MoveToNextQueueBuyBook);
}
