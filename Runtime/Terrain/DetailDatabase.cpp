// The detail patch grid's size rules and its patch lookup.
#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Terrain/TerrainData.h"

// Works without an owner too: the message then carries an empty name and instance ID 0.
void DetailDatabase::ReportDamage(const char* what) const
{
    LogError(
        FormatString("Terrain data '%s' has damaged details: %s", m_Owner != nullptr ? m_Owner->GetName() : "", what)
            .c_str(),
        0, m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
}

// The range checks precede the size comparison, so a negative m_PatchCount is refused before its
// conversion to size_t could turn it into a huge number.
void DetailDatabase::AwakeFromLoad()
{
    // Patches are addressed as y × m_PatchCount + x, and each one's counts in
    // blocks of m_PatchSamples² per layer, straight from stored numbers.
    if (m_PatchCount < 0 || m_PatchCount > kMaxPatchCount || m_PatchSamples < 1 || m_PatchSamples > kMaxPatchSamples ||
        m_Patches.size() != static_cast<size_t>(m_PatchCount) * static_cast<size_t>(m_PatchCount))
    {
        ReportDamage(FormatString("%d patches do not make a grid of m_PatchCount %d with m_PatchSamples %d",
                                  static_cast<int>(m_Patches.size()), m_PatchCount, m_PatchSamples)
                         .c_str());
        // Clearing both keeps the grid consistent: with m_PatchCount 0, IsPatchEmpty returns true
        // for every coordinate.
        m_Patches.clear();
        m_PatchCount = 0;
        return;
    }
    // With 8 samples a side a layer has 64 cells, so a patch of two layers must hold 128 counts.
    const size_t cells = static_cast<size_t>(m_PatchSamples) * static_cast<size_t>(m_PatchSamples);
    for (size_t i = 0; i < m_Patches.size(); ++i)
    {
        DetailPatch& patch = m_Patches[i];
        // A patch without counts is accepted whatever layers it lists, since IsPatchEmpty looks at
        // the counts alone.
        if (patch.numberOfObjects.empty() || patch.numberOfObjects.size() == patch.layerIndices.size() * cells)
            continue;
        ReportDamage(FormatString("patch %d holds %d counts for %d layers", static_cast<int>(i),
                                  static_cast<int>(patch.numberOfObjects.size()),
                                  static_cast<int>(patch.layerIndices.size()))
                         .c_str());
        // Only this patch is emptied; it keeps its place in m_Patches, because the other patches
        // are found by position.
        patch.layerIndices.clear();
        patch.numberOfObjects.clear();
    }
}

bool DetailDatabase::IsPatchEmpty(int x, int y) const
{
    // Coordinates outside the grid count as empty, so callers may probe past the border.
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return true;
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(m_PatchCount) + static_cast<size_t>(x);
    // m_Patches and m_PatchCount are public and can differ in size, hence the extra bound on the
    // index.
    return index >= m_Patches.size() || m_Patches[index].numberOfObjects.empty();
}
