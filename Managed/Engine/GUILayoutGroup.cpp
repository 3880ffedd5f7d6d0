// GUILayoutGroup: combining the children's size ranges and sharing the
// group's rectangle out among them. Widths and heights follow the same
// rules with the directions exchanged, so both run through one
// description of an axis.
#include "Managed/Engine/GUILayoutGroup.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Event.h"
#include "Managed/Engine/GUILayoutUtility.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;
using OptionType = GUILayoutOption::Type;

// One direction of the layout: which sizes, margins and style settings it reads.
struct Axis
{
    // Picks out the one rule the axes don't share: when children overlap, CalcSize counts their
    // margins for widths only.
    bool horizontal;
    float GUILayoutEntry::*minSize;
    float GUILayoutEntry::*maxSize;
    int32_t GUILayoutEntry::*stretch;
    float GUILayoutGroup::*childMin;
    float GUILayoutGroup::*childMax;
    // Sum of the children's stretch weights from the last sizing pass, not a number of children.
    int32_t GUILayoutGroup::*stretchableCount;
    bool GUILayoutGroup::*userSpecified;
    // The lead side is left or top, the trail side right or bottom.
    int32_t (RectOffset::*lead)() const;
    int32_t (RectOffset::*trail)() const;
    void (RectOffset::*setLead)(int32_t);
    void (RectOffset::*setTrail)(int32_t);
    float (GUIStyle::*fixedSize)() const;
    bool (GUIStyle::*styleStretch)() const;
    // Both calls go through pointers to virtual methods, so a nested group runs its own override
    // and the pass recurses down the tree.
    void (GUILayoutEntry::*calc)();
    void (GUILayoutEntry::*place)(float, float);
};

// The initialisers match Axis's fields by position. Several neighbours have the same type, so two
// swapped entries would still compile and mix up, say, minimum and maximum.
const Axis kWidths{true,
                   &GUILayoutEntry::minWidth,
                   &GUILayoutEntry::maxWidth,
                   &GUILayoutEntry::stretchWidth,
                   &GUILayoutGroup::childMinWidth,
                   &GUILayoutGroup::childMaxWidth,
                   &GUILayoutGroup::stretchableCountX,
                   &GUILayoutGroup::userSpecifiedWidth,
                   &RectOffset::left,
                   &RectOffset::right,
                   &RectOffset::set_left,
                   &RectOffset::set_right,
                   &GUIStyle::fixedWidth,
                   &GUIStyle::stretchWidth,
                   &GUILayoutEntry::CalcWidth,
                   &GUILayoutEntry::SetHorizontal};

// Must mirror kWidths entry for entry, with top standing for left and bottom for right.
const Axis kHeights{false,
                    &GUILayoutEntry::minHeight,
                    &GUILayoutEntry::maxHeight,
                    &GUILayoutEntry::stretchHeight,
                    &GUILayoutGroup::childMinHeight,
                    &GUILayoutGroup::childMaxHeight,
                    &GUILayoutGroup::stretchableCountY,
                    &GUILayoutGroup::userSpecifiedHeight,
                    &RectOffset::top,
                    &RectOffset::bottom,
                    &RectOffset::set_top,
                    &RectOffset::set_bottom,
                    &GUIStyle::fixedHeight,
                    &GUIStyle::stretchHeight,
                    &GUILayoutEntry::CalcHeight,
                    &GUILayoutEntry::SetVertical};

bool IsSpace(const GUILayoutEntry& entry)
{
    // A space is recognised by the identity of its style object, not by its contents. The null
    // test matters because s_SpaceStyle is itself null until spaceStyle() first runs, and a null
    // style would then match.
    return entry.m_Style && entry.m_Style.Get() == GUILayoutUtility::s_SpaceStyle.Get();
}

// An entry's margin before and after it along the axis, read once.
struct Edges
{
    int32_t lead;
    int32_t trail;
};

Edges EdgesOf(GUILayoutEntry& entry, const Axis& axis)
{
    // margin() is virtual: a group answers with its own m_Margin, which CalcSize may have
    // rewritten from its children.
    const RectOffset& margin = Deref(entry.margin());
    return {(margin.*axis.lead)(), (margin.*axis.trail)()};
}

