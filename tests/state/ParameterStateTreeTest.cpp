/*
 * Feeds short XML texts to the functions that parse, check, migrate and normalise the parameter
 * state, and compares the resulting trees. Text goes through treeFromText into a ValueTree, the
 * function under test changes that tree, and valueOf and countOf read it back. The validity check
 * works on the XML before any tree is made. One processor, built once for the suite, supplies the
 * parameters that the check and the normalisation are given. The number parser is tested without
 * it.
 */
#include "engine/ZelmoAudioProcessor.h"
#include "state/ParameterStateTree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class ParameterStateTreeTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the first test of the suite, so the tests share one
    // processor instead of building one each.
    static void SetUpTestSuite() { processor = std::make_unique<ZelmoAudioProcessor>(); }
    // Destroys the processor while the program is still running normally; a static pointer left
    // full would be cleaned up only at exit.
    static void TearDownTestSuite() { processor.reset(); }

    // Valid only between SetUpTestSuite and TearDownTestSuite, as it dereferences the shared
    // pointer.
    static juce::AudioProcessorValueTreeState& params() { return processor->parameters; }

    static juce::ValueTree treeFromText (const juce::String& xmlText)
    {
        // Text that does not parse gives an invalid tree here rather than a null dereference.
        auto xml = juce::parseXML (xmlText);
        return xml != nullptr ? parameterTreeFromXml (*xml) : juce::ValueTree();
    }

    // Looks at direct children of the PARAM type and returns the first match, so a second entry
    // with the same id goes unseen. With no match the var is void, which reads as 0.0 when cast to
    // double.
    static juce::var valueOf (const juce::ValueTree& tree, const juce::String& id)
    {
        for (const auto& child : tree)
            if (child.hasType (ParameterStateTree::paramType) && child["id"].toString() == id)
                return child["value"];
        return {};
    }

    // Counts children of whatever type, unlike valueOf, so a leftover lower-case "param" child
    // shows up in the number.
    static int countOf (const juce::ValueTree& tree, const juce::String& id)
    {
        int n = 0;
        for (const auto& child : tree)
            if (child["id"].toString() == id)
                ++n;
        return n;
    }

    static inline std::unique_ptr<ZelmoAudioProcessor> processor;
};

