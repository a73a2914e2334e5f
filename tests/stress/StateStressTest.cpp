// Slots and state under concurrency: an audio-like thread automates every
// parameter and renders blocks while another thread switches, copies,
// exports, imports and resets slots and saves and restores the host state,
// and the message thread runs the processor's deferred updates. Run under
// ThreadSanitizer in its own build tree; it must finish without a report.

#include "editor/ZelmoAudioProcessorEditor.h"
#include "tests/support/AudioRender.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
constexpr int audioBlocks = 3000;
constexpr int slotRounds = 300;
constexpr int editorRounds = 12;

// Until `stop` is set when one is given, else for a fixed number of blocks.
void automateEveryParameter (ZelmoAudioProcessor& p, std::atomic<bool>& done, const std::atomic<bool>* stop = nullptr)
{
    juce::Random random (1234);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    const auto parameters = p.getParameters();

    for (int block = 0; stop != nullptr ? ! stop->load() : block < audioBlocks; ++block)
    {
        for (auto* parameter : parameters)
            if (random.nextInt (3) == 0)
                parameter->setValueNotifyingHost (random.nextFloat());

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        p.processBlock (buffer, midi);
    }
    done = true;
}

void workTheSlots (ZelmoAudioProcessor& p, std::atomic<bool>& done)
{
    juce::Random random (5678);
    juce::MemoryBlock saved, blob;

    for (int round = 0; round < slotRounds; ++round)
    {
        switch (round % 8)
        {
            case 0: p.switchToStateB(); break;
            case 1: p.switchToStateA(); break;
            case 2: p.copySlot (random.nextInt (2), random.nextInt (2)); break;
            case 3:
                if (p.exportSlotState (random.nextInt (2), blob))
                    p.importSlotState (random.nextInt (2), blob);
                break;
            case 4: p.getStateInformation (saved); break;
            case 5: p.setStateInformation (saved.getData(), (int) saved.getSize()); break;
            case 6: p.captureBaseline (p.isStateA ? 0 : 1); break;
            case 7:
            {
                std::vector<float> baseline;
                p.getSlotBaseline (0, baseline);
                p.setSlotInfo (1, "Factory/Default", random.nextBool(), true, baseline);
                break;
            }
            default: break;
        }
    }
    done = true;
}

TEST (StateStress, AutomationSlotsAndStateFromThreeThreads)
{
    auto prepared = render::makePrepared (48000.0, 256, 2);
    auto& p = *prepared;
    p.captureBaseline (0);

    std::atomic<bool> audioDone { false }, slotsDone { false };
    std::thread audio ([&]
        { automateEveryParameter (p, audioDone); });
    std::thread slots (workTheSlots, std::ref (p), std::ref (slotsDone));

    // The message thread serves the poller meanwhile.
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&] { return audioDone.load() && slotsDone.load(); }, 600000))
        << "the two threads did not finish within ten minutes";
    audio.join();
    slots.join();

    EXPECT_TRUE (audioDone.load());
    EXPECT_TRUE (slotsDone.load());
    for (auto* parameter : p.getParameters())
    {
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
        EXPECT_GE (parameter->getValue(), 0.0f);
        EXPECT_LE (parameter->getValue(), 1.0f);
    }

    // Whatever it went through, the state still saves and restores.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    ZelmoAudioProcessor other;
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (other.firstPrepareDone);
    ZelmoAudioProcessorTestAccess::runAsyncUpdate (p);
    EXPECT_EQ (p.dirtyA.load(), p.dirtyMaskA.load() != 0);
}

// The editor's side of the same processor: its parameter listeners and poller
// run while the host automates from its audio thread, and the message thread
// switches slots, loads presets and opens and closes the view meanwhile.
TEST (StateStress, AutomationWhileEditorsOpenCloseSwitchSlotsAndLoadPresets)
{
    testenv::ScopedDataHome home ("editor-stress");
    auto prepared = render::makePrepared (48000.0, 256, 2);
    auto& p = *prepared;
    p.captureBaseline (0);

    std::atomic<bool> stop { false }, audioDone { false };
    std::thread audio (automateEveryParameter, std::ref (p), std::ref (audioDone), &stop);

    for (int round = 0; round < editorRounds; ++round)
    {
        auto editor = std::make_unique<ZelmoAudioProcessorEditor> (p);

        juce::StringArray keys;
        for (const auto& entry : editor->presetEntries)
            if (entry.readOnly && keys.size() < 3)
                keys.add (entry.key);

        for (int step = 0; step < 4; ++step)
        {
            if (p.isStateA.load())
                p.switchToStateB();
            else
                p.switchToStateA();
            editor->syncSlotPresetFromProcessor (0);
            editor->syncSlotPresetFromProcessor (1);

            if (! keys.isEmpty())
            {
                EXPECT_TRUE (editor->loadPresetByName (keys[(round + step) % keys.size()]));
            }
            testenv::pumpMessages (5);
        }

        // Closed with its poller, async update and a change message pending.
        editor->triggerAsyncUpdate();
        editor.reset();
        testenv::pumpMessages (5);
    }

    stop = true;
    audio.join();
    testenv::pumpMessages (20);
    EXPECT_TRUE (audioDone.load());
}
} // namespace
