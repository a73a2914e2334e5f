#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/foundation/MeterLevelSource.h"

#include <array>
#include <memory>

class ZelmoAudioProcessor;

// The output meter of the editor face: two columns of nine round LEDs, left
// for output channel 0, right for channel 1, LED 0 at the bottom. Every 16 ms
// it reads the published peak levels, lets a held level per column fall at a
// fixed rate, turns it into LED brightnesses with soft edges and repaints
// only when an LED has visibly changed.
class LEDBar : public juce::Component, private juce::Timer
{
public:
    static constexpr int numColumns = 2;
    static constexpr int numLeds = 9;

    explicit LEDBar (ZelmoAudioProcessor& processor);

    // Reads an arbitrary source, which must outlive the meter.
    explicit LEDBar (const WexUI::MeterLevelSource& source);

    ~LEDBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // One meter tick without the repaint; true when some LED moved visibly.
    bool advanceMeter();

    float getBrightness (int column, int led) const;
    float getHeldLevelDb (int column) const;
    juce::Rectangle<float> getLedBounds (int column, int led);

    // The brightness an LED heads for at a steady level.
    static float targetBrightness (int led, float levelDb);

private:
    void timerCallback() override;

    void layoutLeds();
    bool smoothLeds (int column, float levelDb);
    juce::Colour colourForLed (int led) const;

    std::unique_ptr<WexUI::MeterLevelSource> ownedSource;
    const WexUI::MeterLevelSource& source;

    juce::Colour ledColourLow, ledColourMid, ledColourTop;

    bool layoutValid = false;
    std::array<std::array<juce::Rectangle<float>, numLeds>, numColumns> ledBounds {};
    std::array<std::array<float, numLeds>, numColumns> brightness {};
    int lastMeterSequence = 0;
    int staleTicks = 0;
    std::array<float, numColumns> heldLevelDb { -100.0f, -100.0f };

    static constexpr float fallDbPerTick = 1.3125f;
    static constexpr float attackCoeff = 0.45f;
    static constexpr float releaseCoeff = 0.15f;
    static constexpr float snapEpsilon = 0.002f;
    static constexpr float repaintEpsilon = 0.003f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDBar)
};
