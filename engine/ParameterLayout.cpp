/*
 * Defines the host parameters and converts their values between the normalised 0..1 position, the
 * real unit and text. createParameterLayout ties each parameter to its range and, except for the
 * choices, to a pair of text functions. The cut-off ranges and the cut-off text readers go through
 * the same snap functions, so a dragged and a typed frequency follow one rule for rounding and for
 * Off. Typed numbers pass through parseValueWithUnits, which strips a unit and hands the rest to a
 * strict decimal reader.
 */
#include "engine/ParameterLayout.h"
#include "engine/ParameterIds.h"

#include <cmath>

namespace
{
constexpr float minCutoff = 10.0f;
constexpr float maxCutoff = 20000.0f;
constexpr float hpfPivot = 200.0f;
constexpr float lpfPivot = 2000.0f;

// Lower half of a cut-off range: linear from 10 Hz up to the pivot.
float linearFromHalf (float pivot, double y) { return (float) (minCutoff + (pivot - minCutoff) * 2.0 * y); }

// Upper half: logarithmic from the pivot to 20 kHz.
float logFromHalf (float pivot, double y) { return (float) (pivot * std::pow ((double) maxCutoff / pivot, (y - 0.5) * 2.0)); }

// Inverse of the exponent in logFromHalf: 0 at the pivot, 1 at 20 kHz. The callers squeeze the
// result into the upper half of the travel.
double logPosition (float pivot, float v) { return std::log ((double) v / pivot) / std::log ((double) maxCutoff / pivot); }

// The two unnamed arguments are the range's start and end, which JUCE passes to a snap function.
// Rounding comes before the comparison, so 9.6 becomes 10 Hz while 9.4 becomes Off.
float snapHpf (float, float, float v)
{
    const auto r = std::round (v);
    if (r < minCutoff)
        return ParameterIds::hpfOffValue;
    return juce::jmin (r, maxCutoff);
}

// Mirror of snapHpf with Off at the top: 20000.4 becomes 20000, 20000.6 becomes Off, and anything
// below 10 is raised to 10 Hz instead of switching the filter off.
float snapLpf (float, float, float v)
{
    const auto r = std::round (v);
    if (r > maxCutoff)
        return ParameterIds::lpfOffValue;
    return juce::jmax (r, minCutoff);
}

bool isTrimmedEqualIgnoringCase (const juce::String& text, const char* word)
{
    return text.trim().equalsIgnoreCase (word);
}

// The strict tail of the parser: optional leading sign, digits, at most one
// decimal point, at least one digit. Exponents and commas are refused.
bool readPlainDecimal (const juce::String& text, double& result)
{
    if (text.isEmpty())
        return false;

    bool seenPoint = false, seenDigit = false;
    int index = 0;

    for (auto c : text)
    {
        if (c >= '0' && c <= '9')
            seenDigit = true;
        else if (c == '.' && ! seenPoint)
            seenPoint = true;
        else if (! ((c == '+' || c == '-') && index == 0))
            return false;
        // Counts every character, so a sign passes only in first place: "-5" is accepted, "5-" and
        // "+-5" are refused.
        ++index;
    }

    // Text such as "-" or "." gets through the loop without holding a number.
    if (! seenDigit)
        return false;

    // JUCE's reader, not strtod: a host's C locale must not change the decimal point.
    result = text.getDoubleValue();
    // result has already been written here even when the answer is false, so callers must go by
    // the return value.
    return std::isfinite (result);
}

// The ignored int in the first lambda is the maximum text length that JUCE offers; the texts are
// returned at full length.
template <typename Attributes>
Attributes withFloatTexts (std::function<juce::String (float)> toText, std::function<float (const juce::String&)> fromText)
{
    return Attributes()
        .withStringFromValueFunction ([toText] (float v, int) { return toText (v); })
        .withValueFromStringFunction ([fromText] (const juce::String& t) { return fromText (t); });
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name, juce::NormalisableRange<float> range, float defaultValue, const char* label, int versionHint, std::function<juce::String (float)> toText, std::function<float (const juce::String&)> fromText)
{
    auto attributes = withFloatTexts<juce::AudioParameterFloatAttributes> (std::move (toText), std::move (fromText)).withLabel (label);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name, range, defaultValue, attributes);
}

// Both switches built here start as false.
std::unique_ptr<juce::AudioParameterBool> makeBool (const char* id, const char* name, int versionHint)
{
    auto attributes = juce::AudioParameterBoolAttributes()
                          .withStringFromValueFunction ([] (bool v, int) { return ValueText::onOffText (v); })
                          .withValueFromStringFunction ([] (const juce::String& t) { return ValueText::onOffFromText (t); });
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint }, name, false, attributes);
}

