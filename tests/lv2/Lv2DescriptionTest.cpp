// The LV2 bundle's description as an LV2 host reads it through lilv: the
// plug-in's class and version, and the labelled points of its choice and
// on/off parameters, each of which, sent back by patch:Set, must select the
// choice it names.

#include "engine/InstructionSet.h"
#include "tests/lv2/Lv2Host.h"
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <cstdlib>
#include <map>

namespace
{
// A lilv world that sees only this bundle and the system's specifications.
class World
{
public:
    World()
    {
        const auto bundleParent = juce::File (ZELMO_LV2_BUNDLE).getParentDirectory().getFullPathName();
        ::setenv ("LV2_PATH", (bundleParent + ":/usr/lib/lv2").toRawUTF8(), 1);
        lilv_world_load_all (world);
        auto* uri = node (ZELMO_LV2_URI);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);

        // lilv reads the description behind the manifest only on demand.
        if (plugin != nullptr)
            lilv_world_load_resource (world, uri);
    }

    ~World()
    {
        for (auto* n : nodes)
            lilv_node_free (n);
        lilv_world_free (world);
    }

    LilvNode* node (const juce::String& uri)
    {
        nodes.push_back (lilv_new_uri (world, uri.toRawUTF8()));
        return nodes.back();
    }

    // The single value of subject's property, or null.
    LilvNode* get (const LilvNode* subject, const juce::String& property)
    {
        nodes.push_back (lilv_world_get (world, subject, node (property), nullptr));
        return nodes.back();
    }

    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;

private:
    std::vector<LilvNode*> nodes;
};

const juce::String lv2Core = "http://lv2plug.in/ns/lv2core#";

TEST (Lv2Description, DistortionClassAndTheBuildVersion)
{
    World w;
    ASSERT_NE (w.plugin, nullptr);

    const auto* pluginClass = lilv_plugin_get_class (w.plugin);
    ASSERT_NE (pluginClass, nullptr);
    EXPECT_STREQ (lilv_node_as_uri (lilv_plugin_class_get_uri (pluginClass)), (lv2Core + "DistortionPlugin").toRawUTF8());

    // LV2 keeps the major version in the URI; minor and micro come from the
    // build's version, and the release's revision is the whole of it.
    const auto parts = juce::StringArray::fromTokens (ZELMO_VERSION, ".", {});
    ASSERT_EQ (parts.size(), 3);
    const auto* subject = lilv_plugin_get_uri (w.plugin);

    auto* minor = w.get (subject, lv2Core + "minorVersion");
    auto* micro = w.get (subject, lv2Core + "microVersion");
    ASSERT_TRUE (minor != nullptr && micro != nullptr);
    EXPECT_EQ (lilv_node_as_int (minor), parts[1].getIntValue());
    EXPECT_EQ (lilv_node_as_int (micro), parts[2].getIntValue());

    auto* release = w.get (subject, "http://usefulinc.com/ns/doap#release");
    ASSERT_NE (release, nullptr);
    auto* revision = w.get (release, "http://usefulinc.com/ns/doap#revision");
    ASSERT_NE (revision, nullptr);
    EXPECT_STREQ (lilv_node_as_string (revision), ZELMO_VERSION);
}

struct LabelledPoint
{
    juce::String label;
    float value;
};

// The labelled points of one parameter, as the description gives them.
std::vector<LabelledPoint> labelledPoints (World& w, const juce::String& id)
{
    std::vector<LabelledPoint> points;
    auto* parameter = w.node (juce::String (ZELMO_LV2_URI) + ":" + id);
    auto* found = lilv_world_find_nodes (w.world, parameter, w.node (lv2Core + "scalePoint"), nullptr);

    LILV_FOREACH (nodes, i, found)
    {
        const auto* point = lilv_nodes_get (found, i);
        auto* label = w.get (point, "http://www.w3.org/2000/01/rdf-schema#label");
        auto* value = w.get (point, "http://www.w3.org/1999/02/22-rdf-syntax-ns#value");
        if (label != nullptr && value != nullptr)
            points.push_back ({ lilv_node_as_string (label), lilv_node_as_float (value) });
    }

    lilv_nodes_free (found);
    return points;
}

TEST (Lv2Description, EachLabelledValueSelectsTheChoiceItNames)
{
    // A hot signal through filters and drive: every choice of these
    // parameters changes the output.
    constexpr double rate = 48000.0;
    constexpr int block = 512, settled = 4800;
    const auto input = signals::sine (2, 24000, rate, 220.0, 1.0f);
    const render::ParameterValues audible { { "slam", 60.0f }, { "outputGain", 24.0f }, { "outLowCutFreq", 300.0f }, { "outHighCutFreq", 6000.0f } };

    World w;
    ASSERT_NE (w.plugin, nullptr);

    // The plug-in runs the build of the hot loops that it picks at load; the
    // render in process runs the same one, so the two agree far below the
    // chain's own rounding sensitivity.
    struct LoadTimeBuild
    {
        LoadTimeBuild() { InstructionSet::useWide (InstructionSet::wideAvailable()); }
        ~LoadTimeBuild() { InstructionSet::useWide (false); }
    } loadTimeBuild;

    for (const auto* id : { "clipMode", "filterPosition", "wetPolarity", "bypassOn" })
    {
        const auto points = labelledPoints (w, id);
        ASSERT_GE (points.size(), 2u) << id;

        std::map<juce::String, juce::AudioBuffer<float>> byLabel;
        for (const auto& point : points)
        {
            SCOPED_TRACE (juce::String (id) + " " + point.label + " at " + juce::String (point.value));

            // The same choice selected in-process by its text.
            auto processor = render::makePrepared (rate, block, 2);
            auto* parameter = processor->parameters.getParameter (id);
            const auto index = parameter->getAllValueStrings().indexOf (point.label);
            ASSERT_GE (index, 0);
            render::setParameters (*processor, audible);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
            const auto expected = render::process (*processor, input, block);

            auto values = audible;
            values.emplace_back (id, point.value);
            const auto r = lv2::render (input, rate, values, block);
            ASSERT_EQ (r.exitCode, 0) << r.output;

            for (int ch = 0; ch < 2; ++ch)
                EXPECT_LT (signals::maxDifference (r.audio, expected, ch, settled), 1.0e-4f) << ch;

            byLabel[point.label] = r.audio;
        }

        // The check can tell the choices apart.
        for (auto a = byLabel.begin(); a != byLabel.end(); ++a)
            for (auto b = std::next (a); b != byLabel.end(); ++b)
                EXPECT_GT (signals::maxDifference (a->second, b->second, 0, settled), 1.0e-2f) << id << ": " << a->first << " / " << b->first;
    }
}
} // namespace
