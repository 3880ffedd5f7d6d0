// Decoding sprite sources, packing them into their atlases, and making each
// sprite's rectangle, pivot and mesh.
#include "Tools/DataBuilder/SpriteContent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Geometry/OutlinePath.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture.h"
#include "Tools/DataBuilder/ContentKeyedObjects.h"
#include "Tools/DataBuilder/TextDiagnostics.h"
#include "Tools/DataBuilder/TextureSourceImage.h"

namespace
{
// A key outside this set is refused, so a misspelt key is reported instead of being silently
// ignored. A new key has to be added here as well as read.
const std::set<std::string> kSpriteKeys = {"texture", "rect",   "source",        "atlas",   "mesh",
                                           "pivot",   "border", "pixelsPerUnit", "extrude", "detail"};
const std::set<std::string> kAtlasKeys = {"maximum", "padding"};
const std::set<std::string> kFieldsOfSprite = {"m_Rect",          "m_Offset",  "m_Border",
                                               "m_PixelsToUnits", "m_Extrude", "m_RD"};
constexpr int kDefaultAtlasMaximum = 2048;
constexpr float kDefaultPixelsPerUnit = 100.0f;
constexpr float kDefaultTightDetail = 0.75f;
// A tight mesh keeps every pixel that is not fully transparent.
constexpr int kTightMeshAlphaThreshold = 0;
constexpr int kTightMeshHoleFlags = 1;
// The largest index a uint16_t holds, which allows a mesh 65536 vertices, numbered 0 to 65535.
constexpr int kMaximumSpriteIndex = 0xFFFF;

// One described sprite on its way through the steps of Fill. The pointers own nothing, and the
// content and built file have to outlive the entry.
struct SpriteEntry
{
    const ContentObject* object;
    Sprite* sprite;
    // Stays 0 for a sprite cut from an existing texture, which keeps it out of the packing.
    int64_t atlasID = 0;
    // Null until the sprite has its place. For a packed sprite that is after PackAtlas succeeds,
    // and MakeSprite is called only for entries where this is set.
    Texture2D* texture = nullptr;
    Rectf rect = {};
};

// Runs one file through fixed steps: check the atlases, read where each sprite comes from, pack,
// then make the sprites. Refusals are noted in m_Passed and the work goes on where it can, so one
// run shows many of them. An instance is meant for a single Fill, as its flag and source list are
// not reset.
class SpriteFiller
{
public:
    SpriteFiller(const ContentFile& content, BuiltFile& file) : m_Content(content), m_File(file) {}

    bool Fill()
    {
        std::map<int64_t, std::vector<SpriteEntry*>> atlasSprites;
        std::vector<SpriteEntry> entries;
        entries.reserve(m_Content.objects.size());
        if (!ForEachKeyedObject<Texture2D>(m_Content, m_File, kSpriteAtlasKey,
                                           [&](const ContentObject& object, const YAML::Node& atlas, Texture2D&) {
                                               return CheckAtlas(object, atlas);
                                           }))
            m_Passed = false;
        if (!ForEachKeyedObject<Sprite>(m_Content, m_File, kSpriteDescriptionKey,
                                        [&](const ContentObject& object, const YAML::Node&, Sprite& sprite) {
                                            SpriteEntry entry{&object, &sprite};
                                            if (ReadPlace(entry))
                                                entries.push_back(entry);
                                            // A refusal in ReadPlace is already recorded in
                                            // m_Passed, so the walk can carry on to the next
                                            // sprite.
                                            return true;
                                        }))
            m_Passed = false;
        // Grouping waits until the entries are complete, because a push_back that moved the vector
        // would leave the pointers in atlasSprites dangling.
        for (SpriteEntry& entry : entries)
        {
            if (entry.atlasID != 0)
                atlasSprites[entry.atlasID].push_back(&entry);
        }
        // The ordered map visits atlases by ascending path ID. An atlas that no accepted sprite
        // names is not in the map and is not packed.
        for (auto& [atlasID, sprites] : atlasSprites)
            PackAtlas(atlasID, sprites);
        // This has to follow the packing, which gives packed sprites their texture and rectangle.
        // Sprites of an atlas that failed still have a null texture and are passed over, their
        // failure being recorded already.
        for (SpriteEntry& entry : entries)
        {
            if (entry.texture != nullptr)
                MakeSprite(entry);
        }
        // PackAtlas can return early at several points, so the decoded sources are destroyed here
        // in one place, whether or not their atlas was packed.
        for (Texture2D* source : m_Sources)
            DestroySingleObject(source);
        return m_Passed;
    }

private:
    // An absent key has no position in the text, so the report then points at the object that
    // lacks it.
    void Refuse(const ContentObject& object, const YAML::Node& at, const std::string& message)
    {
        ReportTextError(object.part, at.IsDefined() ? at.Mark() : object.node.Mark(), message);
        m_Passed = false;
    }