TEST (ParseStrictNumber, AcceptsPlainDecimalsAndExponents)
{
    struct Case { const char* text; double expected; };
    const Case cases[] = {
        { "0", 0.0 }, { "42", 42.0 }, { "  42  ", 42.0 }, { "-0.25", -0.25 }, { "5.", 5.0 }, { ".5", 0.5 },
        { "+.5", 0.5 }, { "1.5e+2", 150.0 }, { "1e3", 1000.0 }, { "2E-1", 0.2 }, { "20001.0", 20001.0 },
        { "30.00", 30.0 }, { "\t-3.5\n", -3.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // No row expects -999, so a parser that returned true without writing a result would fail.
        double result = -999.0;
        ASSERT_TRUE (parseStrictNumber (c.text, result));
        EXPECT_DOUBLE_EQ (result, c.expected);
    }
}

TEST (ParseStrictNumber, RefusesEverythingElseAndLeavesTheResultAlone)
{
    // "1.5e400" and "-1e309" are well formed but lie beyond the range of a double, about 1.8e308,
    // and must be refused rather than become infinity.
    for (const char* text : { "", " ", ".", "+", "-", "+-1", "1e", "1e+", "e5", "0x10", "1,5", "1.2.3", "nan", "NaN", "inf",
                              "-inf", "infinity", "1.5e400", "-1e309", "12abc", "1 2", "--1", "1e5.5", "½" })
    {
        SCOPED_TRACE (text);
        double result = 7.0;
        // fromUTF8 is needed for "½", whose bytes are not ASCII.
        EXPECT_FALSE (parseStrictNumber (juce::String::fromUTF8 (text), result));
        // The result keeps the 7.0 it started with, so a caller's default survives a failed parse.
        EXPECT_EQ (result, 7.0);
    }
}

TEST_F (ParameterStateTreeTest, ValidityCheckTable)
{
    struct Case { const char* name; const char* xml; bool valid; };
    // Element names match in either case, but the attribute name "id" must match exactly. Repeated
    // ids are compared as numbers: "1" and "1.0" agree and pass, 1 and 2 conflict and fail. Range
    // is not checked here: 1e3 passes for mix, and it is normalisation that brings it down to 100.
    const Case cases[] = {
        { "empty root", "<ZELMOParams/>", true },
        { "root in other case", "<zelmoparams/>", true },
        { "foreign root", "<OtherParams/>", false },
        { "root attributes not examined", "<ZELMOParams isStateA='x' foo='bar'/>", true },
        { "plain entry", "<ZELMOParams><PARAM id='mix' value='42'/></ZELMOParams>", true },
        { "value with spaces", "<ZELMOParams><PARAM id='mix' value=' 42 '/></ZELMOParams>", true },
        { "exponent", "<ZELMOParams><PARAM id='mix' value='1e3'/></ZELMOParams>", true },
        { "param tag in other case", "<ZELMOParams><param id='mix' value='1'/></ZELMOParams>", true },
        { "extra attributes ignored", "<ZELMOParams><PARAM id='mix' value='1' x='y'/></ZELMOParams>", true },
        { "same id, same number", "<ZELMOParams><PARAM id='mix' value='1'/><PARAM id='mix' value='1.0'/></ZELMOParams>", true },
        { "same id, other number", "<ZELMOParams><PARAM id='mix' value='1'/><PARAM id='mix' value='2'/></ZELMOParams>", false },
        { "dangling exponent", "<ZELMOParams><PARAM id='mix' value='1e'/></ZELMOParams>", false },
        { "hexadecimal", "<ZELMOParams><PARAM id='mix' value='0x10'/></ZELMOParams>", false },
        { "decimal comma", "<ZELMOParams><PARAM id='mix' value='1,5'/></ZELMOParams>", false },
        { "empty value", "<ZELMOParams><PARAM id='mix' value=''/></ZELMOParams>", false },
        { "nan", "<ZELMOParams><PARAM id='mix' value='nan'/></ZELMOParams>", false },
        { "no value", "<ZELMOParams><PARAM id='mix'/></ZELMOParams>", false },
        { "no id", "<ZELMOParams><PARAM value='1'/></ZELMOParams>", false },
        { "id in other case", "<ZELMOParams><PARAM ID='mix' value='1'/></ZELMOParams>", false },
        { "empty id", "<ZELMOParams><PARAM id='' value='1'/></ZELMOParams>", false },
        { "unknown id", "<ZELMOParams><PARAM id='wobble' value='1'/></ZELMOParams>", false },
        { "text body", "<ZELMOParams><PARAM id='mix' value='1'>text</PARAM></ZELMOParams>", false },
        { "element body", "<ZELMOParams><PARAM id='mix' value='1'><PARAM id='mix' value='1'/></PARAM></ZELMOParams>", false },
        { "other child", "<ZELMOParams><PARAM id='mix' value='1'/><UI/></ZELMOParams>", false },
        { "text at the root", "<ZELMOParams>loose<PARAM id='mix' value='1'/></ZELMOParams>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto xml = juce::parseXML (c.xml);
        // The text must parse as XML, so that a false below comes from the check and not from the
        // parser.
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (isValidParameterXml (*xml, params()), c.valid);
    }
}

TEST_F (ParameterStateTreeTest, TreeConversionSkipsTextAndEncodedAttributes)
{
    // The framework would decode "base64:" attributes trusting their size
    // ("-1." throws) and assert on the text node.
    auto xml = juce::parseXML ("<ZELMOParams base64:blob='-1.AAAA' keep='1'>text<PARAM id='mix' value='5'/></ZELMOParams>");
    ASSERT_NE (xml, nullptr);
    const auto tree = parameterTreeFromXml (*xml);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "ZELMOParams");
    // Of the two root attributes only "keep" is left.
    EXPECT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ (tree["keep"].toString(), "1");
    // The text node is gone too, so the PARAM is the one child.
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0)["value"].toString(), "5");
}

