/*
 * Exercises the mapping from a typed or stored preset key to a file, and the walk that gathers
 * parameter nodes from a state tree. The fixture fills three folder roots with small presets, then
 * two table-driven tests push keys through the lenient lookup, which searches the roots, and the
 * strict lookup, which answers with paths below the presets root. Both signal a refused key with
 * an empty file, so results are compared by full path name, which is empty for such a file. The
 * tree test needs neither store nor folders.
 */
#include "state/PresetStore.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

namespace
{
// Members are initialised in declaration order, so home has to stay first: root, user and shared
// are read from it.
class PresetKeyResolution : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "key-resolution" };
    PresetStore store;
    juce::File root = home.presetsRoot();
    juce::File user = home.userMaker();
    juce::File shared = home.sharedMaker();

    void SetUp() override
    {
        store.presetsRoot = root;
        store.productName = "ZELMO";

        for (const auto& f : { root.getChildFile ("Factory/Default.wex"), root.getChildFile ("Bass/Pick Attack.wex"),
                               root.getChildFile ("User/Mine.wex"), root.getChildFile ("Loose.wex"),
                               root.getChildFile ("User/Name.WEX.wex"),
                               user.getChildFile ("User/Old Sound.wex"), user.getChildFile ("Bass/Only Legacy.wex"),
                               shared.getChildFile ("User/Shared.wex"), shared.getChildFile ("Top.wex") })
            testenv::writeTextFile (f, "<ZELMOParams/>");
        // A directory that carries the preset ending, so that a lookup meets a path which exists
        // but is not a file.
        root.getChildFile ("Folder.wex").createDirectory();
    }
};

TEST_F (PresetKeyResolution, Lenient)
{
    struct Case { const char* key; juce::File expected; };
    // A key found nowhere still yields a path below the presets root, as "Bass/Missing" shows. A
    // bare name is also looked up below User: "Mine" gives User/Mine.wex. One lower-case ".wex" is
    // dropped before the ending is added, so "User/Name.WEX" keeps its own ending and becomes
    // User/Name.WEX.wex.
    const Case cases[] = {
        { "Factory/Default", root.getChildFile ("Factory/Default.wex") },
        { "  Factory\\Default.wex  ", root.getChildFile ("Factory/Default.wex") },
        { "//Factory/Default", root.getChildFile ("Factory/Default.wex") },
        { "Bass/Pick Attack.wex", root.getChildFile ("Bass/Pick Attack.wex") },
        { "User/Old Sound", user.getChildFile ("User/Old Sound.wex") },
        { "Bass/Only Legacy", user.getChildFile ("Bass/Only Legacy.wex") },
        { "ZELMO/Presets/Bass/Pick Attack", root.getChildFile ("Bass/Pick Attack.wex") },
        { "Bass/Missing", root.getChildFile ("Bass/Missing.wex") },
        { "User/Name.WEX", root.getChildFile ("User/Name.WEX.wex") },
        { "Mine", root.getChildFile ("User/Mine.wex") },
        { "Loose", root.getChildFile ("Loose.wex") },
        { "Old Sound", user.getChildFile ("User/Old Sound.wex") },
        { "Shared", shared.getChildFile ("User/Shared.wex") },
        { "Top", shared.getChildFile ("Top.wex") },
        { "Nothing", root.getChildFile ("Nothing.wex") },
        { "Folder", root.getChildFile ("Folder.wex") },
        { ".wex", root.getChildFile (".wex") },
        // Rejected keys give the empty file.
        { "", {} },
        { "   ", {} },
        { "../Outside", {} },
        { "Bass/../Pick Attack", {} },
        { "My..Sound", {} },
        { "a:b", {} },
        { "Bass/a:b", {} },
        { "~/Escape", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("key '") + c.key + "'");
        EXPECT_EQ (store.findPresetFile (c.key).getFullPathName(), c.expected.getFullPathName());
    }
}

TEST_F (PresetKeyResolution, Strict)
{
    struct Case { const char* key; juce::File expected; };
    // No file named x exists in the fixture, so the strict lookup must answer without looking at
    // the disk. It takes keys below User in either letter case, plus "Factory/Default"; other
    // folders, bare names and the product prefix are refused.
    const Case cases[] = {
        { "User/x", root.getChildFile ("User/x.wex") },
        { "/User/x", root.getChildFile ("User/x.wex") },
        { "User\\x", root.getChildFile ("User/x.wex") },
        { "User/x.wex", root.getChildFile ("User/x.wex") },
        { "  user/x  ", root.getChildFile ("user/x.wex") },
        { "User/x.WEX", root.getChildFile ("User/x.WEX.wex") },
        { "User/Sub/x", root.getChildFile ("User/Sub/x.wex") },
        { "Factory/Default", root.getChildFile ("Factory/Default.wex") },
        { "", {} },
        { "Default", {} },
        { "Bass/Pick Attack", {} },
        { "User/../x", {} },
        { "User/a:b", {} },
        { "User/My..Sound", {} },
        { "Users/x", {} },
        { "ZELMO/Presets/User/x", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("key '") + c.key + "'");
        EXPECT_EQ (store.resolvePresetFile (c.key).getFullPathName(), c.expected.getFullPathName());
    }
}

TEST (CollectParamNodes, PreOrderAtAnyDepth)
{
    juce::ValueTree root ("ZELMOParams");
    juce::ValueTree a ("PARAM"), b ("PARAM"), c ("OTHER"), d ("PARAM");
    a.setProperty ("id", "a", nullptr);
    b.setProperty ("id", "b", nullptr);
    d.setProperty ("id", "d", nullptr);
    // The tree becomes root with children a and c, where b sits in a and d sits in c. Since c has
    // another type it must not be collected itself, yet the walk has to pass through it to reach
    // d.
    a.appendChild (b, nullptr);
    c.appendChild (d, nullptr);
    root.appendChild (a, nullptr);
    root.appendChild (c, nullptr);

    juce::Array<juce::ValueTree> nodes;
    collectParamNodes (root, nodes);

    // Stops the test before the indexed reads below if the count is wrong.
    ASSERT_EQ (nodes.size(), 3);
    EXPECT_EQ (nodes[0]["id"].toString(), "a");
    EXPECT_EQ (nodes[1]["id"].toString(), "b");
    EXPECT_EQ (nodes[2]["id"].toString(), "d");
}
} // namespace
