#include "state/PresetFiles.h"

#include <filesystem>
#include <system_error>

namespace PresetFiles
{
namespace
{
std::filesystem::path resolvedPath (const juce::File& file)
{
    std::error_code error;
    auto path = std::filesystem::weakly_canonical (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return error ? std::filesystem::path() : path;
}

// Counts element nesting without building anything; comments, processing
// instructions and CDATA do not nest.
bool nestingWithinBound (const juce::String& text)
{
    int depth = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;
        if (*p == '/')
        {
            --depth;
        }
        else if (*p == '!' || *p == '?')
        {
            // Skip to the end of the comment, CDATA section or instruction.
            const auto rest = juce::String (p);
            const auto end = rest.startsWith ("!--") ? rest.indexOf ("-->")
                           : rest.startsWith ("![CDATA[") ? rest.indexOf ("]]>")
                           : rest.indexOfChar ('>');
            if (end < 0)
                return true; // malformed; the parser refuses it
            p += end + 1;
            continue;
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
            juce::juce_wchar quote = 0, previous = 0;
            while (! p.isEmpty())
            {
                const auto c = *p;
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                previous = c;
                ++p;
            }

            if (previous != '/' && ++depth > maxPresetNestingDepth)
                return false;
        }
    }

    return true;
}
} // namespace

juce::Array<juce::File> findPresetFilesBelow (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};
    return folder.findChildFiles (juce::File::findFiles, true, "*.wex", juce::File::FollowSymlinks::noCycles);
}

juce::File temporaryFileBeside (const juce::File& target)
{
    const auto stem = "." + target.getFileName() + ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return target.getParentDirectory().getNonexistentChildFile (stem, {}, false);
}

bool liesInsideAfterResolvingLinks (const juce::File& file, const juce::File& folder)
{
    const auto resolvedFile = resolvedPath (file);
    const auto resolvedFolder = resolvedPath (folder);
    if (resolvedFile.empty() || resolvedFolder.empty())
        return false;

    return juce::File (juce::String (resolvedFile.string())).isAChildOf (juce::File (juce::String (resolvedFolder.string())));
}

bool isRegularFileNotLink (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxPresetFileBytes)
        return nullptr;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;

    // The size is read again through the stream: the file may have grown.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxPresetFileBytes + 1);
    if ((juce::int64) bytes.getSize() > maxPresetFileBytes)
        return nullptr;

    return parsePresetXml (bytes.toString());
}

std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text)
{
    // A preset never carries a document type; refusing one keeps entity
    // expansion and external files out of reach.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return nullptr;

    if (! nestingWithinBound (text))
        return nullptr;

    // Parsed from text, so the parser has no input source to fetch files from.
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}
} // namespace PresetFiles