    // The object of this file a local reference names, else null (reported).
    Object* LocalObject(const ContentObject& object, const YAML::Node& reference, const char* key)
    {
        // The reference has to be exactly {id: n}. The size test keeps out a map with a further
        // key, such as a file name, which would point outside this file.
        int64_t id = 0;
        if (reference.IsMap() && reference.size() == 1 && reference["id"].IsScalar() &&
            YAML::convert<int64_t>::decode(reference["id"], id))
        {
            for (const BuiltObject& built : m_File.objects)
            {
                if (built.pathID == id)
                    return built.object;
            }
        }
        Refuse(object, reference, FormatString("'%s' is {id: n} of an object of this file", key));
        return nullptr;
    }

    // The description may hold only known keys, and the object may not also describe its image,
    // since packing decides the atlas's size and pixels. The values themselves are read later, in
    // PackAtlas.
    bool CheckAtlas(const ContentObject& object, const YAML::Node& atlas)
    {
        if (!atlas.IsMap())
        {
            Refuse(object, atlas, "an 'atlas' is {maximum: n, padding: n}");
            return false;
        }
        for (const auto& entry : atlas)
        {
            if (kAtlasKeys.count(entry.first.Scalar()) == 0)
            {
                Refuse(object, entry.first, "'atlas' takes only 'maximum' and 'padding'");
                return false;
            }
        }
        for (const auto& entry : object.node)
        {
            if (IsFieldOfTextureImage(entry.first.Scalar()) || entry.first.Scalar() == kTextureImageKey)
            {
                Refuse(object, entry.first,
                       FormatString("'%s' comes from the atlas and cannot be given beside it",
                                    entry.first.Scalar().c_str()));
                return false;
            }
        }
        return true;
    }

    // An absent key passes and leaves the caller's defaults in place, so a key that is required
    // has to be tested for beforehand, as ReadPlace does for 'rect'. After a refusal the array may
    // be partly overwritten and must not be used.
    bool ReadNumbers(const ContentObject& object, const YAML::Node& node, const char* key, size_t count, float* values)
    {
        if (!node.IsDefined())
            return true;
        bool good = node.IsSequence() && node.size() == count;
        // YAML can write infinity and not-a-number as floats, and either would spoil the rectangle
        // and mesh arithmetic, so both are refused.
        for (size_t i = 0; good && i < count; ++i)
            good = node[i].IsScalar() && YAML::convert<float>::decode(node[i], values[i]) && std::isfinite(values[i]);
        if (!good)
            Refuse(object, node, FormatString("'%s' is a list of %zu numbers", key, count));
        return good;
    }

    // The single-value form of ReadNumbers, with the same rule that an absent key keeps the
    // default.
    bool ReadNumber(const ContentObject& object, const YAML::Node& node, const char* key, float& value)
    {
        if (!node.IsDefined())
            return true;
        if (node.IsScalar() && YAML::convert<float>::decode(node, value) && std::isfinite(value))
            return true;
        Refuse(object, node, FormatString("'%s' is a number", key));
        return false;
    }

