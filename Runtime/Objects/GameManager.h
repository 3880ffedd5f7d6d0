// GameManager and its two kinds: global managers (for the whole run) and level
// managers (with each scene), the bases of the engine's singleton managers,
// all reached through the manager context.
#pragma once

#include "Runtime/Objects/Object.h"

class GameManager : public Object
{
    DECLARE_OBJECT_CLASS(GameManager, Object, 9, true)
public:
    GameManager(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}

    // A destroyed manager leaves every context slot that held it.
    void CleanupBeforeDestroy() override;

    virtual void NetworkReset() {}
    virtual void NetworkUpdate() {}
};

class GlobalGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager, 6, true)
public:
    GlobalGameManager(MemLabelIdentifier label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return GetClassName(); }
};

class LevelGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(LevelGameManager, GameManager, 3, true)
public:
    LevelGameManager(MemLabelIdentifier label, ObjectCreationMode mode) : GameManager(label, mode) {}
    const char* GetName() const override { return GetClassName(); }
};

// The manager held in that slot of the manager context.
Object* FindManagerInContext(int slot);

// The player is always in play mode.
inline bool IsWorldPlaying() { return true; }
