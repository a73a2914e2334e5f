/*
 * Hands out the process's one clipboard and copies its fields under its lock.
 */
#include "editor/StateClipboard.h"

StateClipboard::Contents StateClipboard::read()
{
    const juce::ScopedLock sl (lock);
    return { state, presetPath, dirty, hasBaseline, baseline };
}

StateClipboard& stateClipboard()
{
    static StateClipboard clipboard;
    return clipboard;
}
