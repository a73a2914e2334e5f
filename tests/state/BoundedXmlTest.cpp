/*
 * Checks the gate that XML and encoded data must pass before the rest of the program uses them.
 * Tables of named inputs go through the text check, the parser, the binary chunk reader, the UTF-8
 * decoders and the Base64 decoder, and each row states whether the input is accepted. Where two
 * entry points judge the same input, both must give the same verdict. The limits are passed in by
 * the caller, so a text can be fine under one set and refused under another.
 */
#include "state/BoundedXml.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds the layout that JUCE's copyXmlToBinary writes: four magic bytes, the text length as a
// little-endian 32-bit number, the text and a closing zero byte. Ten bytes of text thus make a
// chunk of 19.
juce::MemoryBlock chunkOfText (const char* bytes, size_t size)
{
    juce::MemoryBlock chunk;
    chunk.append ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) size);
    chunk.append (&length, 4);
    chunk.append (bytes, size);
    // The empty literal still holds its terminating zero, and that one byte is what gets appended.
    chunk.append ("", 1);
    return chunk;
}

TEST (BoundedXml, WellFormednessTable)
{
    // 300 levels of nesting are refused where the 100 of the shallow text are accepted, so the
    // depth limit of documentLimits has to stay between the two.
    const auto deep = juce::String::repeatedString ("<a>", 300) + juce::String::repeatedString ("</a>", 300);
    // With the root this is 301 elements but just two levels, so nesting cannot be the reason for
    // its refusal.
    const auto wide = "<r>" + juce::String::repeatedString ("<a/>", 300) + "</r>";
    const auto shallow = juce::String::repeatedString ("<a>", 100) + juce::String::repeatedString ("</a>", 100);
    juce::String manyAttributes = "<r";
    // Names run from a0 to a1099, all different, so a duplicate name cannot be what gets the text
    // refused.
    for (int i = 0; i < 1100; ++i)
        manyAttributes << " a" << i << "=''";
    manyAttributes << "/>";

    struct Case { const char* name; juce::String text; bool accepted; };
    // Several rows work as pairs. 300 opening brackets inside a comment or CDATA pass although 300
    // elements do not, so brackets there must not count as tags. The reference &#x1F600; passes
    // while the seven digits of &#x0000001; do not, whatever their value. A processing instruction
    // is accepted before and after the root but not inside it.
    const Case cases[] = {
        { "as written", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<ZELMOState isStateA=\"1\"><STATE_A>12.abc+.</STATE_A><UI a=\"x\"/></ZELMOState>", true },
        { "comments, instructions, CDATA", "<!-- c --><?pi x?><r a='1' b = \"2\"><!-- c --><![CDATA[<not markup>]]>text<!-- c -->text</r><!-- end --><?pi?>", true },
        { "instruction inside the root", "<r><?pi?>text</r>", false }, // the framework's parser never returns on this
        { "references", "<r a=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x1F600;\">&amp; &#65;</r>", true },
        { "100 levels", shallow, true },
        { "byte order mark", juce::String::charToString (0xfeff) + "<r/>", false }, // the framework's parser reads nothing
        { "300 levels", deep, false },
        { "300 elements", wide, false },
        { "1100 attributes", manyAttributes, false },
        { "document type", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]><r>&e;</r>", false },
        { "declaration inside", "<r><!ENTITY e \"x\"></r>", false },
        { "name starting with a dot", "<r><..O/></r>", false },
        { "name starting with a digit", "<r><1a/></r>", false },
        { "attribute name starting with a digit", "<r 1a='x'/>", false },
        { "non-ASCII element name", juce::String::fromUTF8 ("<r\xc3\xa9/>"), false },
        { "non-ASCII attribute name", juce::String::fromUTF8 ("<r \xc3\xa9t\xc3\xa9='1'><a \xe6\xb3\xa8='2' b='3'/></r>"), true },
        { "non-ASCII attribute name after a mark", juce::String::fromUTF8 ("<r \xcc\x81x='1'/>"), false },
        { "brackets in a comment", "<r><!--" + juce::String::repeatedString ("<", 300) + "--></r>", true },
        { "brackets in CDATA", "<r><![CDATA[" + juce::String::repeatedString ("<", 300) + "]]></r>", true },
        { "space after the bracket", "< r/>", false },
        { "unquoted value", "<r a=x/>", false },
        { "attribute without space", "<r a='1'b='2'/>", false },
        { "bracket in a value", "<r a='<'/>", false },
        { "unknown entity", "<r>&foo;</r>", false },
        { "entity without end", "<r>&amp</r>", false },
        { "character zero", "<r>&#0;</r>", false },
        { "surrogate", "<r>&#xD800;</r>", false },
        { "hexadecimal too long", "<r a='&#x0000001;'/>", false },
        { "quote trick", "<r><a x=\"&#x\"><b y=\"" + juce::String::repeatedString ("<c>", 50) + "\"/></a></r>", false },
        { "end tag mismatch", "<r><a></b></r>", false },
        { "unclosed", "<r><a>", false },
        { "two roots", "<r/><s/>", false },
        { "text after the root", "<r/>tail", false },
        { "text before the root", "head<r/>", false },
        { "empty", "", false },
        { "unterminated comment", "<r><!-- </r>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The check and the parser have to agree on each row: parse gives null exactly where
        // isWithinLimits says no.
        EXPECT_EQ (BoundedXml::isWithinLimits (c.text, BoundedXml::documentLimits), c.accepted);
        EXPECT_EQ (BoundedXml::parse (c.text, BoundedXml::documentLimits) != nullptr, c.accepted);
    }
}

TEST (BoundedXml, AttributesNamedBeyondAsciiAreLeftOut)
{
    // The framework's parser ends a name where the locale's character classes
    // say so; the parsed element never holds such an attribute at all.
    const auto xml = BoundedXml::parse (juce::String::fromUTF8 ("<r a='1' \xc3\xa9t\xc3\xa9='2' b='3'><c \xe6\xb3\xa8='4' d='5'/></r>"), BoundedXml::documentLimits);
    ASSERT_NE (xml, nullptr);
    // The accented attribute sits between a and b. Finding b shows that leaving one out does not
    // cut off the rest of the tag.
    EXPECT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getStringAttribute ("a"), "1");
    EXPECT_EQ (xml->getStringAttribute ("b"), "3");
    ASSERT_NE (xml->getChildByName ("c"), nullptr);
    // The rule holds in child elements too, here with the dropped attribute standing first.
    EXPECT_EQ (xml->getChildByName ("c")->getNumAttributes(), 1);
    EXPECT_EQ (xml->getChildByName ("c")->getStringAttribute ("d"), "5");
}

