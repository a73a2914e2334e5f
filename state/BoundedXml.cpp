#include "state/BoundedXml.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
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
// ASCII element names, attribute names of any XML name characters, quoted
// attribute values, the five named and the numeric
// character references, comments and CDATA, processing instructions outside
// the root only, matching end tags, one root element. Text that passes is read by the framework's
// parser the same way, so the parser never recurses deeper than counted here
// and never meets a name or reference it asserts on.
//
// The framework's parser ends a name at the first character that the C
// library's current locale does not call a letter or digit, so a non-ASCII
// attribute name (from a newer or hand-edited file) parses in one host and
// fails in another. No reader uses such an attribute: the check notes where
// each one stands, and withoutForeignAttributes leaves them out of the text
// handed to the parser.
class WellFormedness
{
public:
    WellFormedness (const juce::String& text, const Limits& l) : source (text), p (text.getCharPointer()), limits (l) {}

    juce::String withoutForeignAttributes() const
    {
        if (foreignAttributes.empty())
            return source;

        juce::String result;
        auto from = source.getCharPointer();
        for (const auto& [start, end] : foreignAttributes)
        {
            result += juce::String (from, start);
            from = end;
        }
        result += juce::String (from);
        return result;
    }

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

    // XML's name characters beyond ASCII.
    static bool isForeignNameStart (juce::juce_wchar c)
    {
        return (c >= 0xc0 && c <= 0xd6) || (c >= 0xd8 && c <= 0xf6) || (c >= 0xf8 && c <= 0x2ff)
            || (c >= 0x370 && c <= 0x37d) || (c >= 0x37f && c <= 0x1fff) || (c >= 0x200c && c <= 0x200d)
            || (c >= 0x2070 && c <= 0x218f) || (c >= 0x2c00 && c <= 0x2fef) || (c >= 0x3001 && c <= 0xd7ff)
            || (c >= 0xf900 && c <= 0xfdcf) || (c >= 0xfdf0 && c <= 0xfffd) || (c >= 0x10000 && c <= 0xeffff);
    }

    static bool isForeignNameChar (juce::juce_wchar c)
    {
        return isForeignNameStart (c) || c == 0xb7 || (c >= 0x300 && c <= 0x36f) || (c >= 0x203f && c <= 0x2040);
    }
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

    // An attribute name; foreign is set when it holds a character beyond ASCII.
    bool readAttributeName (bool& foreign)
    {
        if (! isNameStart (*p) && ! isForeignNameStart (*p))
            return false;
        foreign = false;
        while (isNameChar (*p) || isForeignNameChar (*p))
        {
            foreign = foreign || *p >= 0x80;
            ++p;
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
                    const auto attributeStart = p;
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

                    auto foreign = false;
                    if (! hadSpace || ! readAttributeName (foreign))
                        return false;
                    skipSpace();
                    if (*p != '=')
                        return false;
                    ++p;
                    skipSpace();
                    if (! readAttributeValue() || ++attributes > limits.maxAttributes)
                        return false;
                    if (foreign)
                        foreignAttributes.emplace_back (attributeStart, p);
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

    const juce::String& source;
    juce::String::CharPointerType p;
    const Limits& limits;
    int elements = 0, attributes = 0;
    std::vector<std::pair<juce::String::CharPointerType, juce::String::CharPointerType>> foreignAttributes;
};

bool isBase64Char (juce::juce_wchar c)
{
    // The framework's decoder uses every character from '+' to 'z'.
    return c >= '+' && c <= 'z';
}

constexpr juce::uint32 binaryXmlMagic = 0x21324356;

bool hasDeclaration (const juce::String& text)
{
    // DTDs and entity declarations are never accepted, wherever they stand.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && p[1] == '!' && ! startsWith (p, "<!--") && ! startsWith (p, "<![CDATA["))
            return true;
    return false;
}

// Well-formed UTF-8 only. The framework's check lets overlong forms through,
// which its conversion then reads as plain characters: "\xC0\xAE\xC0\xAE" as
// "..", "\xC0\xAF" as "/". A name on disk could so pass for a path step or a
// separator. Surrogates and code points past U+10FFFF are no characters.
bool isWellFormedUtf8 (const unsigned char* bytes, size_t size)
{
    // The lead bytes with the length of their sequence and the range of the
    // byte that follows: its range rules out the overlong forms (after E0 and
    // F0), the surrogates (after ED) and what lies past U+10FFFF (after F4).
    // C0, C1 and F5 to FF lead nothing; later bytes are 80 to BF.
    struct Lead
    {
        unsigned char first, last;
        size_t length;
        unsigned char low, high;
    };
    static constexpr Lead leads[] = {
        { 0xc2, 0xdf, 2, 0x80, 0xbf },
        { 0xe0, 0xe0, 3, 0xa0, 0xbf },
        { 0xe1, 0xec, 3, 0x80, 0xbf },
        { 0xed, 0xed, 3, 0x80, 0x9f },
        { 0xee, 0xef, 3, 0x80, 0xbf },
        { 0xf0, 0xf0, 4, 0x90, 0xbf },
        { 0xf1, 0xf3, 4, 0x80, 0xbf },
        { 0xf4, 0xf4, 4, 0x80, 0x8f },
    };

    for (size_t i = 0; i < size;)
    {
        if (bytes[i] < 0x80)
        {
            ++i;
            continue;
        }

        const auto* lead = std::find_if (std::begin (leads), std::end (leads),
                                         [b = bytes[i]] (const Lead& l) { return b >= l.first && b <= l.last; });
        if (lead == std::end (leads) || size - i < lead->length || bytes[i + 1] < lead->low || bytes[i + 1] > lead->high)
            return false;

        for (size_t k = 2; k < lead->length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += lead->length;
    }
    return true;
}
} // namespace

bool isWithinLimits (const juce::String& text, const Limits& limits)
{
    if (text.getNumBytesAsUTF8() > limits.maxBytes || hasDeclaration (text))
        return false;

    // Elements and attributes are counted as the check reads them: a '<' in
    // a comment or CDATA section is no element.
    return WellFormedness (text, limits).check();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, const Limits& limits)
{
    if (text.getNumBytesAsUTF8() > limits.maxBytes || hasDeclaration (text))
        return {};

    WellFormedness checked (text, limits);
    if (! checked.check())
        return {};
    return juce::parseXML (checked.withoutForeignAttributes());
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
    juce::String text;
    if (! decodeUtf8 (static_cast<const char*> (data) + 8, available, text))
        return {};

    return parse (text, limits);
}

bool decodeUtf8 (const void* data, size_t sizeInBytes, juce::String& out)
{
    out = {};
    if (sizeInBytes == 0)
        return true;

    if (data == nullptr || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return false;

    // The framework's text ends at a zero byte, as its own readers of files
    // and chunks do; what follows it is neither checked nor read.
    const auto* text = static_cast<const char*> (data);
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, sizeInBytes)))
        sizeInBytes = (size_t) (zero - text);

    if (! isWellFormedUtf8 (reinterpret_cast<const unsigned char*> (text), sizeInBytes))
        return false;

    out = juce::String::fromUTF8 (text, (int) sizeInBytes);
    return true;
}

bool decodeUtf8File (const juce::MemoryBlock& bytes, juce::String& out)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }
    return decodeUtf8 (data, size, out);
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
