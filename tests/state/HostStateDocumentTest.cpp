/*
 * Checks how ZelmoAudioProcessor writes its state into a host chunk and what it accepts when one
 * is restored. The helpers build a document from the inside out: parameter XML becomes a binary
 * chunk, then base64 slot text, then an element inside the root, and the whole becomes a binary
 * chunk again for setStateInformation. Results are read from the processor's own fields, or by
 * decoding a slot blob back into a tree. Tests share nothing but the two constant slot texts, and
 * each builds its own processors. Refusal tests first put a processor into a non-default state,
 * take a snapshot and compare it after the restore.
 */
#include "state/ParameterStateTree.h"
#include "tests/support/ProcessorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using testenv::getReal;
using testenv::setReal;

// The text must be well-formed, because it is parsed and written out again. Documents that are
// broken as XML, or that need their DTD kept, have to be assembled byte by byte instead.
juce::MemoryBlock chunkFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock chunk;
    auto xml = juce::parseXML (xmlText);
    jassert (xml != nullptr);
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    return chunk;
}

// A slot text as the document carries it: a binary chunk in base64.
juce::String slotText (const juce::String& paramsXml) { return chunkFromXml (paramsXml).toBase64Encoding(); }

// Names only slam and mix; extra takes further PARAM elements. The version attribute marks the
// filter values as current: the legacy slot in TagsInAnyCaseAndSlotContents leaves it out, and its
// 10 Hz low cut comes back as 0.
juce::String paramsXml (float slam, float mix, const juce::String& extra = {})
{
    return "<ZELMOParams filterOffSentinelsVersion=\"1\"><PARAM id=\"slam\" value=\"" + juce::String (slam) + "\"/><PARAM id=\"mix\" value=\""
           + juce::String (mix) + "\"/>" + extra + "</ZELMOParams>";
}

// rootAttributes is pasted directly behind the tag name, so a non-empty value has to begin with a
// space, as in " isStateA=\"0\"".
juce::String document (const juce::String& rootAttributes, const juce::String& body)
{
    return "<ZELMOState" + rootAttributes + ">" + body + "</ZELMOState>";
}

// The text is pasted without escaping. That suits slot texts, which consist of a decimal size, a
// dot and characters that mean nothing special in XML.
juce::String stateElement (const char* tag, const juce::String& text) { return juce::String ("<") + tag + ">" + text + "</" + tag + ">"; }

void restore (ZelmoAudioProcessor& p, const juce::MemoryBlock& chunk) { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); }

// A blob that holds no readable XML gives an invalid tree instead of a crash, so a failed decode
// shows up in the caller's expectation.
juce::ValueTree slotTree (const juce::MemoryBlock& blob)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    return xml != nullptr ? parameterTreeFromXml (*xml) : juce::ValueTree();
}

// A missing id or an unreadable blob yields 0.0 here, since an empty var converts to zero. Expect
// non-zero values through this helper, or check the child's validity separately.
double slotValue (const juce::MemoryBlock& blob, const char* id) { return (double) slotTree (blob).getChildWithProperty ("id", id)["value"]; }

// Entries are normalised to 0..1 in a fixed order. The tests rely on index 1 being slam and index
// 5 being mix, with eleven entries in all.
std::vector<float> baselineOf (ZelmoAudioProcessor& p, int slot)
{
    std::vector<float> v;
    p.getSlotBaseline (slot, v);
    return v;
}

// The four values differ so that a test can tell which slot and which parameter it sees: slam 11
// in slot A appears as baseline entry 0.11, mix 22 as 0.22, and slot B gives 0.33 and 0.44.
const juce::String goodA = slotText (paramsXml (11.0f, 22.0f));
const juce::String goodB = slotText (paramsXml (33.0f, 44.0f));

// Every observable part of the restored state, for "nothing changed" checks.
struct Snapshot
{
    // Copies everything by value, atomics included, so the snapshot stays fixed while the
    // processor goes on changing.
    explicit Snapshot (ZelmoAudioProcessor& p)
    {
        // Normalised values of all parameters, the bypass among them. They are compared exactly,
        // so even a tiny shift caused by a refused document is noticed.
        for (auto* param : p.getParameters())
            values.add (param->getValue());
        blobA = p.slotStateA;
        blobB = p.slotStateB;
        keyA = p.getSlotPresetPath (0);
        keyB = p.getSlotPresetPath (1);
        isA = p.isStateA.load();
        flags = p.uiShortcutsFlags.load();
        dirtyA = p.dirtyA.load();
        dirtyB = p.dirtyB.load();
        hasA = p.hasBaselineA.load();
        hasB = p.hasBaselineB.load();
        baseA = baselineOf (p, 0);
        baseB = baselineOf (p, 1);
        prepared = p.firstPrepareDone;
    }

