// Script classes for the script component tests, on the real engine
// assembly, and a fixture with the script manager loaded as the player
// loads it, scripts made for classes, and game objects cleaned up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/EngineObjects.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

namespace shop
{
class Counter : public MoxelEngine::MonoBehaviour
{
public:
    int32_t count = 7;
    float price = 1.5f;
};
class Hinge : public MoxelEngine::MonoBehaviour
{
};
class Door : public MoxelEngine::MonoBehaviour
{
};
class Keeper : public MoxelEngine::MonoBehaviour
{
};
class HeadKeeper : public Keeper
{
};
class NightKeeper : public Keeper
{
};
class AbstractShelf : public MoxelEngine::MonoBehaviour
{
};
struct IStockable
{
};
class Notebook : public MoxelEngine::ScriptableObject
{
};
// No parameterless constructor: the runtime cannot make one.
class Unmakeable : public MoxelEngine::MonoBehaviour
{
public:
    explicit Unmakeable(int32_t seed) : seed(seed) {}
    int32_t seed;
};
template <class T>
class Crate : public MoxelEngine::MonoBehaviour
{
public:
    static ostrac::Class* BuildGenericClass();
};
}  // namespace shop

class ScriptComponentTest : public testing::Test
{
protected:
    ScriptComponentTest();
    ~ScriptComponentTest() override;

    // A script registered for the class, as the build's scripts are.
    MonoScript& ScriptFor(ostrac::Class* klass);
    // A script asset named as given, of a class that may not exist.
    MonoScript& ScriptNamed(const char* className, bool isEditorScript = false);
    // An active game object with a Transform, destroyed with the fixture.
    Moxel::GameObject& MakeGameObject(const char* name);

    static std::vector<std::string> ComponentNames(const Moxel::GameObject& gameObject);

    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "Game.dll"}};
    LogCapture m_Log;

private:
    std::vector<int32_t> m_Objects;
};
