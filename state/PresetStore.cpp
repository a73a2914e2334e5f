/*
 * Turns preset keys such as "Factory/Default" into files and moves such files into the live
 * parameters. findPresetFile looks at the disk and falls back to the legacy roots, while
 * resolvePresetFile only builds a path. A load has two steps: readPresetTree parses, validates and
 * normalises without setting a parameter, then applyPresetTree sets the values, so a file that
 * fails to read changes nothing. Both steps do nothing while parameters is null.
 */
#include "state/PresetStore.h"

#include "engine/ParameterIds.h"
#include "engine/PluginFolders.h"
#include "state/FactoryPresets.h"
#include "state/ParameterStateTree.h"
#include "state/PresetFiles.h"

namespace
{
constexpr const char* presetExtension = ".wex";

juce::String withoutLeadingSlashes (juce::String key)
{
    // getChildFile takes a path with a leading slash as absolute on POSIX systems and would drop
    // the root, so "//User/Lead" has to become "User/Lead" first.
    while (key.startsWithChar ('/'))
        key = key.substring (1);
    return key;
}

// The name before an exact lower-case ".wex" ending; any other spelling of
// the ending stays part of the name.
juce::String withoutPresetExtension (const juce::String& key)
{
    if (key.endsWithIgnoreCase (presetExtension) && key.contains (presetExtension))
        return key.upToLastOccurrenceOf (presetExtension, false, false);
    return key;
}

// Only a regular file counts: a pipe or device named like a preset would
// block or never end when read.
bool isFound (const juce::File& file)
{
    return PresetFiles::isRegularFileAfterLinks (file);
}
} // namespace

juce::File PresetStore::findPresetFile (const juce::String& keyIn) const
{
    // A key of " /Factory\Default.wex " is trimmed, gets forward slashes, loses its ending and
    // then its leading slash; the resulting "Factory/Default" names Factory/Default.wex below a
    // root.
    auto key = keyIn.trim().replaceCharacter ('\\', '/');
    if (key.isEmpty())
        return {};

    if (key.endsWithIgnoreCase (presetExtension))
        key = withoutPresetExtension (key).trim();

    key = withoutLeadingSlashes (key);
    if (key.contains ("..") || key.containsChar (':'))
        return {};

    const auto name = key + presetExtension;
    const auto legacyRoots = PluginFolders::legacyPresetRoots();

    if (key.containsChar ('/'))
    {
        const auto candidate = presetsRoot.getChildFile (name);
        // getChildFile returns an absolute path as it stands, and on POSIX systems a leading "~"
        // counts as one. Such a key passes the checks above and is stopped here.
        if (! candidate.isAChildOf (presetsRoot))
            return {};
        if (isFound (candidate))
            return candidate;

        for (const auto& root : legacyRoots)
        {
            const auto legacy = root.getChildFile (name);
            if (isFound (legacy) && legacy.isAChildOf (root))
                return legacy;
        }

        // Nothing was found, yet the path in the presets folder is still returned, so a caller has
        // to test that the file exists, as loadDefaultPreset does.
        return candidate;
    }

    // A bare "Lead" is tried as User/Lead.wex, then as Lead.wex directly in the presets folder,
    // then as the same pair in each legacy root. The first hit wins, and the Factory folder is not
    // searched for bare names.
    const auto user = presetsRoot.getChildFile ("User").getChildFile (name);
    if (isFound (user) && user.isAChildOf (presetsRoot))
        return user;

    const auto direct = presetsRoot.getChildFile (name);
    if (isFound (direct))
        return direct.isAChildOf (presetsRoot) ? direct : juce::File();

    for (const auto& root : legacyRoots)
    {
        for (const auto& legacy : { root.getChildFile ("User").getChildFile (name), root.getChildFile (name) })
            if (isFound (legacy) && legacy.isAChildOf (root))
                return legacy;
    }

    return direct.isAChildOf (presetsRoot) ? direct : juce::File();
}