TEST (BoundedXml, SizeLimit)
{
    // One element of 300007 characters, so size alone separates the two limits: documentLimits
    // takes it and snapshotLimits does not.
    const auto text = "<r>" + juce::String::repeatedString ("x", 300000) + "</r>";
    EXPECT_TRUE (BoundedXml::isWithinLimits (text, BoundedXml::documentLimits));
    EXPECT_FALSE (BoundedXml::isWithinLimits (text, BoundedXml::snapshotLimits));
}

TEST (BoundedXml, BinaryChunks)
{
    struct Case { const char* name; juce::MemoryBlock chunk; bool accepted; };
    // The arrays end in a zero that is not part of the text, hence the sizeof minus one wherever
    // they are used.
    const char valid[] = "<r a=\"1\"/>";
    const char invalidUtf8[] = "<r a=\"\xff\xfe\"/>";
    juce::MemoryBlock wrongMagic = chunkOfText (valid, sizeof (valid) - 1);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock zeroLength = chunkOfText (valid, sizeof (valid) - 1);
    // Clears bytes 4 to 7, the length field, and leaves the text behind it whole, so the stated
    // length alone decides.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);

    // The header-only chunk announces five bytes of text and ends right after the length field.
    // Its size is given as 8 because the literal contains zeros.
    const Case cases[] = {
        { "valid", chunkOfText (valid, sizeof (valid) - 1), true },
        { "invalid UTF-8", chunkOfText (invalidUtf8, sizeof (invalidUtf8) - 1), false },
        { "wrong magic number", wrongMagic, false },
        { "zero length", zeroLength, false },
        { "header only", juce::MemoryBlock ("VC2!\x05\0\0\0", 8), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (BoundedXml::fromBinary (c.chunk.getData(), c.chunk.getSize(), BoundedXml::documentLimits) != nullptr, c.accepted);
    }
    // A null pointer gives null even when the size claims 100 bytes.
    EXPECT_EQ (BoundedXml::fromBinary (nullptr, 100, BoundedXml::documentLimits), nullptr);
}

TEST (BoundedXml, OnlyWellFormedUtf8IsDecoded)
{
    using namespace std::string_literals;
    const auto character = [] (juce::juce_wchar c) { return juce::String::charToString (c); };

    // Refused bytes give the empty text.
    struct Case { const char* name; std::string bytes; bool accepted; juce::String text; };
    // The s suffix keeps bytes after an embedded zero, which a plain literal would lose. Some
    // literals are split because a hex escape swallows any hex digit after it, so the letters a
    // and b must start a new one. The overlong slash c0 af would decode to 0 * 64 + 47, which is
    // the slash that 2f already encodes. The edges are exact: ed 9f bf is U+D7FF and passes, ed a0
    // 80 is U+D800 and fails; f4 90 80 80 would be U+110000, one past the end.
    const Case cases[] = {
        { "empty", "", true, "" },
        { "ASCII", "Pick Attack", true, "Pick Attack" },
        { "two bytes", "x\xc3\xa9", true, "x" + character (0xe9) },
        { "three bytes", "\xe6\xb3\xa8", true, character (0x6ce8) },
        { "four bytes", "\xf0\x9f\x98\x80", true, character (0x1f600) },
        { "last before the surrogates", "\xed\x9f\xbf", true, character (0xd7ff) },
        { "first after the surrogates", "\xee\x80\x80", true, character (0xe000) },
        { "U+10FFFF", "\xf4\x8f\xbf\xbf", true, character (0x10ffff) },
        { "a zero byte ends the text", "ab\0\xc0\xaf"s, true, "ab" },
        { "overlong slash", "a\xc0\xaf" "b", false, "" },
        { "overlong dots", "\xc0\xae\xc0\xae", false, "" },
        { "overlong from C1", "\xc1\x81", false, "" },
        { "overlong three bytes", "\xe0\x80\xaf", false, "" },
        { "overlong three bytes, highest", "\xe0\x9f\xbf", false, "" },
        { "overlong four bytes", "\xf0\x80\x80\xaf", false, "" },
        { "overlong four bytes, highest", "\xf0\x8f\xbf\xbf", false, "" },
        { "high surrogate", "\xed\xa0\x80", false, "" },
        { "low surrogate", "\xed\xbf\xbf", false, "" },
        { "past U+10FFFF", "\xf4\x90\x80\x80", false, "" },
        { "lead byte F5", "\xf5\x80\x80\x80", false, "" },
        { "byte FF", "\xff", false, "" },
        { "stray continuation byte", "a\x80", false, "" },
        { "cut off two bytes", "a\xc3", false, "" },
        { "cut off three bytes", "\xe6\xb3", false, "" },
        { "cut off four bytes", "\xf0\x9f\x98", false, "" },
        { "cut off before a letter", "\xc3" "a", false, "" },
        { "cut off by a zero byte", "\xc3\0\xa9"s, false, "" },
        { "third byte no continuation", "\xe6\xb3" "a", false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts with old content so that a refusal has to clear the output, and an accepted empty
        // text has to overwrite it.
        juce::String out = "stale";
        EXPECT_EQ (BoundedXml::decodeUtf8 (c.bytes.data(), c.bytes.size(), out), c.accepted);
        EXPECT_EQ (out, c.text);

        // A text file's bytes are held to the same rule after a byte-order mark.
        const auto withMark = "\xef\xbb\xbf" + c.bytes;
        // The expected text is the same as without the mark, so the mark must not turn up in the
        // result. The empty row becomes a file of three mark bytes and still counts as valid.
        juce::String fileText = "stale";
        EXPECT_EQ (BoundedXml::decodeUtf8File (juce::MemoryBlock (withMark.data(), withMark.size()), fileText), c.accepted);
        EXPECT_EQ (fileText, c.text);
    }
}

TEST (BoundedXml, Base64SizesAreCheckedBeforeAnyAllocation)
{
    juce::MemoryBlock original ("slot bytes", 10);
    // JUCE writes the byte count, a dot and six bits per character, so these ten bytes become
    // "10." and 14 characters.
    const auto encoded = original.toBase64Encoding();

    struct Case { const char* name; juce::String text; bool accepted; };
    // Rows are built so that one thing alone is wrong. The 400000 characters really hold 300000
    // bytes, so just the limit of 262144 can refuse them. Four characters hold 3 bytes, so 100 is
    // too many, while "+3" and the eleven-digit 3 would fit and fail for their spelling.
    const Case cases[] = {
        { "as written", encoded, true },
        { "with white space", "\n  " + encoded + "  \n", true },
        { "empty block", "0.", true },
        { "negative size", "-1.AAAA", false },
        { "two billion", "2000000000.AAAA", false },
        { "above the limit", "300000." + juce::String::repeatedString ("A", 400000), false },
        { "more than the text holds", "100.AAAA", false },
        { "not a number", "abc.AAAA", false },
        { "exponent", "1e3.AAAA", false },
        { "sign", "+3.AAAA", false },
        { "no size", ".AAAA", false },
        { "no dot", "AAAA", false },
        { "too many digits", "00000000003.AAAA", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::MemoryBlock out;
        EXPECT_EQ (BoundedXml::decodeBase64 (c.text, out, 1u << 18), c.accepted);
        // The name is wrapped in a juce::String to compare characters rather than pointers.
        if (juce::String (c.name) == "as written")
        {
            EXPECT_EQ (out, original);
        }
    }
}
} // namespace
