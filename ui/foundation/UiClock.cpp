/*
 * Serves the interface's millisecond time from a replaceable source, falling back to JUCE's own
 * counter while that source is empty.
 */
#include "ui/foundation/UiClock.h"

namespace WexUI
{
namespace
{
std::function<juce::uint32()>& testSource()
{
    static std::function<juce::uint32()> source;
    return source;
}
} // namespace

juce::uint32 UiClock::nowMs()
{
    if (auto& source = testSource())
        return source();
    return juce::Time::getMillisecondCounter();
}

void UiClock::setSourceForTesting (std::function<juce::uint32()> source)
{
    testSource() = std::move (source);
}
} // namespace WexUI