// The size a child takes across the group: all of the room when it
// stretches, else the room held within its range.
float CrossSize(const GUILayoutEntry& child, const Axis& axis, float room)
{
    // A stretching child ignores its maximum. With a room of 300 and a range of 50 to 120 it gets
    // 300; without stretch it gets 120.
    if (child.*axis.stretch != 0)
        return room;
    return Mathf::Clamp(room, child.*axis.minSize, child.*axis.maxSize);
}

// Combines the children's ranges along one axis, then the group's own
// padding, margins, stretch and fixed size.
void CalcSize(GUILayoutGroup& group, const Axis& axis, bool stacked)
{
    GUIStyle& style = Deref(group.m_Style);
    const int32_t count = group.entries->Count();
    if (count == 0)
    {
        // An empty group is exactly as large as its padding: 4 and 6 give a minimum and maximum of
        // 10. Limits set earlier are overwritten, and the stretch and fixed size steps below are
        // not reached.
        RectOffset& padding = Deref(style.padding());
        group.*axis.minSize = group.*axis.maxSize = static_cast<float>((padding.*axis.lead)() + (padding.*axis.trail)());
        return;
    }
    // These references alias the group's fields, because PlaceChildren later reads the same totals
    // to share out the room.
    float& childMin = group.*axis.childMin;
    float& childMax = group.*axis.childMax;
    int32_t& stretchable = group.*axis.stretchableCount;
    // The fields start at 100 and keep the last pass's totals, so they must be cleared before
    // adding up.
    childMin = childMax = 0.0f;
    stretchable = 0;
    int32_t lead = 0;
    int32_t trail = 0;
    bool first = true;
    if (!stacked)
    {
        // Children overlap across the group. Widths count their margins,
        // heights do not.
        for (int32_t i = 0; i < count; ++i)
        {
            // The child's sizing has to run before its margins are read: an unstyled nested group
            // sets its margin during that call.
            GUILayoutEntry& child = Deref((*group.entries)[i]);
            (child.*axis.calc)();
            if (!IsSpace(child))
            {
                const auto [childLead, childTrail] = EdgesOf(child, axis);
                // Keeps the smallest margin on each side, the part that all non-space children
                // have in common.
                lead = first ? childLead : Mathf::Min(childLead, lead);
                trail = first ? childTrail : Mathf::Min(childTrail, trail);
                first = false;
                const float margins = axis.horizontal ? static_cast<float>(childLead + childTrail) : 0.0f;
                childMin = Mathf::Max(child.*axis.minSize + margins, childMin);
                childMax = Mathf::Max(child.*axis.maxSize + margins, childMax);
            }
            // Spaces add their stretch weight too, although their size is left out across the
            // group.
            stretchable += child.*axis.stretch;
        }
        if (axis.horizontal)
        {
            // Takes the common margins out again, since they return below as padding or as the
            // group's margin. Children of 100 with margins 4 and 4, and 80 with 10 and 10, give
            // max(108, 100) - 8 = 100.
            childMin -= static_cast<float>(lead + trail);
            childMax -= static_cast<float>(lead + trail);
        }
    }
    else
    {
        // Children follow each other; neighbours' margins overlap.
        int32_t previousTrail = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry& child = Deref((*group.entries)[i]);
            (child.*axis.calc)();
            if (!IsSpace(child))
            {
                const Edges edges = EdgesOf(child, axis);
                // Neighbours share the larger of their two margins: a trail of 4 before a lead of
                // 10 leaves a gap of 10, not 14. The first child has no gap here because its lead
                // margin is handled as the group's edge below.
                const int32_t gap = first ? 0 : Mathf::Max(previousTrail, edges.lead);
                childMin += static_cast<float>(gap) + child.*axis.minSize + group.spacing;
                childMax += static_cast<float>(gap) + child.*axis.maxSize + group.spacing;
                previousTrail = edges.trail;
                first = false;
            }
            else
            {
                // A space has no margins and leaves previousTrail and first alone, so the next
                // child still merges its margin with the last real child's.
                childMin += child.*axis.minSize;
                childMax += child.*axis.maxSize;
            }
            stretchable += child.*axis.stretch;
        }
        // The loop added spacing after each non-space child, including the last, which has no
        // follower. Three such children with a spacing of 5 add 15, and 10 remains.
        childMin -= group.spacing;
        childMax -= group.spacing;
        lead = EdgesOf(Deref((*group.entries)[0]), axis).lead;
        trail = previousTrail;
    }

    float leadPad = 0.0f;
    float trailPad = 0.0f;
    // A group with a style of its own, or one marked by ApplyOptions, keeps its children's outer
    // margins inside its rectangle.
    if (group.m_Style.Get() != GUIStyle::none().Get() || group.*axis.userSpecified)
    {
        RectOffset& padding = Deref(style.padding());
        // Padding and the outer child margin overlap as well: padding 6 with a margin of 10 insets
        // by 10.
        leadPad = static_cast<float>(Mathf::Max((padding.*axis.lead)(), lead));
        trailPad = static_cast<float>(Mathf::Max((padding.*axis.trail)(), trail));
    }
    else
    {
        // No frame of its own: the children's outer margins become the group's.
        RectOffset& own = Deref(group.m_Margin);
        (own.*axis.setLead)(lead);
        (own.*axis.setTrail)(trail);
    }
    float& minSize = group.*axis.minSize;
    float& maxSize = group.*axis.maxSize;
    // A minimum already set, for example by an option, can only be raised by the children.
    minSize = Mathf::Max(minSize, childMin + leadPad + trailPad);
    // A maximum of 0 means none was set, so the group takes its children's maximum and their
    // stretch. Children with weights 2 and 0 under a stretching style add 3.
    if (maxSize == 0.0f)
    {
        group.*axis.stretch += stretchable + ((style.*axis.styleStretch)() ? 1 : 0);
        maxSize = childMax + leadPad + trailPad;
    }
    else
    {
        // A maximum that is already set turns stretching off.
        group.*axis.stretch = 0;
    }
    // The minimum wins a conflict: a minimum of 200 with a maximum of 150 ends as 200 for both.
    maxSize = Mathf::Max(maxSize, minSize);
    const float fixedSize = (style.*axis.fixedSize)();
    // A fixed size in the style overrides everything computed above; 0 means the style has none.
    if (fixedSize != 0.0f)
    {
        minSize = maxSize = fixedSize;
        group.*axis.stretch = 0;
    }
}

