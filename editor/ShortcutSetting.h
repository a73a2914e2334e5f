#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <optional>

// The keyboard-shortcut switch shared by every open editor of the process and
// by a two-byte file in the maker's folder. Message thread only, except the
// flag words, which the state restore may touch on the host's thread.
namespace wexUiShortcuts
{
// One open editor's entry in the process-wide list.
struct Subscription
{
    Subscription() = default;
    ~Subscription();

    // Leaves the list (when in it), clears the flags pointer and the callback.
    void leave();

    std::atomic<int>* flags = nullptr; // the subscriber's processor word; null while not listed
    juce::String productName;
    juce::AudioProcessor::WrapperType wrapperType = juce::AudioProcessor::wrapperType_Undefined;
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (Subscription)
};

using SubscriptionList = juce::ListenerList<Subscription, juce::Array<Subscription*, juce::DummyCriticalSection>>;

// The process-wide list, built on first use.
SubscriptionList& subscriptions();

// Whether the list has been built; a broadcast before any editor existed has
// nobody to reach.
bool subscriptionsBuilt();

// Bit 0: shortcuts on; bit 1: the value came from the file or the button.
inline constexpr int enabledBit = 1;
inline constexpr int fromSettingBit = 2;

// The file's value: "1\n" on, "0\n" off; anything else (or no file) is absent.
std::optional<bool> readSettingFile (const juce::File& file);

// Writes "1\n" or "0\n" through a temporary sibling that then replaces the
// file. False when nothing was written; the old file is then untouched.
bool writeSettingFile (const juce::File& file, bool enabled);

// Where earlier versions kept the file: the framework's default place for a
// properties file, which on Linux is a visible folder in the home.
juce::File formerSettingFile (const juce::String& productName);

// The value of file; while nothing stands at file, the value of the former
// file, which is then written to file, so the setting moves over once.
std::optional<bool> readSettingFileOrFormer (const juce::File& file, const juce::File& former);
} // namespace wexUiShortcuts
