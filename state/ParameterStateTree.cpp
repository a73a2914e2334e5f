/*
 * Together these functions turn stored XML into a tree that the parameters can take. A restore
 * chains them: check the XML, convert it, migrate old filter values, then normalise against the
 * parameter set. The check and the normalisation read numbers through the same strict parser, so
 * they agree on what a number is. Conversion leaves attribute values as text, and normalisation
 * replaces the parameter values by doubles within their range.
 */
#include "state/ParameterStateTree.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
// ASCII digits only; digits of other scripts are refused.
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

juce::RangedAudioParameter* findParameter (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    return id.isEmpty() ? nullptr : parameters.getParameter (id);
}

// Clamps while still in double: 1e300 becomes the range's end rather than overflowing in the
// conversion to float.
float clampAndSnap (const juce::RangedAudioParameter& parameter, double value)
{
    const auto& range = parameter.getNormalisableRange();
    const auto clamped = juce::jlimit ((double) range.start, (double) range.end, value);
    return range.snapToLegalValue ((float) clamped);
}
} // namespace

// Walks the text against the grammar first and converts it only when the whole of it fits.
bool parseStrictNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    // Counts digits on both sides of the point, so ".5" and "5." pass while "." and empty text
    // fail.
    int digits = 0;
    while (isDigit (*p))
    {
        ++p;
        ++digits;
    }

    if (*p == '.')
    {
        ++p;
        while (isDigit (*p))
        {
            ++p;
            ++digits;
        }
    }

    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;

        int exponentDigits = 0;
        while (isDigit (*p))
        {
            ++p;
            ++exponentDigits;
        }

        if (exponentDigits == 0)
            return false;
    }

    // Anything left over refuses the text: "1,5" stops at the comma, "0x10" at the x.
    if (! p.isEmpty())
        return false;

    const auto value = trimmed.getDoubleValue();
    // Well-formed text can still exceed what a double holds, as 1e999 does.
    if (! std::isfinite (value))
        return false;

    result = value;
    return true;
}

bool isValidParameterXml (const juce::XmlElement& xml, const juce::AudioProcessorValueTreeState& parameters, UnknownParameterIds unknownIds)
{
    if (! xml.getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return false;

    // The first number seen for each id, to compare repeats against.
    std::unordered_map<juce::String, double> seen;

    for (auto* child : xml.getChildIterator())
    {
        // A text node is not a parameter, and the tree conversion cannot hold it.
        if (child->isTextElement() || ! child->getTagName().equalsIgnoreCase ("PARAM"))
            return false;

        // Text inside the element counts as a child too, so it is refused as well.
        if (child->getFirstChildElement() != nullptr)
            return false;

        if (! child->hasAttribute ("id") || ! child->hasAttribute ("value"))
            return false;

        const auto id = child->getStringAttribute ("id");
        if (findParameter (parameters, id) == nullptr)
        {
            // Passes over the entry before its value is parsed or remembered.
            if (unknownIds == UnknownParameterIds::ignore)
                continue;
            return false;
        }

        double value = 0.0;
        if (! parseStrictNumber (child->getStringAttribute ("value"), value))
            return false;

        // Compares numbers, not text: "1" and "1.0" agree, "1" and "2" refuse the document.
        const auto [it, inserted] = seen.emplace (id, value);
        if (! inserted && it->second != value)
            return false;
    }

    return true;
}

juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml)
{
    if (xml.isTextElement() || xml.getTagName().isEmpty())
        return {};

    juce::ValueTree tree { juce::Identifier (xml.getTagName()) };

    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        const auto name = xml.getAttributeName (i);
        if (name.isNotEmpty() && ! name.startsWith ("base64:"))
            tree.setProperty (name, xml.getAttributeValue (i), nullptr);
    }

    for (auto* child : xml.getChildIterator())
    {
        if (child->isTextElement())
            continue;

        // Recurses once per nesting level, so the depth of the XML must be bounded before it gets
        // here.
        auto childTree = parameterTreeFromXml (*child);
        if (childTree.isValid())
            tree.appendChild (childTree, nullptr);
    }

    return tree;
}