// "150%" becomes 100, and unreadable text becomes 0.
float clampPercent (const juce::String& t) { return juce::jlimit (0.0f, 100.0f, parseValueWithUnits (t)); }
} // namespace

// The lowest 2 % of the travel is Off; the rest is split in half at 200 Hz. Position 0.265 gives y
// = 0.25 and 10 + 190 * 0.5 = 105 Hz; position 0.755 gives y = 0.75 and 200 * 100^0.5 = 2000 Hz.
// The two lambdas must stay inverses of each other, or a control would jump when its value is read
// back.
juce::NormalisableRange<float> makeHpfRange()
{
    const auto pivot = hpfPivot;

    auto from0to1 = [pivot] (float, float, float x)
    {
        x = juce::jlimit (0.0f, 1.0f, x);
        if (x < 0.02f)
            return ParameterIds::hpfOffValue;
        const auto y = ((double) x - 0.02) / 0.98;
        return y <= 0.5 ? linearFromHalf (pivot, y) : logFromHalf (pivot, y);
    };

    auto to0to1 = [pivot] (float s, float e, float v)
    {
        // Snapping first folds every value that rounds below 10 into the off value, which makes
        // the exact float comparison below valid.
        v = snapHpf (s, e, v);
        if (v == ParameterIds::hpfOffValue)
            return 0.0f;
        if (v <= pivot)
            return 0.02f + 0.49f * (v - minCutoff) / juce::jmax (pivot - minCutoff, 0.0001f);
        const auto t = logPosition (pivot, v);
        // At 20 kHz t is 1 and the sum reaches the end of the travel; the limit keeps rounding
        // from passing 1.
        return juce::jlimit (0.02f, 1.0f, (float) ((t * 0.5 + 0.5) * 0.98 + 0.02));
    };

    // The range starts at 0 rather than 10 so that the off value lies inside it.
    return { 0.0f, maxCutoff, from0to1, to0to1, snapHpf };
}

// Here Off takes the top 2 % and the pivot is 2000 Hz. Position 0.245 gives y = 0.25 and 10 + 1990
// * 0.5 = 1005 Hz; position 0.735 gives y = 0.75 and 2000 * 10^0.5, about 6325 Hz.
juce::NormalisableRange<float> makeLpfRange()
{
    const auto pivot = lpfPivot;

    auto from0to1 = [pivot] (float, float, float x)
    {
        x = juce::jlimit (0.0f, 1.0f, x);
        if (x > 0.98f)
            return ParameterIds::lpfOffValue;
        const auto y = (double) x / 0.98;
        return y <= 0.5 ? linearFromHalf (pivot, y) : logFromHalf (pivot, y);
    };

    auto to0to1 = [pivot] (float s, float e, float v)
    {
        v = snapLpf (s, e, v);
        if (v == ParameterIds::lpfOffValue)
            return 1.0f;
        if (v <= pivot)
            return 0.49f * (v - minCutoff) / juce::jmax (pivot - minCutoff, 0.0001f);
        const auto t = logPosition (pivot, v);
        // 20 kHz lands exactly on 0.98, the last position that from0to1 still reads as a
        // frequency; the upper limit keeps rounding from tipping it into Off.
        return juce::jlimit (0.0f, 0.98f, (float) ((t * 0.5 + 0.5) * 0.98));
    };

    // The end is 20001, one above the highest cut-off, so that the off value is part of the range.
    return { minCutoff, ParameterIds::lpfOffValue, from0to1, to0to1, snapLpf };
}

float parseValueWithUnits (const juce::String& input)
{
    auto text = input.trim();

    bool kilo = false;
    if (text.endsWithChar ('%'))
    {
        text = text.dropLastCharacters (1).trim();
    }
    else
    {
        // Order matters because the first match wins and only one suffix is removed. With "hz"
        // before "khz", "2khz" would leave "2k", which the strict reader refuses; "ms" has to
        // precede "s" for the same reason.
        for (auto* suffix : { "db", "ms", "khz", "hz", "sec", "s", "x" })
        {
            if (text.endsWithIgnoreCase (suffix))
            {
                // Only kHz scales the number; the other suffixes are simply dropped.
                kilo = juce::String (suffix) == "khz";
                text = text.dropLastCharacters (juce::String (suffix).length()).trim();
                break;
            }
        }
    }

    // "1.5 kHz" is turned into the text of 1500 and then read like any other number.
    if (kilo)
        text = juce::String (text.getDoubleValue() * 1000.0);

    double value = 0.0;
    // A refused text cannot be told from a typed 0: the high-pass reader turns both into Off, the
    // low-pass reader into 10 Hz.
    if (! readPlainDecimal (text, value))
        return 0.0f;
    return (float) value;
}

