#include "state/BoundedXml.h"

#include <vector>

namespace BoundedXml
{
namespace
{
bool startsWith (juce::String::CharPointerType p, const char* prefix)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

// A strict well-formedness check of the subset of XML this plug-in writes:
// ASCII names, quoted attribute values, the five named and the numeric
// character references, comments and CDATA, processing instructions outside
// the root only, matching end tags, one root element. Text that passes is read by the framework's
// parser the same way, so the parser never recurses deeper than counted here
// and never meets a name or reference it asserts on.
class WellFormedness
{
public:
    WellFormedness (const juce::String& text, const Limits& l) : p (text.getCharPointer()), limits (l) {}

    bool check()
    {
        skipSpace();
        if (startsWith (p, "<?xml") && ! skipPast ("?>"))
            return false;
        if (! skipMisc())
            return false;
        if (*p != '<' || ! readElement())
            return false;
        return skipMisc() && p.isEmpty();
    }

private:
    static bool isNameStart (juce::juce_wchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
    static bool isNameChar (juce::juce_wchar c) { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
    static bool isSpace (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace()
    {
        while (isSpace (*p))
            ++p;
    }

    bool skipPast (const char* terminator)
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
        if (index < 0)
            return false;
        p += index + (int) std::strlen (terminator);
        return true;
    }

    // White space, comments and processing instructions outside the root.
    bool skipMisc()
    {
        for (;;)
        {
            skipSpace();
            if (startsWith (p, "<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith (p, "<?"))
            {
                p += 2;
                if (! skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool readName (juce::String::CharPointerType& start, int& length)
    {
        if (! isNameStart (*p))
            return false;
        start = p;
        length = 0;
        while (isNameChar (*p))
        {
            ++p;
            ++length;
        }
        return true;
    }

    bool readReference()
    {
        ++p; // '&'
        for (auto* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (p, named))
            {
                p += (int) std::strlen (named);
                return true;
            }
        }

        if (*p != '#')
            return false;
        ++p;

        const auto hex = *p == 'x';
        if (hex)
            ++p;

        juce::uint32 code = 0;
        int digits = 0;
        for (;; ++p)
        {
            const auto value = juce::CharacterFunctions::getHexDigitValue (*p);
            if (value < 0 || (! hex && value > 9))
                break;
            if (++digits > (hex ? 6 : 7))
                return false;
            code = code * (hex ? 16u : 10u) + (juce::uint32) value;
        }

        if (digits == 0 || *p != ';')
            return false;
        ++p;

        const auto isXmlChar = code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff)
                               || (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
        return isXmlChar;
    }

    bool readAttributeValue()
    {
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;

        for (;;)
        {
            const auto c = *p;
            if (c == 0 || c == '<')
                return false;
            if (c == quote)
            {
                ++p;
                return true;
            }
            if (c == '&')
            {
                if (! readReference())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    // Elements are read without recursion: the open names are kept on a stack.
    bool readElement()
    {
        struct Open
        {
            juce::String::CharPointerType name;
            int length;
        };
        std::vector<Open> open;

        for (;;)
        {
            if (*p == '<' && p[1] == '/')
            {
                p += 2;
                juce::String::CharPointerType name = p;
                int length = 0;
                if (open.empty() || ! readName (name, length) || length != open.back().length
                    || juce::CharacterFunctions::compareUpTo (name, open.back().name, length) != 0)
                    return false;
                skipSpace();
                if (*p != '>')
                    return false;
                ++p;
                open.pop_back();
                if (open.empty())
                    return true;
            }
            else if (startsWith (p, "<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith (p, "<![CDATA["))
            {
                p += 9;
                if (! skipPast ("]]>"))
                    return false;
            }
            else if (startsWith (p, "<?"))
            {
                // Inside an element the framework's parser loops forever on an
                // instruction followed by text: none are accepted there.
                return false;
            }
            else if (*p == '<')
            {
                ++p;
                if (++elements > limits.maxTags)
                    return false;

                Open element { p, 0 };
                if (! readName (element.name, element.length))
                    return false;

                for (;;)
                {
                    const auto hadSpace = isSpace (*p);
                    skipSpace();

                    if (*p == '/' && p[1] == '>')
                    {
                        p += 2;
                        if (open.empty())
                            return true;
                        break;
                    }

                    if (*p == '>')
                    {
                        ++p;
                        open.push_back (element);
                        break;
                    }

                    juce::String::CharPointerType attributeName = p;
                    int attributeLength = 0;
                    if (! hadSpace || ! readName (attributeName, attributeLength))
                        return false;
                    skipSpace();
                    if (*p != '=')
                        return false;
                    ++p;
                    skipSpace();
                    if (! readAttributeValue() || ++attributes > limits.maxAttributes)
                        return false;
                }
            }
            else if (*p == '&')
            {
                if (! readReference())
                    return false;
            }
            else if (p.isEmpty())
            {
                return false;
            }
            else
            {
                ++p;
            }
        }
    }

    juce::String::CharPointerType p;
    const Limits& limits;
    int elements = 0, attributes = 0;
};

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

    return WellFormedness (text, limits).check();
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

    // The documents this plug-in writes are UTF-8; anything else is refused
    // here rather than handed to the framework, which asserts on it.
    const auto* text = static_cast<const char*> (data) + 8;
    if (! juce::CharPointer_UTF8::isValidString (text, (int) available))
        return {};

    return parse (juce::String::fromUTF8 (text, (int) available), limits);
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