    bool operator== (const Snapshot& o) const
    {
        return values == o.values && blobA == o.blobA && blobB == o.blobB && keyA == o.keyA && keyB == o.keyB && isA == o.isA && flags == o.flags
               && dirtyA == o.dirtyA && dirtyB == o.dirtyB && hasA == o.hasA && hasB == o.hasB && baseA == o.baseA && baseB == o.baseB
               && prepared == o.prepared;
    }

    juce::Array<float> values;
    juce::MemoryBlock blobA, blobB;
    juce::String keyA, keyB;
    bool isA, dirtyA, dirtyB, hasA, hasB, prepared;
    int flags;
    std::vector<float> baseA, baseB;
};

// A processor in a known, non-default state.
void prime (ZelmoAudioProcessor& p)
{
    // The order matters: slot A gets its baseline at slam 5 while it is active, and slam 6 is set
    // after the switch so that it belongs to slot B. With B active, both keys set and the bypass
    // on, a refused document that reset something to its default would be noticed.
    setReal (p, "slam", 5.0f);
    p.captureBaseline (0);
    p.switchToStateB();
    setReal (p, "slam", 6.0f);
    p.setSlotPresetPath (0, "Bass/One");
    p.setSlotPresetPath (1, "User/Two");
    setReal (p, "bypassOn", 1.0f);
}

// Gives the two slots different values for every sound parameter, saves with B active, and loads
// into a fresh instance. The live values then prove slot B, and a later switch proves slot A.
TEST (HostStateDocument, RoundTripThroughASecondInstance)
{
    ZelmoAudioProcessor source;
    struct Setting { const char* id; float a; float b; };
    const Setting settings[] = {
        { "outputGain", -7.5f, 4.25f }, { "mix", 63.0f, 12.0f }, { "outLowCutFreq", 120.0f, 0.0f }, { "outHighCutFreq", 20001.0f, 6500.0f },
        { "clipMode", 0.0f, 2.0f }, { "filterPosition", 0.0f, 1.0f }, { "wetPolarity", 1.0f, 0.0f }, { "msDelayForPhase", 2.5f, 0.75f },
        { "slam", 42.0f, 17.0f }, { "attitude", 33.0f, 90.0f }, { "sculpt", 12.5f, 66.0f },
    };
    for (const auto& s : settings)
        setReal (source, s.id, s.a);
    // Captured between the two writes of slam, so slot A differs from its baseline in that one
    // parameter only: 42 in the baseline, 43 live.
    source.captureBaseline (0);
    setReal (source, "slam", 43.0f); // A dirty
    source.switchToStateB();
    for (const auto& s : settings)
        setReal (source, s.id, s.b);
    source.setSlotPresetPath (0, "Bass/Pick Attack");
    source.setSlotPresetPath (1, "User/My Sound");
    setReal (source, "bypassOn", 1.0f);
    source.uiShortcutsFlags.store (0);

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    ZelmoAudioProcessor target;
    restore (target, chunk);

    for (auto* param : source.getParameters())
    {
        // The cast is used unchecked, so each parameter of the processor has to be a
        // RangedAudioParameter.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        SCOPED_TRACE (ranged->paramID);
        EXPECT_NEAR (getReal (target, ranged->paramID), getReal (source, ranged->paramID), 1.0e-4f);
    }
    EXPECT_FALSE (target.isStateA.load());
    EXPECT_EQ (target.uiShortcutsFlags.load(), 0);
    EXPECT_EQ (target.getSlotPresetPath (0), "Bass/Pick Attack");
    EXPECT_EQ (target.getSlotPresetPath (1), "User/My Sound");
    EXPECT_EQ (target.dirtyA.load(), source.dirtyA.load());
    EXPECT_TRUE (target.dirtyA.load());
    EXPECT_EQ (target.dirtyB.load(), source.dirtyB.load());
    EXPECT_TRUE (target.hasBaselineA.load());
    EXPECT_TRUE (target.hasBaselineB.load());
    for (int slot : { 0, 1 })
    {
        // Baselines travel as text in the UI element. Neighbouring floats above 0.125 lie more
        // than 1.0e-8 apart, so for those entries the tolerance below accepts only the identical
        // float: the text must carry enough digits.
        const auto a = baselineOf (source, slot), b = baselineOf (target, slot);
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_NEAR (a[k], b[k], 1.0e-8f) << "slot " << slot << " entry " << k;
    }
    EXPECT_TRUE (target.firstPrepareDone);

    // Slot A came along too: switching to it brings back its values.
    target.switchToStateA();
    for (const auto& s : settings)
    {
        // Slam is the exception because it was moved from 42 to 43 after the baseline was taken;
        // the slot stores the last value, not the baseline.
        SCOPED_TRACE (s.id);
        EXPECT_NEAR (getReal (target, s.id), juce::String (s.id) == "slam" ? 43.0f : s.a, 1.0e-4f);
    }
    // Still on after the switch, because the bypass belongs to the whole processor and not to a
    // slot.
    EXPECT_EQ (getReal (target, "bypassOn"), 1.0f);
    EXPECT_TRUE (target.dirtyA.load());
    // Bit 1 stands for baseline entry 1, slam. The exact mask of 2 also shows that no other
    // parameter drifted from its baseline on the way through the document.
    EXPECT_EQ (target.dirtyMaskA.load(), 1 << 1);
}