namespace ValueText
{
// A value like -0.004 would otherwise print as "-0.00".
juce::String twoDecimalsNoNegativeZero (float value)
{
    auto text = juce::String (value, 2);
    return text == "-0.00" ? juce::String ("0.00") : text;
}

juce::String gainText (float value) { return twoDecimalsNoNegativeZero (value) + " dB"; }
juce::String percentText (float value) { return twoDecimalsNoNegativeZero (value) + "%"; }
juce::String wholePercentText (float value) { return juce::String (juce::roundToInt (value)) + "%"; }
juce::String delayText (float value) { return juce::String (value, 2) + " ms"; }

juce::String hpfText (float value)
{
    // Same rounding and limit as snapHpf, so the text says Off exactly where the snapped value is
    // off.
    if (std::round (value) < minCutoff)
        return "Off";
    return juce::String (juce::roundToInt (value)) + " Hz";
}

juce::String lpfText (float value)
{
    if (std::round (value) > maxCutoff)
        return "Off";
    return juce::String (juce::roundToInt (value)) + " Hz";
}

juce::String onOffText (bool on) { return on ? "On" : "Off"; }

bool onOffFromText (const juce::String& text)
{
    // Anything but these three words, empty text included, reads as off.
    const auto t = text.trim();
    return t.equalsIgnoreCase ("on") || t.equalsIgnoreCase ("true") || t == "1";
}

float hpfFromText (const juce::String& text)
{
    if (isTrimmedEqualIgnoringCase (text, "off"))
        return ParameterIds::hpfOffValue;
    return snapHpf (0.0f, 0.0f, parseValueWithUnits (text));
}

float lpfFromText (const juce::String& text)
{
    // Needed before parsing: "off" is not a number, so it would read as 0 and come out as 10 Hz.
    if (isTrimmedEqualIgnoringCase (text, "off"))
        return ParameterIds::lpfOffValue;
    return snapLpf (0.0f, 0.0f, parseValueWithUnits (text));
}
} // namespace ValueText

// The number passed with each ID is JUCE's version hint, which keeps the order of Audio Unit
// parameters stable when some are added later, so the existing hints should not change.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParameterIds;
    const juce::NormalisableRange<float> percentRange { 0.0f, 100.0f };

    auto general = std::make_unique<juce::AudioProcessorParameterGroup> ("general", "General", "/");
    general->addChild (makeBool (bypassOn, "Bypass", 0));
    general->addChild (makeFloat (outputGain, "Output", { -24.0f, 24.0f }, 0.0f, "dB", 0, ValueText::gainText, parseValueWithUnits));
    general->addChild (makeFloat (mix, "Mix", percentRange, 100.0f, "%", 0, ValueText::wholePercentText, clampPercent));

    auto advanced = std::make_unique<juce::AudioProcessorParameterGroup> ("advanced", "Advanced", "/");
    advanced->addChild (makeFloat (outLowCutFreq, "HPF", makeHpfRange(), hpfOffValue, "Hz", 0, ValueText::hpfText, ValueText::hpfFromText));
    advanced->addChild (makeFloat (outHighCutFreq, "LPF", makeLpfRange(), lpfOffValue, "Hz", 0, ValueText::lpfText, ValueText::lpfFromText));
    // The entries line up with OutputLimiter::Mode, 0 off, 1 safe, 2 aggro, so their order must
    // match that enum. The final 1 is the default index, SAFE.
    advanced->addChild (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { clipMode, 0 }, "Limiter Mode", juce::StringArray { "OFF", "SAFE", "AGGRO" }, 1));
    advanced->addChild (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { filterPosition, 1 }, "Filter Position", juce::StringArray { "PRE", "POST" }, 1));
    advanced->addChild (makeBool (wetPolarity, "Phase Flip", 2));
    advanced->addChild (makeFloat (msDelayForPhase, "Delay (ms)", { 0.0f, 6.0f, 0.01f }, 0.0f, "ms", 2, ValueText::delayText, parseValueWithUnits));

    auto character = std::make_unique<juce::AudioProcessorParameterGroup> ("character", "Character", "/");
    character->addChild (makeFloat (slam, "SLAM", percentRange, 0.0f, "%", 0, ValueText::percentText, clampPercent));
    character->addChild (makeFloat (attitude, "ATTITUDE", percentRange, 0.0f, "%", 0, ValueText::percentText, clampPercent));
    character->addChild (makeFloat (sculpt, "SCULPT", percentRange, 0.0f, "%", 0, ValueText::percentText, clampPercent));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout takes ownership of the groups and, through them, of the parameters; the three
    // pointers are empty afterwards.
    layout.add (std::move (general), std::move (advanced), std::move (character));
    return layout;
}
