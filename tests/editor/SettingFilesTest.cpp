#include "editor/ShortcutSetting.h"
#include "editor/ZelmoAudioProcessorEditor.h"
#include "tests/support/ChildProcessRun.h"
#include "tests/support/ScopedDataHome.h"
#include "ui/frame/RescaleSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h> // mkfifo
#include <unistd.h>

// The two small setting files in the maker's folder are read whenever an
// editor opens. Something other than a regular file in their place (a named
// pipe blocks its reader, /dev/zero never ends) must neither hang the editor
// nor be taken for a setting; the size setting is then not written over it.
namespace
{
struct Stand
{
    const char* name;
    bool (*make) (const juce::File&);
};

bool makePipe (const juce::File& file) { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; }

bool makeDeviceLink (const juce::File& file)
{
    return ::symlink ("/dev/zero", file.getFullPathName().toRawUTF8()) == 0;
}

const Stand stands[] = { { "named pipe", makePipe }, { "link to a device", makeDeviceLink } };
} // namespace

TEST (SettingFiles, SomethingOtherThanAFileIsNeitherWaitedForNorRead)
{
    testenv::ScopedDataHome home { "settings" };
    const juce::String settingsName ("Rescale-ZELMO");
    const auto sizeFile = wexRescale::rescaleSettingsFile (settingsName);
    const auto shortcutFile = ZelmoAudioProcessorEditor::getShortcutsPrefsFile ("ZELMO");
    sizeFile.getParentDirectory().createDirectory();
    shortcutFile.getParentDirectory().createDirectory();

    for (const auto& stand : stands)
    {
        SCOPED_TRACE (stand.name);
        for (const auto& file : { sizeFile, shortcutFile })
            ::unlink (file.getFullPathName().toRawUTF8()); // other tests may have left a setting
        ASSERT_TRUE (stand.make (sizeFile));
        ASSERT_TRUE (stand.make (shortcutFile));

        const auto size = testenv::runInChildWithin ([&] { return wexRescale::readRememberedScale (settingsName); });
        ASSERT_TRUE (size.has_value()) << "reading the size setting did not return";
        EXPECT_EQ (*size, 100);

        const auto written = testenv::runInChildWithin ([&] {
            wexRescale::writeRememberedScale (settingsName, 150);
            return 0;
        });
        ASSERT_TRUE (written.has_value()) << "writing the size setting did not return";

        const auto shortcuts = testenv::runInChildWithin ([&] {
            const auto value = wexUiShortcuts::readSettingFile (shortcutFile);
            return value.has_value() ? (*value ? 1 : 0) : 2;
        });
        ASSERT_TRUE (shortcuts.has_value()) << "reading the shortcut setting did not return";
        EXPECT_EQ (*shortcuts, 2);

        ::unlink (sizeFile.getFullPathName().toRawUTF8());
        ::unlink (shortcutFile.getFullPathName().toRawUTF8());
    }
}

// The size setting's bytes are checked as UTF-8 before they become text: a
// file cut inside a character (or holding bytes that are no UTF-8 at all)
// reads as no setting, and the next write replaces it with a sound one.
TEST (SettingFiles, SizeSettingBytesThatAreNotUtf8ReadAsNoSetting)
{
    testenv::ScopedDataHome home { "settings-bytes" };
    const juce::String settingsName ("Rescale-ZELMO");
    const auto sizeFile = wexRescale::rescaleSettingsFile (settingsName);
    sizeFile.getParentDirectory().createDirectory();

    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"percent\" val=\"150\"/>\n</PROPERTIES>\n";
    struct Case
    {
        const char* name;
        std::string bytes;
        int expected;
    };
    const Case cases[] = {
        { "sound document", document, 150 },
        { "with a byte-order mark", "\xef\xbb\xbf" + document, 150 },
        { "with a name in another script", document.substr (0, document.size() - 14) + "  <VALUE name=\"n\" val=\"Gr\xc3\xbc\xc3\x9f" "e\"/>\n</PROPERTIES>\n", 150 },
        { "cut inside a two-byte character", document + "\xc3", 100 },
        { "cut inside a three-byte character", document + "\xe2\x82", 100 },
        { "cut inside a four-byte character", document + "\xf0\x9f\x98", 100 },
        { "a lone continuation byte", document + "\x80", 100 },
        { "a cut character after a zero byte, which ends the text", document + std::string (1, '\0') + "\xc3", 150 },
        { "a cut character before a zero byte", document + "\xc3" + std::string (1, '\0'), 100 },
        { "only a cut character", "\xc3", 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (sizeFile.replaceWithData (c.bytes.data(), c.bytes.size()));
        EXPECT_EQ (wexRescale::readRememberedScale (settingsName), c.expected);

        // A write over bytes that are no setting puts a sound file in place.
        wexRescale::writeRememberedScale (settingsName, 75);
        EXPECT_EQ (wexRescale::readRememberedScale (settingsName), 75);
    }
}

// The size setting is written in the properties file's own format, so files
// written before and after read alike; other entries are kept.
TEST (SettingFiles, SizeSettingIsWrittenInThePropertiesFileFormat)
{
    testenv::ScopedDataHome home { "settings-format" };
    const juce::String settingsName ("Rescale-ZELMO");
    const auto sizeFile = wexRescale::rescaleSettingsFile (settingsName);
    const auto reference = sizeFile.getSiblingFile ("reference.settings");
    sizeFile.getParentDirectory().createDirectory();

    {
        juce::PropertiesFile properties (reference, wexRescale::makeRescaleSettingsOptions (settingsName));
        properties.setValue ("percent", "200");
        ASSERT_TRUE (properties.save());
    }
    wexRescale::writeRememberedScale (settingsName, 200);
    EXPECT_EQ (sizeFile.loadFileAsString(), reference.loadFileAsString());

    {
        juce::PropertiesFile properties (reference, wexRescale::makeRescaleSettingsOptions (settingsName));
        properties.setValue ("other", "kept");
        properties.setValue ("percent", "75");
        ASSERT_TRUE (properties.save());
    }
    ASSERT_TRUE (reference.copyFileTo (sizeFile));
    wexRescale::writeRememberedScale (settingsName, 150);
    const juce::PropertiesFile written (sizeFile, wexRescale::makeRescaleSettingsOptions (settingsName));
    EXPECT_EQ (written.getValue ("percent"), "150");
    EXPECT_EQ (written.getValue ("other"), "kept");
}