TEST (HostStateDocument, WrittenDocumentLayout)
{
    ZelmoAudioProcessor p;
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ZELMOState");
    // Count, names and order are all fixed here, so adding, renaming or moving an attribute in the
    // writer makes this test fail.
    const juce::StringArray rootAttributes { "isStateA", "uiShortcutsEnabled", "globalBypassOn", "pluginVersion" };
    ASSERT_EQ (xml->getNumAttributes(), rootAttributes.size());
    for (int i = 0; i < rootAttributes.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), rootAttributes[i]);
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.0.2");
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "STATE_A");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "STATE_B");
    // An empty block encodes as its size, 0, a dot and no further characters.
    EXPECT_EQ (xml->getChildElement (1)->getAllSubText(), "0.") << "slot B was never filled";
    auto* ui = xml->getChildElement (2);
    ASSERT_NE (ui, nullptr);
    const juce::StringArray uiAttributes { "presetAPath", "presetBPath", "presetA", "presetB", "dirtyA", "dirtyB", "hasBaselineA", "hasBaselineB", "baselineA01", "baselineB01" };
    ASSERT_EQ (ui->getNumAttributes(), uiAttributes.size());
    for (int i = 0; i < uiAttributes.size(); ++i)
        EXPECT_EQ (ui->getAttributeName (i), uiAttributes[i]);
}

