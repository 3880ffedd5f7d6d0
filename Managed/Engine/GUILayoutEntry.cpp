// GUILayoutEntry: the plain entry's sizing rules (style settings and
// options), its placement and its diagnostic text.
#include "Managed/Engine/GUILayoutEntry.h"

#include <cmath>
#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;
using OptionType = GUILayoutOption::Type;

std::string FloatText(float value) { return MoxelString::FormatSingle(value, String::Create("").Get())->ToUtf8().c_str(); }
}  // namespace

Rect GUILayoutEntry::kDummyRect{0.0f, 0.0f, 1.0f, 1.0f};
int32_t GUILayoutEntry::indent = 0;

float GUILayoutEntry::Round(float value) { return std::round(value); }

Ref<GUILayoutEntry> GUILayoutEntry::Create(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight,
                                           GUIStyle* _style)
{
    Ref<GUILayoutEntry> entry = ostrac::New<GUILayoutEntry>();
    entry->Construct(_minWidth, _maxWidth, _minHeight, _maxHeight, _style);
    return entry;
}

Ref<GUILayoutEntry> GUILayoutEntry::Create(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight,
                                           GUIStyle* _style, const GUILayoutOptions& options)
{
    Ref<GUILayoutEntry> entry = ostrac::New<GUILayoutEntry>();
    entry->Construct(_minWidth, _maxWidth, _minHeight, _maxHeight, _style, options);
    return entry;
}

void GUILayoutEntry::InitFields() { m_Style = GUIStyle::none(); }

void GUILayoutEntry::Construct(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style)
{
    InitFields();
    minWidth = _minWidth;
    maxWidth = _maxWidth;
    minHeight = _minHeight;
    maxHeight = _maxHeight;
    Ref<GUIStyle> chosen = _style;
    if (!chosen)
        chosen = GUIStyle::none();
    set_style(chosen.Get());
}

void GUILayoutEntry::Construct(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style,
                               const GUILayoutOptions& options)
{
    InitFields();
    minWidth = _minWidth;
    maxWidth = _maxWidth;
    minHeight = _minHeight;
    maxHeight = _maxHeight;
    m_Style = _style;
    ApplyStyleSettings(_style);
    ApplyOptions(options);
}

void GUILayoutEntry::set_style(GUIStyle* value)
{
    m_Style = value;
    ApplyStyleSettings(value);
}

Ref<RectOffset> GUILayoutEntry::margin()
{
    GUIStyle& style = Deref(m_Style);
    if (!m_StyleMargin || m_StyleMarginOwner != &style)
    {
        m_StyleMargin = style.margin();
        m_StyleMarginOwner = &style;
    }
    return m_StyleMargin;
}

void GUILayoutEntry::SetHorizontal(float x, float width)
{
    rect.set_x(x);
    rect.set_width(width);
}

void GUILayoutEntry::SetVertical(float y, float height)
{
    rect.set_y(y);
    rect.set_height(height);
}

void GUILayoutEntry::ApplyStyleSettings(GUIStyle* _style)
{
    GUIStyle& applied = Deref(_style);
    stretchWidth = (applied.fixedWidth() == 0.0f && applied.stretchWidth()) ? 1 : 0;
    stretchHeight = (applied.fixedHeight() == 0.0f && applied.stretchHeight()) ? 1 : 0;
    m_Style = _style;
}

void GUILayoutEntry::ApplyOptions(const GUILayoutOptions& options)
{
    if (!options)
        return;
    for (const Ref<GUILayoutOption>& entry : options)
    {
        const GUILayoutOption& option = Deref(entry);
        switch (option.type)
        {
        case OptionType::fixedWidth:
            minWidth = maxWidth = option.FloatValue();
            stretchWidth = 0;
            break;
        case OptionType::fixedHeight:
            minHeight = maxHeight = option.FloatValue();
            stretchHeight = 0;
            break;
        case OptionType::minWidth:
            minWidth = option.FloatValue();
            if (minWidth > maxWidth)
                maxWidth = minWidth;
            break;
        case OptionType::maxWidth:
            maxWidth = option.FloatValue();
            if (maxWidth < minWidth)
                minWidth = maxWidth;
            stretchWidth = 0;
            break;
        case OptionType::minHeight:
            minHeight = option.FloatValue();
            if (minHeight > maxHeight)
                maxHeight = minHeight;
            break;
        case OptionType::maxHeight:
            maxHeight = option.FloatValue();
            if (maxHeight < minHeight)
                minHeight = maxHeight;
            stretchHeight = 0;
            break;
        case OptionType::stretchWidth:
            stretchWidth = option.IntValue();
            break;
        case OptionType::stretchHeight:
            stretchHeight = option.IntValue();
            break;
        default:
            break;
        }
    }
    if (maxWidth != 0.0f && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0.0f && maxHeight < minHeight)
        maxHeight = minHeight;
}

Ref<String> GUILayoutEntry::EntryText()
{
    const ostrac::Class* klass = GetClass();
    const std::string typeName = std::string(klass->GetNamespace()) + "." + klass->GetName();
    Ref<String> styleName = m_Style ? m_Style->name() : String::Create("NULL");
    std::string text(static_cast<size_t>(indent > 0 ? indent : 0), ' ');
    text += MoxelString::Format("{1}-{0} (x:{2}-{3}, y:{4}-{5})", styleName, String::Create(typeName.c_str()), rect.x(),
                                rect.x() + rect.width(), rect.y(), rect.y() + rect.height())
                ->ToUtf8()
                .c_str();
    text += "   -   W: " + FloatText(minWidth) + "-" + FloatText(maxWidth) + (stretchWidth != 0 ? "+" : "");
    text += ", H: " + FloatText(minHeight) + "-" + FloatText(maxHeight) + (stretchHeight != 0 ? "+" : "");
    return String::Create(text.c_str());
}

Ref<String> GUILayoutEntry::ToString() { return EntryText(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUILayoutEntry, ostrac::Object)
{
    OSTRAC_FIELDS(minWidth, maxWidth, minHeight, maxHeight, rect, stretchWidth, stretchHeight);
    OSTRAC_FIELDS(m_Style).Private();
    OSTRAC_STATIC_FIELD(kDummyRect);
    OSTRAC_STATIC_FIELD(indent);
}