    // The texture and rectangle the sprite cuts (an atlas's are known only
    // once it is packed), after the description's checks.
    bool ReadPlace(SpriteEntry& entry)
    {
        const ContentObject& object = *entry.object;
        const YAML::Node description = object.node[kSpriteDescriptionKey];
        if (!description.IsMap())
        {
            Refuse(object, description, "'sprite' is a map of the sprite's texture or source and its mesh");
            return false;
        }
        for (const auto& key : description)
        {
            if (kSpriteKeys.count(key.first.Scalar()) == 0)
            {
                Refuse(object, key.first, FormatString("'sprite' takes no '%s'", key.first.Scalar().c_str()));
                return false;
            }
        }
        for (const auto& field : object.node)
        {
            if (IsFieldOfSpriteDescription(field.first.Scalar()))
            {
                Refuse(object, field.first,
                       FormatString("'%s' comes from the sprite's description and cannot be given beside it",
                                    field.first.Scalar().c_str()));
                return false;
            }
        }
        const YAML::Node mesh = description["mesh"];
        if (mesh.IsDefined() && (!mesh.IsScalar() || (mesh.Scalar() != "quad" && mesh.Scalar() != "tight")))
        {
            Refuse(object, mesh, "'mesh' is quad or tight");
            return false;
        }
        const bool fromTexture = description["texture"].IsDefined();
        const bool fromSource = description["source"].IsDefined();
        // The first test refuses both or neither of 'texture' and 'source'; the other two tie
        // 'rect' to 'texture' and 'atlas' to 'source'. For example, source, atlas and rect
        // together are refused, because a rectangle is given without a texture.
        if (fromTexture == fromSource || fromTexture != description["rect"].IsDefined() ||
            fromSource != description["atlas"].IsDefined())
        {
            Refuse(object, description,
                   "a sprite gives either 'texture' and 'rect', or 'source' and the 'atlas' it is packed into");
            return false;
        }
        if (fromTexture)
        {
            entry.texture = DynamicObjectCast<Texture2D>(LocalObject(object, description["texture"], "texture"));
            float rect[4] = {0, 0, 0, 0};
            if (entry.texture == nullptr || !ReadNumbers(object, description["rect"], "rect", 4, rect))
                return false;
            entry.rect = Rectf{rect[0], rect[1], rect[2], rect[3]};
            // Touching the edge is allowed: in a texture 64 wide, x 32 with width 32 ends at 64
            // and passes, while width 33 ends at 65 and is refused.
            if (rect[2] <= 0.0f || rect[3] <= 0.0f || rect[0] < 0.0f || rect[1] < 0.0f ||
                rect[0] + rect[2] > entry.texture->GetDataWidth() || rect[1] + rect[3] > entry.texture->GetDataHeight())
            {
                Refuse(object, description["rect"], "'rect' lies inside its texture and is not empty");
                return false;
            }
            return true;
        }
        Object* atlas = LocalObject(object, description["atlas"], "atlas");
        if (atlas == nullptr)
            return false;
        const auto found = std::find_if(m_File.objects.begin(), m_File.objects.end(),
                                        [&](const BuiltObject& built) { return built.object == atlas; });
        // The content's objects and the built objects run in parallel, so a position found in one
        // list is used in the other. The search cannot miss, as LocalObject took the pointer from
        // the same list.
        const ContentObject& atlasObject = m_Content.objects[found - m_File.objects.begin()];
        if (!atlasObject.node[kSpriteAtlasKey].IsDefined())
        {
            Refuse(object, description["atlas"], "'atlas' names a Texture2D with an 'atlas' description");
            return false;
        }
        entry.atlasID = found->pathID;
        return true;
    }