TEST (HostStateDocument, UnusableDocumentsChangeNothing)
{
    // Opening tags that never close. A reader that recurses once per level would need 40000 nested
    // calls, so the depth has to be bounded before or during the reading.
    juce::String deep;
    for (int i = 0; i < 40000; ++i)
        deep << "<a>";
    // Unlike the nested texts this one is well-formed: 20000 distinct names, a0 to a19999, on a
    // root with the right tag but no slots.
    juce::String manyAttributes = "<ZELMOState";
    for (int i = 0; i < 20000; ++i)
        manyAttributes << " a" << i << "=\"\"";
    manyAttributes << "/>";
    juce::MemoryBlock truncated = chunkFromXml (document ("", stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB)));
    // The header still declares the full length, while the text now stops before the root element
    // closes.
    truncated.setSize (truncated.getSize() / 2);
    // 2 << 20 is 2 097 152 characters of padding. The slot beside it loads in other tests, so it
    // gives no reason of its own for a refusal.
    juce::MemoryBlock oversized = chunkFromXml (document ("", stateElement ("STATE_A", goodA) + "<PAD>" + juce::String::repeatedString ("x", 2 << 20) + "</PAD>"));

    struct Case { const char* name; juce::MemoryBlock chunk; };
    // Each row must be refused as a whole. "no slots" shows why: its bypass 0 and key "x" are
    // readable, and applying them before the slots are checked would overwrite the primed bypass
    // and "Bass/One". The size rows break the decimal number before the dot. Four base64
    // characters carry 24 bits, 3 bytes, so a declared 100 or 2000000000 cannot be met, and the
    // size has to be checked against the text before memory is reserved for it.
    const Case cases[] = {
        { "not a binary chunk", juce::MemoryBlock ("definitely not a state chunk", 28) },
        { "magic number only", juce::MemoryBlock ("VC2!\0\0\0\0", 8) },
        { "other root", chunkFromXml ("<ZELMOParams/>") },
        { "truncated", truncated },
        { "no slots", chunkFromXml (document (" isStateA=\"0\" globalBypassOn=\"0\"", "<UI presetAPath=\"x\"/>")) },
        { "both slots broken", chunkFromXml (document ("", stateElement ("STATE_A", "garbage") + stateElement ("STATE_B", "12.")) ) },
        { "negative size", chunkFromXml (document ("", stateElement ("STATE_A", "-1.AAAA") + stateElement ("STATE_B", "-1.AAAA"))) },
        { "two billion bytes declared", chunkFromXml (document ("", stateElement ("STATE_A", "2000000000.AAAA") + stateElement ("STATE_B", "2000000000.AAAA"))) },
        { "size beyond the encoded text", chunkFromXml (document ("", stateElement ("STATE_A", "100.AAAA"))) },
        { "size not a number", chunkFromXml (document ("", stateElement ("STATE_A", "abc.AAAA") + stateElement ("STATE_B", "1e3.AAAA"))) },
        { "no size", chunkFromXml (document ("", stateElement ("STATE_A", ".AAAA") + stateElement ("STATE_B", "AAAA"))) },
        { "slot is not a parameter tree", chunkFromXml (document ("", stateElement ("STATE_A", slotText ("<Other/>")))) },
        { "slot value not a number", chunkFromXml (document ("", stateElement ("STATE_A", slotText (paramsXml (1, 2, "<PARAM id=\"sculpt\" value=\"nan\"/>"))))) },
        { "slot with unknown id", chunkFromXml (document ("", stateElement ("STATE_A", slotText (paramsXml (1, 2, "<PARAM id=\"wobble\" value=\"1\"/>"))))) },
        { "slot nested 40000 deep", chunkFromXml (document ("", stateElement ("STATE_A", chunkFromXml ("<ZELMOParams/>").toBase64Encoding()))).isEmpty() ? juce::MemoryBlock() : [&] {
              // Assembled by hand because chunkFromXml would have to parse the unclosed tags
              // first. The layout is four magic bytes, a little-endian length, and the text with
              // its terminating zero, which the length counts here.
              juce::MemoryBlock deepSlot;
              const auto text = "<ZELMOParams>" + deep + "</ZELMOParams>";
              deepSlot.append ("VC2!", 4);
              const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.getNumBytesAsUTF8() + 1);
              deepSlot.append (&length, 4);
              deepSlot.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
              return chunkFromXml (document ("", stateElement ("STATE_A", deepSlot.toBase64Encoding())));
          }() },
        { "document nested 40000 deep", [&] {
              // Here the nesting sits in the document itself, so the outer XML read meets it; in
              // the row above it appears only once the slot has been decoded.
              juce::MemoryBlock chunk;
              const auto text = "<ZELMOState>" + deep;
              chunk.append ("VC2!", 4);
              const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.getNumBytesAsUTF8() + 1);
              chunk.append (&length, 4);
              chunk.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
              return chunk;
          }() },
        { "document with attributes without end", [&] {
              juce::MemoryBlock chunk;
              chunk.append ("VC2!", 4);
              const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) manyAttributes.getNumBytesAsUTF8() + 1);
              chunk.append (&length, 4);
              chunk.append (manyAttributes.toRawUTF8(), manyAttributes.getNumBytesAsUTF8() + 1);
              return chunk;
          }() },
        { "oversized document", oversized },
    };

    // One processor takes all the rows in turn, so a row that does change something makes the rows
    // after it fail as well. Look at the first failing name.
    ZelmoAudioProcessor p;
    prime (p);
    const Snapshot before (p);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restore (p, c.chunk);
        EXPECT_TRUE (Snapshot (p) == before);
    }

    // The pointer and the size have to be checked separately: the second call has a plausible size
    // without data, the third has data with a negative size.
    p.setStateInformation (nullptr, 0);
    p.setStateInformation (nullptr, 100);
    p.setStateInformation ("x", -5);
    EXPECT_TRUE (Snapshot (p) == before);
}

TEST (HostStateDocument, DeclaredLengthBeyondTheDataReadsWhatIsThere)
{
    // As the framework's own reader: the text that is there is used.
    auto chunk = chunkFromXml (document ("", stateElement ("STATE_A", goodA)));
    const auto huge = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0xFFFFFFF0u);
    // The length sits in bytes 4 to 7, behind the magic number. Read as a signed integer this
    // value would be -16, so the comparison with the real size must be made unsigned or in a wider
    // type.
    std::memcpy (static_cast<char*> (chunk.getData()) + 4, &huge, 4);
    ZelmoAudioProcessor p;
    restore (p, chunk);
    EXPECT_NEAR (getReal (p, "slam"), 11.0f, 1.0e-4f);
}

