#pragma once

#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace testenv
{
// A processor and its editor, built on the message thread in an empty data
// home, without a window or an audio device.
class EditorFixture : public ::testing::Test
{
protected:
    ScopedDataHome dataHome;
    std::unique_ptr<ZelmoAudioProcessor> processor = std::make_unique<ZelmoAudioProcessor>();
    std::unique_ptr<ZelmoAudioProcessorEditor> editor;

    void SetUp() override { editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor); }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    // One tick of the editor's poller, as the message thread would run it.
    void tick() { editor->handleAsyncUpdate(); }
};
} // namespace testenv