TEST_F (ParameterStateTreeTest, MigrationTable)
{
    // marked says whether the migration has to add the version mark. When it is false the tree
    // must come out unchanged.
    struct Case { const char* name; const char* rootAttributes; const char* hpf; const char* lpf; double hpfAfter; double lpfAfter; bool marked; };
    // Values very near a boundary count as lying on it: 10.00005 becomes 0 and 19999.99995 becomes
    // 20001, while 10.5 and 19000 stay. The presence of the version attribute decides, not its
    // number, so a tree marked with 0 keeps 10 and 20000.
    const Case cases[] = {
        { "legacy boundary values", "", "10.00005", "19999.99995", 0.0, 20001.0, true },
        { "legacy exact boundaries", "", "10", "20000", 0.0, 20001.0, true },
        { "legacy ordinary values", "", "10.5", "19000", 10.5, 19000.0, true },
        { "marked with 0 is not legacy", " filterOffSentinelsVersion='0'", "10", "20000", 10.0, 20000.0, false },
        { "marked with 1", " filterOffSentinelsVersion='1'", "10", "20000", 10.0, 20000.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // rootAttributes brings its own leading space, which separates it from the element name.
        auto tree = treeFromText (juce::String ("<ZELMOParams") + c.rootAttributes + "><PARAM id='outLowCutFreq' value='" + c.hpf
                                  + "'/><PARAM id='outHighCutFreq' value='" + c.lpf + "'/></ZELMOParams>");
        // A deep copy is needed. Plain assignment of a ValueTree shares the same data, so it would
        // change along with the tree and the comparison would prove nothing.
        const auto before = tree.createCopy();
        migrateLegacyFilterBoundaryValues (tree);
        EXPECT_NEAR ((double) valueOf (tree, "outLowCutFreq"), c.hpfAfter, 1.0e-3);
        EXPECT_NEAR ((double) valueOf (tree, "outHighCutFreq"), c.lpfAfter, 1.0e-3);
        // The mark is written even when no value changed, as in the row with 10.5 and 19000. A
        // later run then leaves the tree alone.
        if (c.marked)
            EXPECT_EQ ((int) tree["filterOffSentinelsVersion"], 1);
        else
            EXPECT_TRUE (tree.isEquivalentTo (before));
    }
}

TEST_F (ParameterStateTreeTest, MigrationReachesNestedEntriesAndLeavesInvalidTreesAlone)
{
    auto tree = treeFromText ("<ZELMOParams><GROUP><PARAM id='outLowCutFreq' value='10'/></GROUP></ZELMOParams>");
    migrateLegacyFilterBoundaryValues (tree);
    // valueOf sees direct children only, so the nested entry is reached by index: GROUP first,
    // then its PARAM.
    EXPECT_EQ ((double) tree.getChild (0).getChild (0)["value"], 0.0);

    // A default-constructed ValueTree is invalid; the migration must return without turning it
    // into a real one.
    juce::ValueTree invalid;
    migrateLegacyFilterBoundaryValues (invalid);
    EXPECT_FALSE (invalid.isValid());
}

TEST_F (ParameterStateTreeTest, NormalisationClampsAndSnapsEachEntry)
{
    struct Case { const char* id; const char* stored; double expected; };
    // Values are brought into the parameter's range and then onto its steps: outputGain 30 becomes
    // 24, clipMode 1.6 becomes 2 and msDelayForPhase 1.234 becomes 1.23. The low cut takes 5 to 0
    // but 10.4 to 10, while the high cut takes 3 to 10. slam keeps 42.004, so rounding to two
    // decimals is not applied to it. Some expected values go through float to carry the same
    // rounding as a float parameter.
    const Case cases[] = {
        { "outputGain", "30", 24.0 }, { "outputGain", "-30", -24.0 }, { "outputGain", "-3.5", -3.5 },
        { "clipMode", "1.6", 2.0 }, { "clipMode", "7", 2.0 }, { "filterPosition", "0.2", 0.0 },
        { "wetPolarity", "0.4", 0.0 }, { "wetPolarity", "0.6", 1.0 }, { "outLowCutFreq", "5", 0.0 },
        { "outLowCutFreq", "-100", 0.0 }, { "outLowCutFreq", "10.4", 10.0 }, { "outHighCutFreq", "20000.6", 20001.0 },
        { "outHighCutFreq", "3", 10.0 }, { "msDelayForPhase", "1.234", (double) 1.23f }, { "msDelayForPhase", "9", 6.0 },
        { "mix", "1e3", 100.0 }, { "slam", "42.004", (double) 42.004f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + c.stored);
        auto tree = treeFromText (juce::String ("<ZELMOParams><PARAM id='") + c.id + "' value='" + c.stored + "'/></ZELMOParams>");
        // The empty list means that no id is skipped.
        ASSERT_TRUE (normaliseParameterTree (tree, params(), {}));
        EXPECT_NEAR ((double) valueOf (tree, c.id), c.expected, 1.0e-4);
    }
}

TEST_F (ParameterStateTreeTest, NormalisationKeepsFirstEntryDropsStraysAndAppendsDefaults)
{
    auto tree = treeFromText ("<ZELMOParams filterOffSentinelsVersion='1'>"
                              "<PARAM id='mix' value='40'/><PARAM id='wobble' value='1'/><PARAM id='mix' value='60'/>"
                              "<param id='slam' value='77'/><PARAM id='bypassOn' value='1'/></ZELMOParams>");
    // Shares its data with tree and is no copy. It must still show five children at the end, which
    // holds only if normalisation builds a new tree and assigns it instead of editing the old one.
    const auto original = tree;
    // An id in the last argument is both removed when present and left out when defaults are
    // appended.
    ASSERT_TRUE (normaliseParameterTree (tree, params(), { "bypassOn" }));

    EXPECT_EQ (countOf (tree, "mix"), 1);
    // Of the two mix entries the first, 40, wins and the later 60 is dropped.
    EXPECT_EQ ((double) valueOf (tree, "mix"), 40.0);
    EXPECT_EQ (countOf (tree, "wobble"), 0);
    EXPECT_EQ (countOf (tree, "bypassOn"), 0);
    EXPECT_EQ (countOf (tree, "slam"), 1) << "the lower-case child is dropped, the parameter comes back at its default";
    // The 77 came from the lower-case child and must not leak into the new entry.
    EXPECT_EQ ((double) valueOf (tree, "slam"), 0.0);
    EXPECT_EQ (tree.getChild (0)["id"].toString(), "mix") << "kept entries keep their place";
    // The kept mix plus ten appended defaults. The next test gets twelve from an empty root
    // because bypassOn is not skipped there.
    EXPECT_EQ (tree.getNumChildren(), 11);
    EXPECT_EQ ((int) tree["filterOffSentinelsVersion"], 1);
    EXPECT_EQ (original.getNumChildren(), 5) << "other references still see the old tree";

    struct Default { const char* id; double value; };
    // 0 and 20001 for the two cut frequencies are the same values that the migration puts in place
    // of the legacy 10 and 20000.
    const Default defaults[] = { { "outputGain", 0.0 }, { "outLowCutFreq", 0.0 }, { "outHighCutFreq", 20001.0 }, { "clipMode", 1.0 },
                                 { "filterPosition", 1.0 }, { "wetPolarity", 0.0 }, { "msDelayForPhase", 0.0 }, { "sculpt", 0.0 } };
    for (const auto& d : defaults)
    {
        SCOPED_TRACE (d.id);
        EXPECT_EQ ((double) valueOf (tree, d.id), d.value);
    }
}

TEST_F (ParameterStateTreeTest, NormalisationWithoutSkippedIdsAddsTheBypass)
{
    auto tree = treeFromText ("<ZELMOParams/>");
    ASSERT_TRUE (normaliseParameterTree (tree, params(), {}));
    EXPECT_EQ (tree.getNumChildren(), 12);
    EXPECT_EQ ((double) valueOf (tree, "bypassOn"), 0.0);
    EXPECT_EQ (tree.getChild (tree.getNumChildren() - 1)["id"].toString(), "sculpt") << "missing entries follow the parameter order";
}

TEST_F (ParameterStateTreeTest, NormalisationFailureLeavesTheTreeAsItWas)
{
    struct Case { const char* name; const char* xml; };
    // In the first two rows outputGain 30 comes before the bad entry and would be clamped to 24,
    // so a function that edited as it went would be caught. The lower-case root passes
    // isValidParameterXml but fails here, where the name must match exactly.
    const Case cases[] = {
        { "value without digits", "<ZELMOParams><PARAM id='outputGain' value='30'/><PARAM id='mix' value='abc'/></ZELMOParams>" },
        { "missing value", "<ZELMOParams><PARAM id='outputGain' value='30'/><PARAM id='mix'/></ZELMOParams>" },
        { "foreign root", "<OtherParams><PARAM id='mix' value='1'/></OtherParams>" },
        { "root in other case", "<zelmoparams><PARAM id='mix' value='1'/></zelmoparams>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto tree = treeFromText (c.xml);
        // before is a deep copy for comparing content; sameObject shares the data and shows
        // whether tree was pointed at something else.
        const auto before = tree.createCopy();
        const auto sameObject = tree;
        EXPECT_FALSE (normaliseParameterTree (tree, params(), {}));
        EXPECT_TRUE (tree.isEquivalentTo (before));
        // ValueTree's == compares identity, not content.
        EXPECT_EQ (tree, sameObject);
    }

    juce::ValueTree invalid;
    EXPECT_FALSE (normaliseParameterTree (invalid, params(), {}));
}

TEST_F (ParameterStateTreeTest, GlobalEntriesAndParamChildren)
{
    // The two bypassOn entries are first and last, so removal must go on after the first match.
    // The OTHER child has the same id and must stay.
    auto tree = treeFromText ("<ZELMOParams isStateA='1' keep='1'><PARAM id='bypassOn' value='1'/><PARAM id='mix' value='5'/>"
                              "<OTHER id='bypassOn'/><PARAM id='bypassOn' value='0'/></ZELMOParams>");
    removeGlobalStateEntries (tree);
    EXPECT_FALSE (tree.hasProperty ("isStateA"));
    EXPECT_TRUE (tree.hasProperty ("keep"));
    // mix and OTHER are left of the four children.
    EXPECT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0)["id"].toString(), "mix");
    EXPECT_TRUE (tree.getChild (1).hasType ("OTHER")) << "only PARAM children are removed";

    removeParamChildrenWithId (tree, "MIX");
    EXPECT_EQ (tree.getNumChildren(), 2) << "ids compare exactly";
}

TEST_F (ParameterStateTreeTest, SetParamChildUpdatesOrAppends)
{
    auto tree = treeFromText ("<ZELMOParams><PARAM id='mix' value='5'/></ZELMOParams>");
    setParamChild (tree, "mix", 7.5);
    // The existing entry is changed in place; a second mix would make this 2.
    EXPECT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ ((double) valueOf (tree, "mix"), 7.5);

    setParamChild (tree, "slam", 3.0);
    ASSERT_EQ (tree.getNumChildren(), 2);
    const auto added = tree.getChild (1);
    EXPECT_TRUE (added.hasType ("PARAM"));
    // The order of the two properties is part of what is checked, so "id" has to be set before
    // "value".
    EXPECT_EQ (added.getPropertyName (0).toString(), "id");
    EXPECT_EQ (added.getPropertyName (1).toString(), "value");
    EXPECT_EQ ((double) added["value"], 3.0);
}
} // namespace