TEST (HostStateDocument, ExternalEntitiesAreNeverLoaded)
{
    // A document that names a file through its DTD: refused whole, and the
    // file's text appears nowhere.
    const auto secret = juce::File::createTempFile ("secret");
    ASSERT_TRUE (secret.replaceWithText ("Bass/Secret"));
    const auto chunk = chunkFromXml ("<ZELMOState>" + stateElement ("STATE_A", goodA) + "<UI presetAPath=\"x\"/></ZELMOState>");
    // The slot is good, which leaves the DTD as the only reason to refuse. If the entity were
    // expanded, slot A's key would become the file's content, "Bass/Secret", instead of the primed
    // "Bass/One".
    const auto text = "<?xml version=\"1.0\"?><!DOCTYPE ZELMOState [<!ENTITY e SYSTEM \"" + secret.getFullPathName() + "\">]>"
                      + document ("", stateElement ("STATE_A", goodA) + "<UI presetAPath=\"&e;\" hasBaselineA=\"0\"/>");
    // Put together by hand, since going through chunkFromXml would parse the text and write back
    // only the elements, without the DTD.
    juce::MemoryBlock withDtd;
    withDtd.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.getNumBytesAsUTF8() + 1);
    withDtd.append (&length, 4);
    withDtd.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);

    ZelmoAudioProcessor p;
    prime (p);
    const Snapshot before (p);
    restore (p, withDtd);
    EXPECT_TRUE (Snapshot (p) == before);
    EXPECT_NE (p.getSlotPresetPath (0), "Bass/Secret");
    secret.deleteFile();
    juce::ignoreUnused (chunk);
}

TEST (HostStateDocument, BrokenSlotIsRepairedFromTheOtherOne)
{
    // brokenB is the complete STATE_B element, and an empty string leaves the element out
    // altogether.
    struct Case { const char* name; juce::String brokenB; };
    const Case cases[] = {
        { "missing", {} },
        { "never filled", stateElement ("STATE_B", "0.") },
        { "negative size", stateElement ("STATE_B", "-1.AAAA") },
        { "oversized size", stateElement ("STATE_B", "2000000000.AAAA") },
        { "other tree", stateElement ("STATE_B", slotText ("<Other/>")) },
        { "bad value", stateElement ("STATE_B", slotText (paramsXml (1, 2, "<PARAM id=\"sculpt\" value=\"1e\"/>"))) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        const auto ui = "<UI presetAPath=\"Bass/Kept\" dirtyA=\"1\" hasBaselineA=\"1\" baselineA01=\"0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1,0\"/>";
        // The document names B as the active slot, although B is the unusable one. The restore has
        // to fall back to A and copy A's blob, key, dirty flag and baseline to B.
        restore (p, chunkFromXml (document (" isStateA=\"0\"", stateElement ("STATE_A", goodA) + c.brokenB + ui)));
        EXPECT_TRUE (p.isStateA.load()) << "the stored active slot is unusable";
        EXPECT_EQ (p.slotStateA, p.slotStateB);
        EXPECT_EQ (slotValue (p.slotStateB, "slam"), 11.0);
        EXPECT_EQ (p.getSlotPresetPath (1), "Bass/Kept");
        EXPECT_TRUE (p.dirtyB.load());
        EXPECT_EQ (baselineOf (p, 1), baselineOf (p, 0));
        // Entry 9 is the tenth number of the list, 1, so B received A's stored baseline and not
        // one computed from values.
        EXPECT_NEAR (baselineOf (p, 1)[9], 1.0f, 1.0e-7f);
        EXPECT_NEAR (getReal (p, "slam"), 11.0f, 1.0e-4f);
    }
}

TEST (HostStateDocument, TagsInAnyCaseAndSlotContents)
{
    ZelmoAudioProcessor p;
    const auto legacy = slotText ("<ZELMOParams><PARAM id=\"outLowCutFreq\" value=\"10\"/><PARAM id=\"outputGain\" value=\"30\"/>"
                                  "<PARAM id=\"bypassOn\" value=\"1\"/></ZELMOParams>");
    // Only the tag names are in lower case; the attributes keep their usual spelling.
    restore (p, chunkFromXml ("<zelmostate isStateA=\"1\"><state_a>" + legacy + "</state_a><state_b>" + goodB + "</state_b><ui presetAPath=\"a\" presetBPath=\"b\"/></zelmostate>"));
    EXPECT_EQ (getReal (p, "outLowCutFreq"), 0.0f) << "a legacy 10 Hz means off";
    // The stored 30 lies above the range and is clamped to its upper end, 24.
    EXPECT_EQ (getReal (p, "outputGain"), 24.0f);
    EXPECT_EQ (getReal (p, "bypassOn"), 0.0f) << "a slot never carries the bypass";
    EXPECT_EQ (p.getSlotPresetPath (0), "a");
    EXPECT_EQ (p.getSlotPresetPath (1), "b");
    EXPECT_EQ (slotValue (p.slotStateB, "mix"), 44.0);
    EXPECT_FALSE (slotTree (p.slotStateA).getChildWithProperty ("id", "bypassOn").isValid());
    // The text named three parameters. The bypass is dropped, two remain, and the other nine are
    // added, so the stored blob differs from the one in the document.
    EXPECT_EQ (slotTree (p.slotStateA).getNumChildren(), 11) << "stored in normalised form";
}

TEST (HostStateDocument, WithoutSlotInfoBothSlotsAreCleanAgainstTheirOwnValues)
{
    ZelmoAudioProcessor p;
    // Keys, baseline and edits from before must not survive: the primed "Bass/One" and "User/Two"
    // have to give way to the default key.
    prime (p);
    restore (p, chunkFromXml (document ("", stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB))));
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
    EXPECT_TRUE (p.hasBaselineA.load());
    EXPECT_TRUE (p.hasBaselineB.load());
    EXPECT_FALSE (p.dirtyA.load());
    EXPECT_FALSE (p.dirtyB.load());
    EXPECT_NEAR (baselineOf (p, 0)[1], 0.11f, 1.0e-6f);
    EXPECT_NEAR (baselineOf (p, 1)[1], 0.33f, 1.0e-6f);
    EXPECT_NEAR (baselineOf (p, 1)[5], 0.44f, 1.0e-6f);
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    EXPECT_TRUE (p.changePending.load());
    EXPECT_EQ (p.suppressUntilMs.load(), 0u);
}

