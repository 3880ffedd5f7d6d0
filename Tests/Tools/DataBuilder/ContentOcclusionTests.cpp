// The content's occlusion data: a scene's cells, static objects and
// portals build into its SceneSettings, checked by the occlusion kit's
// loader, and what is wrong is refused at its place.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Tools/DataBuilder/ContentTextCase.h"

namespace
{
// Builds small scene texts with an occlusion entry and expects each to build or to be refused with
// a given message. The boxes here form one layout: two rooms that share the face at z = 6, a crate
// and a door. OcclusionText wraps an occlusion entry in a scene whose settings list one renderer
// and one portal, and the table varies that entry or the class that holds it. The text goes
// through the same check as other content text cases.
constexpr const char* kRoom = "{min: {x: -8, y: 0, z: -10}, max: {x: 8, y: 4, z: 6}}";
constexpr const char* kStockroom = "{min: {x: -8, y: 0, z: 6}, max: {x: 8, y: 4, z: 10}}";
// Lies between z = 7 and z = 8, inside the stockroom, which is why the cases give it cell 1. It
// has no braces of its own, because it is joined into an object's map.
constexpr const char* kBox = "min: {x: 0, y: 0, z: 7}, max: {x: 1, y: 1, z: 8}";
// Reaches 0.1 to each side of the shared face at z = 6, so it touches both cells it joins.
constexpr const char* kDoor = "min: {x: -1, y: 0, z: 5.9}, max: {x: 0, y: 2, z: 6.1}";

// A scene with one renderer and one portal that the settings list, and the settings' occlusion text.
std::string OcclusionText(const std::string& occlusion, const std::string& settingsClass = "SceneSettings")
{
    // Each list has a single entry, so 0 is the one valid position for a renderer or a portal. The
    // lists are left out for another settings class, so that the refusal is about the 'occlusion'
    // key and not about them.
    return "file: level0\nobjects:\n"
           "  - id: 1\n    class: GameObject\n    m_Name: Crate\n    m_IsActive: true\n    components:\n"
           "      - {id: 2, class: Transform, m_Father: null}\n"
           "      - {id: 3, class: MeshRenderer}\n"
           "  - id: 4\n    class: GameObject\n    m_Name: Door\n    m_IsActive: true\n    components:\n"
           "      - {id: 5, class: Transform, m_Father: null}\n"
           "      - {id: 6, class: OcclusionPortal, m_Open: false}\n"
           "  - id: 7\n    class: " +
           settingsClass +
           (settingsClass == "SceneSettings" ? "\n    m_PVSObjectsArray: [{id: 3}]\n    m_PVSPortalsArray: [{id: 6}]"
                                             : "") +
           "\n    occlusion: " + occlusion + "\n";
}

// The order sets the cell numbers: the room is 0 and the stockroom is 1.
std::string Cells() { return std::string("cells: [") + kRoom + ", " + kStockroom + "]"; }

using OcclusionTextCase = ContentTextCase;

// Holds no state; it gives the parameterized test below a suite name and its case type.
class OcclusionContentText : public testing::TestWithParam<OcclusionTextCase>
{
};

TEST_P(OcclusionContentText, BuildsOrIsRefusedAtItsPlace) { ExpectBuildsOrIsRefused(GetParam()); }

// An empty last string means the text builds. The range cases step just past the end, such as
// renderer 1 in a list of one or cell 2 of two. A position that is missing gets the same message
// as one out of range, and a missing corner the same as an incomplete one.
INSTANTIATE_TEST_SUITE_P(
    Cases, OcclusionContentText,
    testing::Values(
        OcclusionTextCase{"BuildsTwoRoomsWithAnObjectAndADoor",
                          OcclusionText("{" + Cells() + ", objects: [{renderer: 0, cell: 1, " + kBox +
                                        "}], portals: [{portal: 0, cells: [0, 1], " + kDoor + "}]}"),
                          ""},
        OcclusionTextCase{"OnlySceneSettingsTakeOcclusion", OcclusionText("{" + Cells() + "}", "RenderSettings"),
                          "only a SceneSettings takes 'occlusion'"},
        OcclusionTextCase{"NoCells", OcclusionText("{objects: []}"), "'cells' lists the scene's cells as {min, max}"},
        OcclusionTextCase{"ARendererPastTheList",
                          OcclusionText("{" + Cells() + ", objects: [{renderer: 1, cell: 1, " + kBox + "}]}"),
                          "'renderer' is a position in m_PVSObjectsArray (0 to 0)"},
        OcclusionTextCase{"APortalPastTheList",
                          OcclusionText("{" + Cells() + ", portals: [{portal: 1, cells: [0, 1], " + kDoor + "}]}"),
                          "'portal' is a position in m_PVSPortalsArray (0 to 0)"},
        OcclusionTextCase{"ACellThatDoesNotExist",
                          OcclusionText("{" + Cells() + ", objects: [{renderer: 0, cell: 2, " + kBox + "}]}"),
                          "a cell is a position in 'cells' (0 to 1)"},
        OcclusionTextCase{"APortalIntoItsOwnCell",
                          OcclusionText("{" + Cells() + ", portals: [{portal: 0, cells: [1, 1], " + kDoor + "}]}"),
                          "a portal joins two different cells"},
        OcclusionTextCase{"ABoxTurnedInsideOut",
                          OcclusionText("{cells: [{min: {x: 1, y: 0, z: 0}, max: {x: 0, y: 1, z: 1}}]}"),
                          "a box's 'min' is not above its 'max'"},
        OcclusionTextCase{"ACornerThatIsNoPoint",
                          OcclusionText("{cells: [{min: {x: 0, y: 0}, max: {x: 1, y: 1, z: 1}}]}"),
                          "a box corner is {x, y, z}"},
        OcclusionTextCase{"AnObjectWithoutItsRenderer",
                          OcclusionText("{" + Cells() + ", objects: [{cell: 1, " + kBox + "}]}"),
                          "'renderer' is a position in m_PVSObjectsArray (0 to 0)"},
        OcclusionTextCase{"APortalWithoutItsCells",
                          OcclusionText("{" + Cells() + ", portals: [{portal: 0, " + kDoor + "}]}"),
                          "a portal's 'cells' are the two cells it joins"},
        OcclusionTextCase{"ABoxWithoutItsMaximum", OcclusionText("{cells: [{min: {x: 0, y: 0, z: 0}}]}"),
                          "a box corner is {x, y, z}"},
        OcclusionTextCase{"AnUnknownKey", OcclusionText("{" + Cells() + ", rooms: []}"),
                          "'rooms' is not a key of occlusion"}),
    ContentTextCaseName);
}  // namespace