// Places the children along one axis inside [position, position + size).
void PlaceChildren(GUILayoutGroup& group, const Axis& axis, bool stacked, float position, float size)
{
    const int32_t count = group.entries->Count();
    if (count == 0)
        return;
    // Children are then placed relative to the group's own corner, while the group's rectangle
    // keeps the position it was given.
    if (group.resetCoords)
        position = 0.0f;
    GUIStyle& style = Deref(group.m_Style);
    const bool styled = group.m_Style.Get() != GUIStyle::none().Get();
    if (!stacked)
    {
        if (styled)
        {
            RectOffset& padding = Deref(style.padding());
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry& child = Deref((*group.entries)[i]);
                const Edges edges = EdgesOf(child, axis);
                // Each child is inset by the larger of its margin and the padding. In a size of
                // 200 with padding 10 and margins of 4, it starts at 10 and has a room of 180.
                const float lead = static_cast<float>(Mathf::Max(edges.lead, (padding.*axis.lead)()));
                const float trail = static_cast<float>(Mathf::Max(edges.trail, (padding.*axis.trail)()));
                (child.*axis.place)(position + lead, CrossSize(child, axis, size - trail - lead));
            }
        }
        else
        {
            // The group's own margin was handed out: place against the outer box.
            RectOffset& own = Deref(group.margin());
            // Undoes the inset the parent made for this group's margin, so that each child can
            // apply its own in full. Position 10, size 100 and own margins of 4 give an outer box
            // at 6 of size 108; a child with margins 10 and 6 goes to 16 with a room of 92.
            const float outerPosition = position - static_cast<float>((own.*axis.lead)());
            const float outerSize = size + static_cast<float>((own.*axis.lead)() + (own.*axis.trail)());
            for (int32_t i = 0; i < count; ++i)
            {
                GUILayoutEntry& child = Deref((*group.entries)[i]);
                const Edges edges = EdgesOf(child, axis);
                const int32_t margins = edges.lead + edges.trail;
                (child.*axis.place)(outerPosition + static_cast<float>(edges.lead),
                                    CrossSize(child, axis, outerSize - static_cast<float>(margins)));
            }
        }
        return;
    }

    if (styled)
    {
        RectOffset& padding = Deref(style.padding());
        float leadPad = static_cast<float>((padding.*axis.lead)());
        float trailPad = static_cast<float>((padding.*axis.trail)());
        // The first and last children's outer margins are settled here, overlapping the padding,
        // as the loop below gives the first child no gap.
        leadPad = Mathf::Max(leadPad, static_cast<float>(EdgesOf(Deref((*group.entries)[0]), axis).lead));
        trailPad = Mathf::Max(trailPad, static_cast<float>(EdgesOf(Deref((*group.entries)[count - 1]), axis).trail));
        position += leadPad;
        size -= trailPad + leadPad;
    }
    const float childMin = group.*axis.childMin;
    const float childMax = group.*axis.childMax;
    const int32_t stretchable = group.*axis.stretchableCount;
    const float room = size - group.spacing * static_cast<float>(count - 1);
    float share = 0.0f;
    // The share says how far each child grows from its minimum towards its maximum. Totals of 100
    // and 300 with a room of 200 give 0.5, so a child ranging from 40 to 80 gets 60. Equal totals
    // skip the division by zero.
    if (childMin != childMax)
        share = Mathf::Clamp01((room - childMin) / (childMax - childMin));
    float extraPerStretch = 0.0f;
    // Room beyond the children's maximum goes to stretching ones by weight. A room of 400 with a
    // maximum of 300 and a total weight of 2 gives 50 per unit. Without weights the rest stays
    // empty.
    if (room > childMax && stretchable >= 1)
        extraPerStretch = (room - childMax) / static_cast<float>(stretchable);

    int32_t previousTrail = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutEntry& child = Deref((*group.entries)[i]);
        float childSize = child.*axis.minSize + (child.*axis.maxSize - child.*axis.minSize) * Mathf::Clamp01(share);
        if (!IsSpace(child))
        {
            const Edges edges = EdgesOf(child, axis);
            // Merges margins by the same rule as CalcSize; the two must agree, or the children
            // would not fit the size computed for them.
            position += static_cast<float>(Mathf::Max(previousTrail, first ? 0 : edges.lead));
            previousTrail = edges.trail;
            first = false;
        }
        childSize += extraPerStretch * static_cast<float>(child.*axis.stretch);
        (child.*axis.place)(GUILayoutEntry::Round(position), GUILayoutEntry::Round(childSize));
        // Advances by the unrounded size, so rounding errors don't add up. With sizes of 33.4 and
        // no spacing or margins, the children start at 0, 33 and 67.
        position += childSize + group.spacing;
    }
}
}  // namespace