TEST (HostStateDocument, SlotInfoTable)
{
    const juce::String eleven = "0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,0.95,0.05";
    // usesList says whether the stored list becomes the baseline, and dirty is the flag expected
    // while the slot is inactive. entry1 and entry10 tell the sources apart: 0.2 and 0.05 come
    // from the list, 0.11 and 0 from the slot's own values. One unreadable entry or a twelfth one
    // rejects the whole list, while a list of nine or ten is completed and values outside 0..1 are
    // clamped.
    struct Case { const char* name; juce::String ui; bool usesList; bool dirty; juce::String key; float entry1; float entry10; };
    const Case cases[] = {
        { "perfect list", "<UI presetAPath=\"K\" dirtyA=\"1\" hasBaselineA=\"1\" baselineA01=\"" + eleven + "\"/>", true, true, "K", 0.2f, 0.05f },
        { "no baseline flag", "<UI presetAPath=\"K\" dirtyA=\"1\" hasBaselineA=\"0\" baselineA01=\"" + eleven + "\"/>", false, false, "K", 0.11f, 0.0f },
        { "entry above 1 is clamped", "<UI hasBaselineA=\"yes\" baselineA01=\"0.1,1.5,0.3,0.4,0.5,0.6,0.7,0.8,0.9,0.95,-2\"/>", true, false, "Factory/Default", 1.0f, 0.0f },
        { "entry without digits", "<UI hasBaselineA=\"1\" dirtyA=\"1\" baselineA01=\"0.1,x,0.3,0.4,0.5,0.6,0.7,0.8,0.9,0.95,0.05\"/>", false, false, "Factory/Default", 0.11f, 0.0f },
        { "twelve entries", "<UI hasBaselineA=\"1\" baselineA01=\"" + eleven + ",0.5\"/>", false, false, "Factory/Default", 0.11f, 0.0f },
        { "empty list", "<UI hasBaselineA=\"1\" baselineA01=\"\"/>", false, false, "Factory/Default", 0.11f, 0.0f },
        { "ten entries completed with own value", "<UI hasBaselineA=\"1\" baselineA01=\"0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,0.95\"/>", true, false, "Factory/Default", 0.2f, 0.0f },
        { "nine entries completed with own values", "<UI hasBaselineA=\"1\" baselineA01=\"0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9\"/>", true, false, "Factory/Default", 0.2f, 0.0f },
        { "old key attribute", "<UI presetA=\"Old/Key\"/>", false, false, "Old/Key", 0.11f, 0.0f },
        { "path wins over old key", "<UI presetAPath=\"New\" presetA=\"Old\"/>", false, false, "New", 0.11f, 0.0f },
        { "present but empty key", "<UI presetAPath=\"\"/>", false, false, "", 0.11f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        restore (p, chunkFromXml (document ("", stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB) + c.ui)));
        const auto baseline = baselineOf (p, 0);
        EXPECT_NEAR (baseline[1], c.entry1, 1.0e-6f);
        EXPECT_NEAR (baseline[10], c.entry10, 1.0e-6f);
        EXPECT_EQ (p.getSlotPresetPath (0), c.key);
        EXPECT_TRUE (p.hasBaselineA.load());
        if (! c.usesList)
        {
            // The lists hold 0.6 at this index, so 0.22 can only come from the slot's mix of 22.
            EXPECT_NEAR (baseline[5], 0.22f, 1.0e-6f) << "own value of mix";
        }
        // The active slot's mask and flag follow the restored baseline against the live values.
        EXPECT_EQ (p.dirtyMaskA.load() != 0, c.usesList);
        // Where the list is used, its slam entry is 0.2 or 1 against a live 0.11, so the slot is
        // dirty whatever flag was stored. Without the list the baseline equals the live values.
        EXPECT_EQ (p.dirtyA.load(), c.usesList);

        // The inactive slot keeps the stored flag as it is.
        ZelmoAudioProcessor q;
        restore (q, chunkFromXml (document (" isStateA=\"0\"", stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB) + c.ui)));
        // The stored flag counts only together with a usable list: "no baseline flag" and "entry
        // without digits" both carry dirtyA="1" and still expect false. The clamped row expects
        // false too, although its values differ, because an inactive slot is not compared.
        EXPECT_EQ (q.dirtyA.load(), c.dirty);
    }
}

