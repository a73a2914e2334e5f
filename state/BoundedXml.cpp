#include "state/BoundedXml.h"

namespace BoundedXml
{
namespace
{
bool startsWith (juce::String::CharPointerType p, const char* prefix)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

bool isBase64Char (juce::juce_wchar c)
{
    // The framework's decoder uses every character from '+' to 'z'.
    return c >= '+' && c <= 'z';
}

constexpr juce::uint32 binaryXmlMagic = 0x21324356;
} // namespace

bool isWithinLimits (const juce::String& text, const Limits& limits)
{
    if (text.getNumBytesAsUTF8() > limits.maxBytes)
        return false;

    int tags = 0, attributes = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p == '<')
        {
            if (++tags > limits.maxTags)
                return false;

            // DTDs and entity declarations are never accepted, wherever they stand.
            if (p[1] == '!' && ! startsWith (p, "<!--") && ! startsWith (p, "<![CDATA["))
                return false;
        }
        else if (*p == '=' && ++attributes > limits.maxAttributes)
        {
            return false;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, const Limits& limits)
{
    if (! isWithinLimits (text, limits))
        return {};
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t sizeInBytes, const Limits& limits)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return {};

    const auto declared = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto available = juce::jmin (sizeInBytes - 8, declared);
    if (available == 0 || available > limits.maxBytes)
        return {};

    return parse (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, (int) available), limits);
}

bool decodeBase64 (const juce::String& text, juce::MemoryBlock& out, size_t maxBytes)
{
    const auto trimmed = text.trim();
    const auto dot = trimmed.indexOfChar ('.');
    if (dot <= 0 || dot > 10)
        return false;

    juce::uint64 declared = 0;
    for (auto c : trimmed.substring (0, dot))
    {
        if (c < '0' || c > '9')
            return false;
        declared = declared * 10 + (juce::uint64) (c - '0');
    }

    if (declared > maxBytes)
        return false;

    juce::uint64 encodedChars = 0;
    for (auto p = trimmed.getCharPointer() + dot + 1; ! p.isEmpty(); ++p)
        if (isBase64Char (*p))
            ++encodedChars;

    if (declared > encodedChars * 6 / 8)
        return false;

    return out.fromBase64Encoding (trimmed);
}
} // namespace BoundedXml