void migrateLegacyFilterBoundaryValues (juce::ValueTree& tree)
{
    using namespace ParameterStateTree;

    // The property's presence alone counts, whatever its value. Without this check a 10 Hz setting
    // stored after the migration would be turned into off.
    if (! tree.isValid() || tree.hasProperty (filterOffVersionProperty))
        return;

    // Pre-order walk with an explicit stack: trees read from documents are
    // depth-limited, but nothing here should depend on that.
    std::vector<juce::ValueTree> pending { tree };
    while (! pending.empty())
    {
        auto node = pending.back();
        pending.pop_back();

        if (node.hasType (paramType))
        {
            const auto id = node.getProperty (idProperty).toString();
            const auto value = (float) (double) node.getProperty (valueProperty, 0.0);

            // The tolerance absorbs rounding in the stored text: 10.00005 becomes 0, 10.5 stays.
            // Near 20000 neighbouring floats lie about 0.002 apart, so there only 20000 itself
            // matches.
            if (id == "outLowCutFreq" && std::abs (value - 10.0f) <= 0.0001f)
                node.setProperty (valueProperty, 0.0, nullptr);
            else if (id == "outHighCutFreq" && std::abs (value - 20000.0f) <= 0.0001f)
                node.setProperty (valueProperty, 20001.0, nullptr);
        }

        // Pushed last to first, so the first child is popped next.
        for (int i = node.getNumChildren(); --i >= 0;)
            pending.push_back (node.getChild (i));
    }

    // Set even when no value moved, so later calls return at once.
    tree.setProperty (filterOffVersionProperty, 1, nullptr);
}

bool normaliseParameterTree (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters, const juce::StringArray& skippedIds)
{
    using namespace ParameterStateTree;

    if (! tree.isValid() || tree.getType() != parameters.state.getType())
        return false;

    auto copy = tree.createCopy();
    juce::StringArray accepted;

    // The index advances only past a kept child, because a removal shifts the next one into its
    // place.
    for (int i = 0; i < copy.getNumChildren();)
    {
        auto child = copy.getChild (i);

        // The framework's replaceState binds a parameter to any child carrying
        // its id, whatever the child's type, and keeps the child in every later
        // save: only exact "PARAM" children may reach the parameters.
        if (! child.hasType (paramType))
        {
            copy.removeChild (i, nullptr);
            continue;
        }

        const auto id = child.getProperty (idProperty).toString();
        auto* parameter = findParameter (parameters, id);

        // Dropped before its value is parsed, so a bad number in a repeated or skipped entry does
        // not fail the tree.
        if (parameter == nullptr || skippedIds.contains (id) || accepted.contains (id))
        {
            copy.removeChild (i, nullptr);
            continue;
        }

        double value = 0.0;
        if (! parseStrictNumber (child.getProperty (valueProperty).toString(), value))
            return false;

        // child refers to the node inside copy, so these edits land there.
        child.removeAllChildren (nullptr);
        child.setProperty (valueProperty, (double) clampAndSnap (*parameter, value), nullptr);
        accepted.add (id);
        ++i;
    }

    for (auto* p : parameters.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr)
            continue;

        const auto& id = parameter->paramID;
        if (skippedIds.contains (id) || accepted.contains (id))
            continue;

        // getDefaultValue is normalised while the tree stores real values: 0.25 on a linear range
        // of 0 to 10 is stored as 2.5.
        const auto defaultValue = parameter->getNormalisableRange().convertFrom0to1 (parameter->getDefaultValue());
        setParamChild (copy, id, (double) defaultValue);
        accepted.add (id);
    }

    // Rebinds the caller's handle; other handles to the former tree still see its old content.
    tree = copy;
    return true;
}

void removeGlobalStateEntries (juce::ValueTree& tree)
{
    tree.removeProperty (ParameterStateTree::isStateAProperty, nullptr);
    removeParamChildrenWithId (tree, "bypassOn");
}

void removeParamChildrenWithId (juce::ValueTree& tree, const juce::String& id)
{
    using namespace ParameterStateTree;

    // Runs backwards, so a removal does not shift children still to be visited.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
            tree.removeChild (i, nullptr);
    }
}

void setParamChild (juce::ValueTree& tree, const juce::String& id, double value)
{
    using namespace ParameterStateTree;

    // Matches by id alone, whatever the child's type, and updates the first match.
    auto child = tree.getChildWithProperty (idProperty, id);
    if (! child.isValid())
    {
        child = juce::ValueTree (paramType);
        child.setProperty (idProperty, id, nullptr);
        tree.appendChild (child, nullptr);
    }

    child.setProperty (valueProperty, value, nullptr);
}