    // Decodes the sources of the atlas's sprites and packs them in.
    void PackAtlas(int64_t atlasID, const std::vector<SpriteEntry*>& sprites)
    {
        // The loop needs no end test because the atlas ID was taken from an object of this very
        // list.
        size_t position = 0;
        while (m_File.objects[position].pathID != atlasID)
            ++position;
        const ContentObject& atlasObject = m_Content.objects[position];
        auto& atlas = static_cast<Texture2D&>(*m_File.objects[position].object);
        const YAML::Node description = atlasObject.node[kSpriteAtlasKey];
        float maximum = static_cast<float>(kDefaultAtlasMaximum);
        float padding = 0.0f;
        if (!ReadNumber(atlasObject, description["maximum"], "maximum", maximum) ||
            !ReadNumber(atlasObject, description["padding"], "padding", padding))
            return;

        // Entry i of the sources, of the rectangles and of the sprites belong together, so the
        // order must stay the same through packing.
        std::vector<Texture2D*> sources;
        for (SpriteEntry* entry : sprites)
        {
            Texture2D* source = CreateTexture2DFromCode(4, kMemTextureId);
            m_Sources.push_back(source);
            // Each sprite's PNG goes through the ordinary texture filler by way of a small image
            // description made here, asking for uncompressed pixels without mipmaps.
            YAML::Node image(YAML::NodeType::Map);
            image["source"] = entry->object->node[kSpriteDescriptionKey]["source"];
            image["format"] = "RGBA32";
            image["mipmaps"] = false;
            if (!FillTextureFromImageSource(entry->object->part, image, m_Content.folder, *source))
            {
                m_Passed = false;
                // One source that cannot be decoded gives up the whole atlas, and every sprite in
                // it stays without a texture.
                return;
            }
            sources.push_back(source);
        }
        std::vector<Rectf> rects(sources.size());
        if (!atlas.PackTextures(static_cast<int>(maximum), static_cast<int>(sources.size()), sources.data(),
                                rects.data(), static_cast<int>(padding), true, false))
        {
            Refuse(atlasObject, description, "the atlas's sprites do not fit into it");
            return;
        }
        // The size is read after packing, which sets it. The rectangles come back as fractions of
        // that size: in an atlas 256 wide, x 0.125 and width 0.25 become pixels 32 and 64.
        const float width = static_cast<float>(atlas.GetDataWidth());
        const float height = static_cast<float>(atlas.GetDataHeight());
        for (size_t i = 0; i < sprites.size(); ++i)
        {
            sprites[i]->texture = &atlas;
            // Whole pixels: the packed sizes are the sources' own.
            sprites[i]->rect = Rectf{std::round(rects[i].x * width), std::round(rects[i].y * height),
                                     std::round(rects[i].width * width), std::round(rects[i].height * height)};
        }
    }

