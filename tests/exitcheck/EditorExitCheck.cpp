// Opens and closes an editor the way a Linux plug-in host does and exits:
// JUCE's message thread is a thread of its own, and JUCE is shut down on the
// host's thread once the last instance is gone. JUCE deletes its process-wide
// objects there; a running timer among them is reported as an assertion,
// which this build logs to stderr, where the test looks for it.

#include "engine/ZelmoAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// The loop JUCE's plug-in wrappers run on their own message thread.
class PluginMessageThread : public juce::Thread
{
public:
    PluginMessageThread() : juce::Thread ("plug-in message thread")
    {
        startThread();
        started.wait (10000);
    }

    ~PluginMessageThread() override { stopThread (10000); }

    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        started.signal();

        while (! threadShouldExit())
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

private:
    juce::WaitableEvent started;
};

void* openAndCloseEditor (void* opened)
{
    auto processor = std::make_unique<ZelmoAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> view (processor->createEditorIfNeeded());
    if (view == nullptr)
        return nullptr;
    *static_cast<bool*> (opened) = true;

    // Painted once, as a host's first frame would be.
    view->createComponentSnapshot (view->getLocalBounds());

    processor->editorBeingDeleted (view.get());
    view.reset();
    processor.reset();
    return nullptr;
}
} // namespace

int main()
{
    juce::initialiseJuce_GUI();

    bool opened = false;
    {
        PluginMessageThread messageThread;
        juce::MessageManager::getInstance()->callFunctionOnMessageThread (openAndCloseEditor, &opened);
    }

    juce::shutdownJuce_GUI();

    if (! opened)
    {
        std::fprintf (stderr, "no editor was made\n");
        return 1;
    }

    std::printf ("editor opened and closed; JUCE shut down\n");
    return 0;
}