Ref<GUILayoutGroup> GUILayoutGroup::Create()
{
    // Init runs on the finished object, not in a C++ constructor, where virtual calls would not
    // reach a derived class.
    Ref<GUILayoutGroup> group = ostrac::New<GUILayoutGroup>();
    group->Init();
    return group;
}

void GUILayoutGroup::Init()
{
    // The list and the margin must exist before Construct, which applies the style and so reaches
    // ApplyStyleSettings, where m_Margin is written.
    entries = ostrac::List<Ref<GUILayoutEntry>>::Create();
    m_Margin = RectOffset::Create();
    Construct(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::none().Get());
}

// The order of adding is the order in which GetNext returns the entries in later events.
void GUILayoutGroup::Add(GUILayoutEntry* e) { entries->Add(e); }

Ref<GUILayoutEntry> GUILayoutGroup::GetNext()
{
    if (cursor < Count())
        return (*entries)[cursor++];
    // The event is read only to word the message, and the cursor does not move on failure.
    const Ref<Event> event = Event::current();
    const std::string message = "Getting control " + std::to_string(cursor) + "'s position in a group with only " +
                                std::to_string(Count()) + " controls when doing " +
                                EventTypeText(Deref(event).rawType())->ToUtf8().c_str() + "\nAborting";
    ostrac::Raise<ostrac::ArgumentException>(message.c_str());
}

