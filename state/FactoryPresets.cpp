#include "state/FactoryPresets.h"

#include "engine/PluginFolders.h"
#include "state/EmbeddedResources.h"
#include "state/FactoryPresetTable.h"
#include "state/PresetFiles.h"
#include "state/WriteAccess.h"

#include <cstring>

std::atomic<bool> factoryInstallIncomplete { false };

std::vector<FactoryPresetEntry> buildFactoryPresetTable()
{
    std::vector<FactoryPresetEntry> table;
    table.reserve (FactoryPresetTable::rows.size());

    for (const auto& row : FactoryPresetTable::rows)
    {
        const juce::String installPath (juce::CharPointer_UTF8 (row.installPath));
        table.push_back ({ installPath.fromLastOccurrenceOf ("/", false, false), installPath });
    }

    return table;
}

void migrateLegacyUserPresets (const juce::File& presetsRoot)
{
    const auto dst = presetsRoot.getChildFile ("User");

    const auto shared = PluginFolders::sharedMakerFolder();

    for (const auto& legacyRoot : PluginFolders::legacyPresetRoots())
    {
        const auto src = legacyRoot.getChildFile ("User");
        if (! src.isDirectory())
            continue;

        const auto fromShared = legacyRoot == shared;

        for (const auto& file : PresetFiles::findPresetFilesBelow (src))
        {
            const auto rel = file.getRelativePathFrom (src).replaceCharacter ('\\', '/');
            if (rel.isEmpty() || rel.contains ("..") || rel.containsChar (':'))
                continue;

            // getChildFile takes a path beginning with '~' as the home folder
            // itself; only a target that really lies in the user folder is
            // written.
            const auto target = dst.getChildFile (rel);
            if (! target.isAChildOf (dst))
                continue;

            if (target.existsAsFile())
                continue;

            // Checked before any folder is made: a linked sub-folder would
            // otherwise lead the copy, and its new folders, elsewhere.
            if (! PresetFiles::liesInsideAfterResolvingLinks (target, dst))
                continue;

            // Only a bounded read of a regular file is copied, written as a
            // new file of the user's own. The shared root is writable by
            // others: what lies there may be a pipe, a huge file, or a link
            // (symbolic or hard) to one of the user's private files, which the
            // copy would make readable to all; only a file that is no link of
            // either kind is taken from there.
            juce::MemoryBlock content;
            const auto read = fromShared ? PresetFiles::readUnlinkedFileBelow (legacyRoot, "User/" + rel, PresetFiles::maxPresetFileBytes, content)
                                         : PresetFiles::readRegularFile (file, PresetFiles::maxPresetFileBytes, content);
            if (! read || content.isEmpty())
                continue;

            writeFileBytes (target, content.getData(), content.getSize());
        }
    }
}

juce::String normalisePresetPath (const juce::String& path)
{
    auto p = path.trim().replaceCharacter ('\\', '/');
    while (p.startsWithChar ('/'))
        p = p.substring (1);
    while (p.contains ("//"))
        p = p.replace ("//", "/");
    return p;
}

bool isSafeInstallPath (const juce::String& path)
{
    const auto p = normalisePresetPath (path);
    return p.isNotEmpty()
        && p.containsChar ('/')
        && ! p.endsWithChar ('/')
        && ! p.contains ("..")
        && ! p.containsChar (':')
        && ! p.startsWithIgnoreCase ("User/");
}

EmbeddedPreset findEmbeddedPreset (const juce::String& fileName)
{
    const auto direct = EmbeddedResources::lookUpEmbeddedResource (fileName.toRawUTF8());
    if (direct.data != nullptr && direct.size > 0)
        return { direct.data, (size_t) direct.size };

    const auto names = EmbeddedResources::embeddedResourceNames();
    const auto fileNames = EmbeddedResources::embeddedResourceFileNames();

    for (size_t i = 0; i < fileNames.size() && i < names.size(); ++i)
    {
        if (fileName.equalsIgnoreCase (juce::String (juce::CharPointer_UTF8 (fileNames[i]))))
        {
            const auto found = EmbeddedResources::lookUpEmbeddedResource (names[i]);
            if (found.data == nullptr || found.size <= 0)
                return {};
            return { found.data, (size_t) found.size };
        }
    }

    return {};
}

bool fileMatchesBytes (const juce::File& file, const void* data, size_t size)
{
    if (size == 0 || data == nullptr || ! file.existsAsFile())
        return false;

    // The size decides most mismatches without reading the file.
    if (file.getSize() != (juce::int64) size)
        return false;

    juce::MemoryBlock content;
    if (! PresetFiles::readRegularFile (file, (juce::int64) size, content) || content.getSize() != size)
        return false;

    return std::memcmp (content.getData(), data, size) == 0;
}

bool writeFileBytes (const juce::File& target, const void* data, size_t size)
{
    if (size == 0 || data == nullptr)
        return false;

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory())
        return false;

    if (! WriteAccess::mayWrite (parent))
        return false;

    return PresetFiles::replaceWithBytes (target, data, size) == PresetFiles::ReplaceResult::replaced
        && target.existsAsFile()
        && target.getSize() == (juce::int64) size;
}

namespace
{
bool presetsFolderUsable (const juce::File& presetsRoot)
{
    if (! presetsRoot.isDirectory() && ! presetsRoot.createDirectory())
        return false;
    return presetsRoot.isDirectory() && WriteAccess::mayWrite (presetsRoot);
}

bool installAll (const juce::File& presetsRoot)
{
    if (! presetsFolderUsable (presetsRoot))
        return false;

    juce::StringArray installed;
    int failures = 0, missing = 0;

    for (const auto& entry : buildFactoryPresetTable())
    {
        const auto path = normalisePresetPath (entry.installPath);
        if (! isSafeInstallPath (path))
        {
            ++failures;
            continue;
        }

        installed.addIfNotAlreadyThere (path);

        const auto embedded = findEmbeddedPreset (entry.fileName);
        if (embedded.data == nullptr || embedded.size == 0)
        {
            ++missing;
            continue;
        }

        // A category folder may be a link: the path is checked once links
        // are resolved, so nothing is written outside the presets folder.
        const auto target = presetsRoot.getChildFile (path);
        if (! target.isAChildOf (presetsRoot) || ! PresetFiles::liesInsideAfterResolvingLinks (target, presetsRoot))
        {
            ++failures;
            continue;
        }

        if (target.exists() && fileMatchesBytes (target, embedded.data, embedded.size))
            continue;

        if (! writeFileBytes (target, embedded.data, embedded.size)
            || ! target.exists()
            || ! fileMatchesBytes (target, embedded.data, embedded.size))
            ++failures;
    }

    if (failures != 0 || missing != 0)
        return false;

    installed.sortNatural();
    auto manifest = installed.joinIntoString ("\n");
    if (! installed.isEmpty())
        manifest << "\n";

    // An identical manifest is left as it is: rewriting it would cost every
    // plug-in instance a synced write for the same bytes.
    const auto bytes = manifest.toUTF8();
    const auto manifestFile = presetsRoot.getChildFile (factoryManifestFileName);
    const auto size = bytes.sizeInBytes() - 1;
    return fileMatchesBytes (manifestFile, bytes.getAddress(), size)
        || writeFileBytes (manifestFile, bytes.getAddress(), size);
}
} // namespace

void installFactoryPresets (const juce::File& presetsRoot)
{
    try
    {
        factoryInstallIncomplete.store (! installAll (presetsRoot));
    }
    catch (...)
    {
        factoryInstallIncomplete.store (true);
        throw;
    }
}
