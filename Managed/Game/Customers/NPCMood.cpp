// A customer's mood: the timer that lowers it while the customer waits, the
// heart level it shows, and the points and money a visit pays.
#include <cstdint>
#include <string>

#include "Managed/Engine/Random.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Level/LevelText.h"

namespace bookstore
{
namespace
{
// Lowers a customer's mood step by step, shows it as a heart level and settles the points and
// money of the visit. AdvanceMoodTimer takes the steps, ChangeHeart passes the resulting level to
// the heart and the emoticon, and AddPointAndMoney reads the mood that is left at the end. The
// manager's skills and seasonal bonuses can stop the timer, refill the mood or raise the pay.
// haveAddedPoint and haveAddedScoreDisturb keep a visit from being settled twice when more than
// one branch asks for it.
constexpr double kTickPerItem = 0.25;
constexpr float kFullMood = 100.0f;
constexpr int32_t kTopHeartLevel = 5;
constexpr int32_t kBonusMoneyFactor = 4;

// Lower bounds of heart levels 5 down to 1 (exclusive) and of point bands 1
// to 6 (inclusive); band 6 is any mood above 0.
constexpr float kHeartFloors[] = {80, 60, 40, 20, 0};
constexpr float kBandFloors[] = {80, 60, 40, 20, 10};
constexpr int32_t kLastBand = 7;
// How far above a heart level's floor the heart warns of the drop.
constexpr float kWarningMargin = 2.0f;

// A missing manager, a missing array or an index past its end counts as a skill that is off.
bool Skill(const Ref<GameManager>& manager, int32_t skill)
{
    return manager && manager->activeSkill && skill < manager->activeSkill.Length() && manager->activeSkill[skill];
}
}  // namespace

// The floors are exclusive: 80.5 gives level 5, exactly 80 gives 4, and 0 or less passes no floor
// and gives 0.
int32_t NPCControl::HeartLevel(float mood)
{
    int32_t level = kTopHeartLevel;
    for (float floor : kHeartFloors)
    {
        if (mood > floor)
            return level;
        --level;
    }
    return 0;
}

// The floors are inclusive here, so a mood of 80 is in band 1 though its heart level is 4. A mood
// of 79 gives band 2, 5 falls through to band 6, and 0 gives band 7.
int32_t NPCControl::PointBand(float mood)
{
    int32_t band = 1;
    for (float floor : kBandFloors)
    {
        if (mood >= floor)
            return band;
        ++band;
    }
    return mood > 0 ? kLastBand - 1 : kLastBand;
}

void NPCControl::AdvanceMoodTimer(float frameTime)
{
    const int32_t items = gameManager ? gameManager->countItemHappy : 0;
    // Each happy item stretches the wait between drops: with a damping of 1 and 4 items the limit
    // is 1 + 4 * 0.25 = 2.
    const double limit = static_cast<double>(dampingDecreaseMood) + items * kTickPerItem;
    // While isClearing holds, the time still adds up and the drop alone is put off, so it can come
    // on the first call after serving ends.
    if (static_cast<double>(decreaseMoodTime) > limit && !isClearing)
    {
        decreaseMoodTime = 0.0f;
        characterMood -= moodRate;
        return;
    }
    // The heart skill stops the clock for every type of customer, the seasonal bonus for normal
    // ones alone. The time gathered so far is kept, not reset.
    const bool seasonalHolds = npcType == NPCType::Normal && gameManager && gameManager->xmasHappyBonus;
    if (!Skill(gameManager, GameManager::kHeartSkill) && !seasonalHolds)
        decreaseMoodTime += frameTime;
}

void NPCControl::ChangeHeart()
{
    const bool seasonal = LowerCase(npcName).find(kSeasonalMark) != std::string::npos;
    const bool refillOffered =
        Skill(gameManager, GameManager::kHeartSkill) || (gameManager && gameManager->xmasHappyBonus);
    if (!seasonal && refillOffered && !isShowEffect && gameManager && !gameManager->haveUseItemHeart)
    {
        // Without this mark the refill would be repeated on later runs and the mood would keep
        // returning to 100.
        isShowEffect = true;
        if (heartEffect)
        {
            const Ref<GameObject> effect = Object::Instantiate(heartEffect);
            effect->transform()->SetParent(transform().Get());
            effect->transform()->set_localPosition(Vector3(0, 0, 0));
        }
        characterMood = kFullMood;
    }
    // Called ahead of the return below, because the warning is due while the level itself has not
    // changed yet.
    WarnOfDrop();
    const int32_t level = HeartLevel(characterMood);
    // Without this return each run would end the pulse, set the picture and start another emoticon
    // showing.
    if (hideHeart[level])
        return;
    SetFlagHeart(level);
    if (heart)
        heart->ChangeHeart(level);
    if (emo)
        emo->StartCoroutine(emo->ShowEmoticon(level));
    // Only entering the top level clamps; a mood pushed above 100 later stays.
    if (level == kTopHeartLevel && characterMood > kFullMood)
        characterMood = kFullMood;
}

void NPCControl::WarnOfDrop()
{
    if (!heart)
        return;
    if (Leaving())
    {
        heart->StopWarnHeart();
        return;
    }
    for (float floor : kHeartFloors)
    {
        // With the floor at 40 and the margin at 2, a mood of 41 or 42 warns, while 43 does not
        // and 40 already belongs to the next level.
        if (characterMood > floor && characterMood <= floor + kWarningMargin)
        {
            heart->WarnHeart();
            return;
        }
    }
}

void NPCControl::AddPointAndMoney()
{
    if (haveAddedPoint)
        return;
    // Set before the manager is checked, so a missing manager is logged once and not on each call.
    haveAddedPoint = true;
    if (!gameManager)
    {
        Debug::LogError(("NPCControl: customer " + ostrac::Utf8(npcName) + " has no level manager to pay").c_str());
        return;
    }
    if (characterMood <= 0)
    {
        gameManager->totalHappy += clearHappyPoint7;
        gameManager->isPerfectly = false;
        return;
    }
    const int32_t points[] = {clearHappyPoint1, clearHappyPoint2, clearHappyPoint3,
                              clearHappyPoint4, clearHappyPoint5, clearHappyPoint6};
    // Band 7 has returned above, so the band is 1 to 6 here and the index 0 to 5.
    gameManager->totalHappy += points[PointBand(characterMood) - 1];
    const int32_t drawn = Random::Range(clearMinMoney, clearMaxMoney);
    // bonusMoneyEffect counts whole extra draws: a draw of 10 with an effect of 2 makes 10 + 2 *
    // 10 = 30, and the fourfold boost below turns that into 120.
    const int32_t money = drawn + gameManager->bonusMoneyEffect * drawn;
    if (moneyText)
    {
        const Ref<GameObject> text = Object::Instantiate(moneyText);
        if (const Ref<TextMesh> mesh = text->GetComponent<TextMesh>())
            mesh->set_text(MakeText("+" + std::to_string(money)));
    }
    const bool boosted = Skill(gameManager, GameManager::kCoinSkill) || gameManager->xmasMoneyBonus;
    gameManager->totalMoney += boosted ? kBonusMoneyFactor * money : money;
}

void NPCControl::AddScoreDisturbing()
{
    if (haveAddedScoreDisturb || !gameManager)
        return;
    haveAddedScoreDisturb = true;
    gameManager->totalHappy += clearDistrurbPoint;
}

// Hits each normal customer once per call. The search goes by the tag that NpcNormalMove sets when
// a customer has reached the shop door.
void NPCControl::StartDisturbing()
{
    const auto customers = GameObject::FindGameObjectsWithTag(String::Create("NPC"));
    if (!customers)
        return;
    for (const Ref<GameObject>& customer : customers)
    {
        const Ref<NPCControl> other = customer ? customer->GetComponent<NPCControl>() : nullptr;
        if (other && other->npcType == NPCType::Normal)
            other->DecreaseMood(disturbingRate);
    }
}
}  // namespace bookstore