TEST (HostStateDocument, ActiveSlotShortcutsAndBypassTable)
{
    // Bit 0 of the flags is the switch itself. Bit 1 means the editor has fixed it, and then the
    // document is ignored: 3 stays 3 against a stored 0, and 2 stays 2 against a stored 1. The two
    // attributes are read differently: shortcuts as a leading integer, so "true" gives 0 and "
    // +7x" gives 7 and thus on, while the bypass accepts "yes".
    struct Case { const char* name; juce::String rootAttributes; int flagsBefore; bool bypassBefore; bool expectA; int expectFlags; bool expectBypass; };
    const Case cases[] = {
        { "defaults", "", 0, false, true, 1, false },
        { "slot B", " isStateA=\"0\"", 1, false, false, 1, false },
        { "shortcuts off", " uiShortcutsEnabled=\"0\"", 1, false, true, 0, false },
        { "shortcuts 'true' reads as 0", " uiShortcutsEnabled=\"true\"", 1, false, true, 0, false },
        { "shortcuts ' +7x'", " uiShortcutsEnabled=\" +7x\"", 0, false, true, 1, false },
        { "editor fixed the switch", " uiShortcutsEnabled=\"0\"", 3, false, true, 3, false },
        { "editor fixed it off", " uiShortcutsEnabled=\"1\"", 2, false, true, 2, false },
        { "bypass absent keeps it on", "", 1, true, true, 1, true },
        { "bypass yes", " globalBypassOn=\"yes\"", 1, false, true, 1, true },
        { "bypass 0", " globalBypassOn=\"0\"", 1, true, true, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        // Set before the restore, because the result depends on what the editor has already
        // decided.
        p.uiShortcutsFlags.store (c.flagsBefore);
        setReal (p, "bypassOn", c.bypassBefore ? 1.0f : 0.0f);
        restore (p, chunkFromXml (document (c.rootAttributes, stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB))));
        EXPECT_EQ (p.isStateA.load(), c.expectA);
        EXPECT_EQ (p.uiShortcutsFlags.load(), c.expectFlags);
        EXPECT_EQ (getReal (p, "bypassOn"), c.expectBypass ? 1.0f : 0.0f);
        EXPECT_NEAR (getReal (p, "slam"), c.expectA ? 11.0f : 33.0f, 1.0e-4f);
    }
}

TEST (HostStateDocument, BypassFromOneHalfUpIsWrittenAndKeptAsOn)
{
    struct Case { float raw; bool on; };
    for (const auto& c : { Case { 0.5f, true }, Case { 0.4999f, false } })
    {
        // Four decimals keep 0.4999 apart from 0.5 in the failure message.
        SCOPED_TRACE (juce::String (c.raw, 4));
        ZelmoAudioProcessor p;
        // The raw value the document reads, as the chain reads it too.
        p.bypassOnValue->store (c.raw);
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("globalBypassOn"), juce::String (c.on ? "1" : "0"));

        // A document without the attribute keeps the live value.
        restore (p, chunkFromXml (document ("", stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB))));
        // The live value is kept by its meaning and set to an exact step: a raw 0.5 becomes 1 and
        // 0.4999 becomes 0.
        EXPECT_EQ (getReal (p, "bypassOn"), c.on ? 1.0f : 0.0f);
    }
}

TEST (HostStateDocument, RestoreCountsAsTheFirstPrepare)
{
    ZelmoAudioProcessor p;
    restore (p, chunkFromXml (document ("", stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB))));
    EXPECT_TRUE (p.firstPrepareDone);
    const auto a = p.slotStateA, b = p.slotStateB;
    // 77 differs from both slots, 11 and 33, so a prepare that still filled the slots from the
    // live values would change a blob.
    setReal (p, "slam", 77.0f);
    p.prepareToPlay (44100.0, 256);
    EXPECT_EQ (p.slotStateA, a);
    EXPECT_EQ (p.slotStateB, b);
}

