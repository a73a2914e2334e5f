#include "editor/ShortcutSetting.h"
#include "editor/ZelmoAudioProcessorEditor.h"
#include "tests/support/ChildProcessRun.h"
#include "tests/support/ScopedDataHome.h"
#include "ui/frame/RescaleSettings.h"

#include <gtest/gtest.h>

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
