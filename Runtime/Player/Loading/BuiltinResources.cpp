// The built-in resource table: its rows, lookups and lifetime.
#include "Runtime/Player/Loading/BuiltinResources.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
struct TableRow
{
    int64_t fileID;
    const char* name;
    const char* className;
};

// In registration order.
const TableRow kBuiltinTable[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {69, "Internal-Colored.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10104, "Loma.ttf", "Font"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
    {34000, "Internal-CubeBlend.shader", "Shader"},
    {34001, "Internal-CubeCopy.shader", "Shader"},
    {34002, "Internal-CubeBlur.shader", "Shader"},
    {34003, "Internal-CubeFaceCopy.shader", "Shader"},
};

// The resources served before the table is initialised.
const char* const kAlwaysAllowed[] = {"Internal-Halo.shader",    "Internal-GUITexture.shader", "Soft.psd",
                                      "UI/UI-Default.shader",    "UI/UI-DefaultFont.shader",   "Normal-Diffuse.shader"};

constexpr const char* kBuiltinResourcePath = "Library/moxel default resources";

bool IsAlwaysAllowed(std::string_view name)
{
    return std::find(std::begin(kAlwaysAllowed), std::end(kAlwaysAllowed), name) != std::end(kAlwaysAllowed);
}

// Byte-wise name, then class ID.
bool RowPrecedes(const BuiltinResourceRow& row, std::string_view name, int32_t classID)
{
    const int order = std::string_view(row.name).compare(name);
    return order < 0 || (order == 0 && row.classID < classID);
}

RuntimeStaticSlot<BuiltinResources> g_Table(kMemResourceId);
StaticInitCleanupEntry s_TableEntry([](void*) { CreateBuiltinResources(); }, [](void*) { DestroyBuiltinResources(); },
                                    0);
}  // namespace

void BuiltinResources::Initialize()
{
    m_ResourcePath = kBuiltinResourcePath;
    m_AllowAll = true;
    for (const TableRow& row : kBuiltinTable)
        RegisterResource(row.fileID, row.name, row.className);
    std::sort(m_Rows.begin(), m_Rows.end(), [](const BuiltinResourceRow& a, const BuiltinResourceRow& b) {
        return RowPrecedes(a, b.name, b.classID);
    });
}

int32_t BuiltinResources::RegisterResource(int64_t fileID, const char* name, const char* className)
{
    const int32_t classID = Object::StringToClassID(className);
    PersistentManager* manager = GetPersistentManager();
    const int32_t instanceID = manager != nullptr ? manager->InstanceIDForPathAndLocalID(m_ResourcePath.c_str(), fileID) : 0;
    m_Rows.push_back(BuiltinResourceRow{name, classID, fileID, instanceID});
    return instanceID;
}

const BuiltinResourceRow* BuiltinResources::FindRow(int32_t classID, std::string_view name) const
{
    const auto found =
        std::lower_bound(m_Rows.begin(), m_Rows.end(), name, [classID](const BuiltinResourceRow& row, std::string_view key) {
            return RowPrecedes(row, key, classID);
        });
    if (found == m_Rows.end() || found->classID != classID || name != found->name)
        return nullptr;
    return &*found;
}

Object* BuiltinResources::GetResource(int32_t classID, std::string_view name)
{
    if (!m_AllowAll && !IsAlwaysAllowed(name))
        return nullptr;
    const BuiltinResourceRow* row = FindRow(classID, name);
    Object* object = row != nullptr ? InstanceIDToObject(row->instanceID) : nullptr;
    if (object != nullptr && object->IsDerivedFrom(classID))
        return object;
    LogError(("The resource " + std::string(name) + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

int32_t BuiltinResources::GetResourceInstanceID(int32_t classID, std::string_view name) const
{
    const BuiltinResourceRow* row = FindRow(classID, name);
    return row != nullptr ? row->instanceID : 0;
}

void BuiltinResources::DestroyLoadedResources()
{
    for (const BuiltinResourceRow& row : m_Rows)
    {
        if (Object* object = Object::IDToPointer(row.instanceID))
            DestroySingleObject(object);
    }
    m_Rows.clear();
}

BuiltinResources& GetBuiltinResources() { return *g_Table.Get(); }

void InitializeBuiltinResources() { GetBuiltinResources().Initialize(); }

void CreateBuiltinResources() { g_Table.Create(); }

void DestroyBuiltinResources() { g_Table.Destroy(); }