TEST (HostStateDocument, SavedUnfilledSlotComesBackAsACopy)
{
    // Slot B is never visited, so it is saved empty. On loading, that counts as an unusable slot
    // and is filled from A.
    ZelmoAudioProcessor source;
    setReal (source, "slam", 21.0f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    ZelmoAudioProcessor target;
    restore (target, chunk);
    EXPECT_EQ (slotValue (target.slotStateB, "slam"), 21.0);
    EXPECT_EQ (target.slotStateA, target.slotStateB);
}

TEST (HostStateDocument, RestoredMasksStayUntouchedByTheRestoreItself)
{
    // The restore moves the parameters under its own window: a listener
    // called between its moves never sees the slot marked, and the final
    // recompute compares with the baseline.
    ZelmoAudioProcessor p;
    // This baseline holds the values from before the restore, so the moves of slam and mix would
    // mark the slot if they were treated as edits.
    p.captureBaseline (0);

    struct Watcher : juce::AudioProcessorValueTreeState::Listener
    {
        explicit Watcher (ZelmoAudioProcessor& processor) : p (processor) {}
        void parameterChanged (const juce::String&, float) override
        {
            ++calls;
            // Accumulates over all calls, because a mark that appears between two moves and is
            // cleared again by the final recompute would not show afterwards.
            sawMarked = sawMarked || p.dirtyA.load() || p.dirtyMaskA.load() != 0;
        }
        ZelmoAudioProcessor& p;
        int calls = 0;
        bool sawMarked = false;
    } watcher (p);

    for (auto* parameter : p.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            p.parameters.addParameterListener (withId->paramID, &watcher);

    restore (p, chunkFromXml (document ("", stateElement ("STATE_A", goodA) + stateElement ("STATE_B", goodB))));

    // The watcher is destroyed before the processor, so it has to be unregistered first, or the
    // processor would keep a pointer to a dead listener.
    for (auto* parameter : p.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            p.parameters.removeParameterListener (withId->paramID, &watcher);

    // Guards the check below, which would pass without proving anything if the listener were never
    // called.
    EXPECT_GE (watcher.calls, 2) << "the restore moves slam and mix";
    EXPECT_FALSE (watcher.sawMarked);
    EXPECT_FALSE (p.dirtyA.load());
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    // An edit after the restore marks the slot again, so the restore does not leave the tracking
    // switched off.
    setReal (p, "slam", 12.0f);
    EXPECT_TRUE (p.dirtyA.load());
}
} // namespace

namespace
{
TEST (HostStateDocument, OnOffAndChoiceValuesReadExactStepsAfterARestore)
{
    // A host may write any raw value between the steps; after a restore it
    // reads back exactly the step the state names, also when that step means
    // what the raw value already meant.
    struct Case { const char* id; float hostWrote; float stored; };
    // hostWrote is a normalised value, stored is the real one. With 0.67 and a stored 1 the raw
    // value already reads as on, so a restore that skips parameters whose meaning is unchanged
    // would leave 0.67 behind.
    const Case cases[] = {
        { "wetPolarity", 0.40f, 0.0f },
        { "wetPolarity", 0.67f, 1.0f },
        { "wetPolarity", 0.67f, 0.0f },
        { "filterPosition", 0.30f, 0.0f },
        { "clipMode", 0.80f, 2.0f },
        { "bypassOn", 0.40f, 0.0f },
        { "bypassOn", 0.67f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.hostWrote) + " -> " + juce::String (c.stored));
        ZelmoAudioProcessor p;
        auto* parameter = p.parameters.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        // The bypass is never taken from a slot, so its rows go through the root attribute; the
        // other rows add a PARAM to the slot.
        const auto isBypass = juce::String (c.id) == "bypassOn";
        const auto slot = slotText (paramsXml (11.0f, 22.0f, isBypass ? juce::String() : "<PARAM id=\"" + juce::String (c.id) + "\" value=\"" + juce::String (c.stored) + "\"/>"));
        const auto chunk = chunkFromXml (document (isBypass ? " globalBypassOn=\"" + juce::String ((int) c.stored) + "\"" : juce::String(),
                                                   stateElement ("STATE_A", slot) + stateElement ("STATE_B", slot)));

        parameter->setValueNotifyingHost (c.hostWrote);
        restore (p, chunk);
        // Compared exactly, since a near match would let a raw value between the steps pass.
        EXPECT_EQ (parameter->getValue(), parameter->convertTo0to1 (c.stored));
    }
}
} // namespace