juce::File PresetStore::resolvePresetFile (const juce::String& keyIn) const
{
    auto key = keyIn.trim();
    if (key.isEmpty())
        return {};

    if (key.endsWithIgnoreCase (presetExtension))
        key = withoutPresetExtension (key);

    key = withoutLeadingSlashes (key.replaceCharacter ('\\', '/'));

    if (key.contains ("..") || key.containsChar (':'))
        return {};

    // A bare "Lead", which findPresetFile would accept, is rejected here: a key has to name its
    // folder, in upper or lower case.
    if (! key.startsWithIgnoreCase ("Factory/") && ! key.startsWithIgnoreCase ("User/"))
        return {};

    const auto candidate = presetsRoot.getChildFile (key + presetExtension);
    return candidate.isAChildOf (presetsRoot) ? candidate : juce::File();
}

void collectParamNodes (const juce::ValueTree& node, juce::Array<juce::ValueTree>& out)
{
    if (node.hasType ("PARAM"))
        out.add (node);

    for (const auto& child : node)
        collectParamNodes (child, out);
}

std::unique_ptr<PresetStore> createPresetStore (juce::AudioProcessorValueTreeState& parameters)
{
    auto store = std::make_unique<PresetStore>();
    // The store keeps a plain pointer and owns nothing behind it, so the parameters must outlive
    // the store.
    store->parameters = &parameters;
    store->productName = "ZELMO";
    store->presetsRoot = PluginFolders::presetsRoot (store->productName);

    // Failures here surface as an incomplete factory installation.
    store->presetsRoot.createDirectory();
    store->presetsRoot.getChildFile ("Factory").createDirectory();
    store->presetsRoot.getChildFile ("User").createDirectory();

    migrateLegacyUserPresets (store->presetsRoot);
    installFactoryPresets (store->presetsRoot);
    return store;
}

void loadDefaultPreset (const PresetStore& store)
{
    const auto file = store.findPresetFile ("Factory/Default");
    if (file.existsAsFile())
        store.loadPresetFile (file);
}

// Each failed step gives an invalid tree, which loadPresetFile reports as false before a parameter
// is set.
juce::ValueTree PresetStore::readPresetTree (const juce::File& file) const
{
    using namespace ParameterStateTree;

    if (parameters == nullptr || file == juce::File() || ! file.existsAsFile())
        return {};

    const auto xml = PresetFiles::readPresetXml (file);
    // A newer version may have written entries this one does not know; the
    // normalisation below drops them.
    if (xml == nullptr || ! isValidParameterXml (*xml, *parameters, UnknownParameterIds::ignore))
        return {};

    auto tree = parameterTreeFromXml (*xml);
    if (! tree.isValid())
        return {};

    tree.removeProperty (isStateAProperty, nullptr);
    if (! normaliseParameterTree (tree, *parameters, {}))
        return {};

    return tree;
}

// Taking the tree by value copies only a handle: ValueTree copies share their nodes, so the bypass
// entry written here also shows in the caller's tree.
void PresetStore::applyPresetTree (juce::ValueTree tree) const
{
    using namespace ParameterStateTree;

    if (parameters == nullptr || ! tree.isValid())
        return;

    // The file's bypass never reaches the plug-in: the live value is written
    // over it.
    if (auto* bypass = parameters->getParameter (ParameterIds::bypassOn))
        setParamChild (tree, ParameterIds::bypassOn, bypass->convertFrom0to1 (bypass->getValue()));

    juce::Array<juce::ValueTree> nodes;
    collectParamNodes (tree, nodes);

    for (const auto& node : nodes)
    {
        const auto id = node[idProperty].toString().trim();
        if (id.isEmpty() || id == ParameterIds::bypassOn)
            continue;

        auto* parameter = parameters->getParameter (id);
        if (parameter == nullptr)
            continue;

        const auto text = node[valueProperty].toString().trim();
        if (text.isEmpty())
            continue;

        // Entries hold real values, but the host is told 0 to 1: on a linear range of 0 to 100,
        // "50" is sent as 0.5.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) text.getDoubleValue()));
    }
}

bool PresetStore::loadPresetFile (const juce::File& file) const
{
    const auto tree = readPresetTree (file);
    if (! tree.isValid())
        return false;

    applyPresetTree (tree);
    return true;
}