bool GUILayoutGroup::HasStyle() const { return m_Style.Get() != GUIStyle::none().Get(); }

// A vertical group overlaps its children's widths and stacks their heights; a horizontal group
// does the reverse.
void GUILayoutGroup::CalcWidth() { CalcSize(*this, kWidths, !isVertical); }

void GUILayoutGroup::CalcHeight() { CalcSize(*this, kHeights, isVertical); }

void GUILayoutGroup::SetHorizontal(float x, float width)
{
    // The base step records the group's own place first; the children are then laid out from the
    // same values.
    GUILayoutEntry::SetHorizontal(x, width);
    PlaceChildren(*this, kWidths, !isVertical, x, width);
}

void GUILayoutGroup::SetVertical(float y, float height)
{
    GUILayoutEntry::SetVertical(y, height);
    PlaceChildren(*this, kHeights, isVertical, y, height);
}

void GUILayoutGroup::ApplyStyleSettings(GUIStyle* _style)
{
    GUILayoutEntry::ApplyStyleSettings(_style);
    // Copies the four numbers instead of keeping the style's offset object, because CalcSize may
    // write to m_Margin and must not change a style that other entries use.
    RectOffset& source = Deref(Deref(_style).margin());
    RectOffset& own = Deref(m_Margin);
    own.set_left(source.left());
    own.set_right(source.right());
    own.set_top(source.top());
    own.set_bottom(source.bottom());
}

void GUILayoutGroup::ApplyOptions(const GUILayoutOptions& options)
{
    if (!options)
        return;
    // The base class handles the options common to all entries; the loop below adds what only
    // groups need.
    GUILayoutEntry::ApplyOptions(options);
    // A width request marks the height as the user's and a height request the width.
    for (const Ref<GUILayoutOption>& option : options)
    {
        switch (Deref(option).type)
        {
        case OptionType::fixedWidth:
        case OptionType::minWidth:
        case OptionType::maxWidth:
            // The mark makes CalcSize treat the children's margins on that axis as padding, even
            // when the style is GUIStyle.none.
            userSpecifiedHeight = true;
            break;
        case OptionType::fixedHeight:
        case OptionType::minHeight:
        case OptionType::maxHeight:
            userSpecifiedWidth = true;
            break;
        case OptionType::spacing:
            // IntValue accepts only a boxed integer, so a spacing boxed as a float raises
            // System.InvalidCastException.
            spacing = static_cast<float>(option->IntValue());
            break;
        default:
            break;
        }
    }
}

Ref<String> GUILayoutGroup::ToString()
{
    std::string text = EntryText()->ToUtf8().c_str();
    text += " Margins: ";
    text += MoxelString::FormatSingle(childMinHeight, String::Create("").Get())->ToUtf8().c_str();
    text += " {\n";
    // The indent is static and shared by all entries, so nested groups add to it; it is lowered
    // again before the closing brace.
    indent += 4;
    for (int32_t i = 0; i < Count(); ++i)
    {
        text += Child(i).ToString()->ToUtf8().c_str();
        text += "\n";
    }
    indent -= 4;
    // A negative indent would turn into a huge size_t, hence the floor at 0.
    text += std::string(static_cast<size_t>(indent > 0 ? indent : 0), ' ') + "}";
    return String::Create(text.c_str());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUILayoutGroup, MoxelEngine::GUILayoutEntry)
{
    OSTRAC_FIELDS(entries, isVertical, resetCoords, spacing, sameSize, isWindow, windowID);
    OSTRAC_FIELDS(cursor, stretchableCountX, stretchableCountY, userSpecifiedWidth, userSpecifiedHeight, childMinWidth,
                  childMaxWidth, childMinHeight, childMaxHeight, m_Margin)
        .Private();
    // Groups created from a script type get their list, margin and style through this constructor.
    klass.Constructor(&MoxelEngine::GUILayoutGroup::Init);
}