    // Works the same for cut and packed sprites, since both have a texture and a pixel rectangle
    // by now. Each optional value starts at its default and is replaced only if the description
    // gives it.
    void MakeSprite(SpriteEntry& entry)
    {
        const ContentObject& object = *entry.object;
        const YAML::Node description = object.node[kSpriteDescriptionKey];
        float pivot[2] = {0.5f, 0.5f};
        float border[4] = {0, 0, 0, 0};
        float pixelsPerUnit = kDefaultPixelsPerUnit;
        float extrude = 0.0f;
        float detail = kDefaultTightDetail;
        if (!ReadNumbers(object, description["pivot"], "pivot", 2, pivot) ||
            !ReadNumbers(object, description["border"], "border", 4, border) ||
            !ReadNumber(object, description["pixelsPerUnit"], "pixelsPerUnit", pixelsPerUnit) ||
            !ReadNumber(object, description["extrude"], "extrude", extrude) ||
            !ReadNumber(object, description["detail"], "detail", detail))
            return;
        if (!(pixelsPerUnit > 0.0f) || extrude < 0.0f || extrude > 32.0f)
        {
            Refuse(object, description, "'pixelsPerUnit' is above 0 and 'extrude' within 0 to 32");
            return;
        }
        Sprite& sprite = *entry.sprite;
        const Rectf& rect = entry.rect;
        // The pivot's distance from the rectangle's centre, in pixels. A 32 by 16 rectangle with
        // pivot [0, 1] gives (-16, 8), and the default pivot gives (0, 0).
        const Vector2f offset(pivot[0] * rect.width - rect.width * 0.5f, pivot[1] * rect.height - rect.height * 0.5f);
        sprite.SetRect(rect);
        sprite.SetOffset(offset);
        sprite.SetBorder(Vector4f(border[0], border[1], border[2], border[3]));
        sprite.SetPixelsToUnits(pixelsPerUnit);
        // The fraction is cut off, so 1.5 becomes 1; the outline below is given the same whole
        // number.
        sprite.SetExtrude(static_cast<uint32_t>(extrude));

        SpriteRenderData data;
        data.m_Texture.SetInstanceID(entry.texture->GetInstanceID());
        data.m_TextureRect = rect;
        // A description without 'mesh' makes a quad. ReadPlace has already refused any word but
        // quad and tight.
        const bool tight = description["mesh"].IsDefined() && description["mesh"].Scalar() == "tight";
        if (tight)
        {
            SpriteOutlinePaths paths;
            SpriteOutlineMesh mesh;
            // The outline is traced from the texture's pixels, so an atlas has to be packed before
            // this call. The UV transform is an output here, while the quad branch works it out
            // itself.
            GenerateSpriteOutline(data.m_Texture, rect, offset, kTightMeshAlphaThreshold, kTightMeshHoleFlags,
                                  static_cast<int>(extrude), kOutlineSimplifyRemoval, paths, pixelsPerUnit, detail,
                                  &mesh, nullptr, &data.m_UVTransform);
            // The highest index is one below the vertex count, so 65536 vertices still fit. One
            // more would need index 65536, which the cast to uint16_t below would turn into 0.
            if (mesh.indices.empty() || mesh.vertices.size() > static_cast<size_t>(kMaximumSpriteIndex) + 1)
            {
                Refuse(object, description, "the sprite's pixels trace into no tight mesh of 16-bit indices");
                return;
            }
            for (const Vector2f& vertex : mesh.vertices)
                data.m_Vertices.push_back(SpriteVertex{Vector3f(vertex.x, vertex.y, 0.0f), Vector2f(0.0f, 0.0f)});
            for (int32_t index : mesh.indices)
                data.m_Indices.push_back(static_cast<uint16_t>(index));
        }
        else
        {
            // The edges are measured from the pivot and turned into units. A rectangle 32 wide at
            // 64 pixels per unit runs from -0.25 to 0.25 with a centred pivot, and from 0 to 0.5
            // with the pivot at its left edge.
            const float left = (-rect.width * 0.5f - offset.x) / pixelsPerUnit;
            const float right = (rect.width * 0.5f - offset.x) / pixelsPerUnit;
            const float bottom = (-rect.height * 0.5f - offset.y) / pixelsPerUnit;
            const float top = (rect.height * 0.5f - offset.y) / pixelsPerUnit;
            data.m_Vertices = {SpriteVertex{Vector3f(left, bottom, 0.0f), Vector2f(0.0f, 0.0f)},
                               SpriteVertex{Vector3f(left, top, 0.0f), Vector2f(0.0f, 0.0f)},
                               SpriteVertex{Vector3f(right, top, 0.0f), Vector2f(0.0f, 0.0f)},
                               SpriteVertex{Vector3f(right, bottom, 0.0f), Vector2f(0.0f, 0.0f)}};
            // The two triangles share the diagonal from bottom left (0) to top right (2), and both
            // run clockwise.
            data.m_Indices = {0, 1, 2, 2, 3, 0};
            // Scale and shift that take a vertex back to its texture pixel, which is why the
            // vertices' own UVs can stay zero. With rect.x 10, width 32, pivot x 0 and 64 pixels
            // per unit, the shift is 10 + 16 - 16 = 10, so vertices 0 and 0.5 land on pixels 10
            // and 42, the rectangle's two edges.
            data.m_UVTransform = Vector4f(pixelsPerUnit, rect.x + rect.width * 0.5f + offset.x, pixelsPerUnit,
                                          rect.y + rect.height * 0.5f + offset.y);
        }
        // Set last, so a refused tight mesh leaves the sprite's render data untouched, although
        // its rectangle, offset and other values are already set.
        sprite.SetRenderData(data);
    }

    const ContentFile& m_Content;
    BuiltFile& m_File;
    // Decoded sources of all the atlases, held by raw pointer until Fill destroys them.
    std::vector<Texture2D*> m_Sources;
    // Goes from true to false and never back, so a later success cannot hide an earlier refusal.
    bool m_Passed = true;
};
}  // namespace

bool IsFieldOfSpriteDescription(const std::string& field) { return kFieldsOfSprite.count(field) != 0; }

bool FillSpritesFromContent(const ContentFile& content, BuiltFile& file) { return SpriteFiller(content, file).Fill(); }
