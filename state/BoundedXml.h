#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading XML that came from outside: host state chunks, slot snapshots from
// the clipboard, preset files. The framework's parser recurses once per
// nesting level (40,000 nested elements overflow the stack), interns every
// attribute name, and on a file resolves external DTD paths; its base64
// reader trusts the declared size. Everything here checks first and parses
// text only, so a hostile document costs at most a bounded amount of work.
namespace BoundedXml
{
struct Limits
{
    size_t maxBytes;
    // Elements (each one level of the parser's recursion at most) and
    // attributes, counted by the well-formedness check as it reads them.
    int maxTags;
    int maxAttributes;
};

// A host state document holds five elements and two encoded snapshots of
// about a kilobyte each; a snapshot or preset holds thirteen elements. The
// bounds leave a wide margin and keep the parser's recursion shallow enough
// for a host thread with a small stack.
inline constexpr Limits documentLimits { 1u << 20, 256, 1024 };
inline constexpr Limits snapshotLimits { 1u << 18, 256, 1024 };

// True when the text stays within the limits, carries no DTD or other "<!"
// declaration (comments and CDATA excepted) and is well-formed XML of the
// plain kind this plug-in writes (ASCII element names, quoted attribute
// values, predefined and numeric character references, matching end tags,
// one root). Attribute names may hold any XML name character.
bool isWithinLimits (const juce::String& text, const Limits& limits);

// Parses text (never a file, so nothing is resolved from disk) when it passes
// isWithinLimits; null otherwise or when the text is not XML. Attributes whose
// names reach beyond ASCII are left out: no reader uses them, and the
// framework's parser reads such names differently under different locales.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, const Limits& limits);

// The framework's binary XML chunk (as AudioProcessor::copyXmlToBinary
// writes it), read with the limits above.
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t sizeInBytes, const Limits& limits);

// UTF-8 bytes that came from outside (a file, a file name, a chunk) as text,
// up to the first zero byte. False, with out empty, unless those bytes are
// well-formed UTF-8: a stray or cut-off sequence (the framework's conversion
// asserts on such bytes and steps past the end of one cut off at the end of
// the data), an overlong form (which it reads as the shorter character, so a
// name could spell ".." or "/"), a surrogate or a code point past U+10FFFF.
bool decodeUtf8 (const void* data, size_t sizeInBytes, juce::String& out);

// A text file's bytes: as decodeUtf8, after an optional UTF-8 byte-order mark.
bool decodeUtf8File (const juce::MemoryBlock& bytes, juce::String& out);

// MemoryBlock::toBase64Encoding text ("<byte count>.<chars>"). Refused before
// any allocation: a count that is not plain decimal digits, above maxBytes,
// or larger than the encoded characters can hold.
bool decodeBase64 (const juce::String& text, juce::MemoryBlock& out, size_t maxBytes);
} // namespace BoundedXml
