#pragma once

#include "state/PresetList.h"

#include <vector>

// The entry that "<" (direction -1) or ">" (+1) loads from the sorted preset
// list, wrapping at both ends. An empty current key means the first entry; a
// key that is not listed counts as the first entry too, so that stepping from
// an unsaved or renamed preset still lands somewhere sensible. -1 when the
// list is empty.
inline int presetStepIndex (const std::vector<PresetEntry>& entries, const juce::String& currentKey, int direction)
{
    const auto n = (int) entries.size();
    if (n == 0)
        return -1;

    const auto& key = currentKey.isEmpty() ? entries.front().key : currentKey;

    auto current = 0;
    for (int i = 0; i < n; ++i)
        if (entries[(size_t) i].key == key)
        {
            current = i;
            break;
        }

    return (current + (direction < 0 ? -1 : 1) + n) % n;
}
