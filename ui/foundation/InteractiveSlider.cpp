/*
 * Adds three things to the framework slider: a value text drawn over the knob, conversion between
 * values and text, and a field for typed values. Mouse presses show the text, and one timer then
 * runs both the hold and the fade, with valueTextFading telling the two phases apart. A
 * double-click creates a label whose editor calls commitInlineEdit on Return; hiding that editor
 * leads to closeInlineEdit, which looks at editCommitted to keep the new value or restore the old
 * one. A closed label goes to deferredEditors, because the call that closes it is still using it.
 */
#include "ui/foundation/InteractiveSlider.h"

#include "ui/foundation/FontFactories.h"
#include "ui/foundation/UiClock.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace
{
// A typed number as its decimal digits, so that cutting it to two decimals
// keeps exactly the hundredths that were typed (100 x 0.29 is 28.999... in
// binary, and truncating that would turn 0.29 into 0.28).
struct TypedNumber
{
    bool negative = false;
    std::string wholeDigits;
    std::string fractionDigits;
};

// Accepts an optional leading sign, digits and at most one decimal mark, and keeps the digits as
// text. "-,5" gives negative, no whole digits and the fraction "5"; "1,000.5" is refused because
// it holds both marks, while "1,000" is read as one.
std::optional<TypedNumber> readTypedNumber (const juce::String& text)
{
    int points = 0, commas = 0;
    for (int i = 0; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if ((c == '+' || c == '-') && i == 0)
            continue;
        if (c == '.')
            ++points;
        else if (c == ',')
            ++commas;
        else
            return std::nullopt;
    }
    if (points > 1 || commas > 1 || (points > 0 && commas > 0))
        return std::nullopt;

    // A decimal comma is read as a point.
    auto plain = text.replaceCharacter (',', '.').toStdString();

    TypedNumber number;
    if (!plain.empty() && (plain.front() == '+' || plain.front() == '-'))
    {
        number.negative = plain.front() == '-';
        plain.erase (0, 1);
    }

    const auto point = plain.find ('.');
    number.wholeDigits = plain.substr (0, point);
    number.fractionDigits = point == std::string::npos ? std::string() : plain.substr (point + 1);

    if (number.wholeDigits.empty() && number.fractionDigits.empty())
        return std::nullopt;
    return number;
}

// Empty sides get a "0", so ".5" is parsed as "0.5". std::from_chars ignores the locale, which
// fits the point written here, and it has to consume the whole text; a number too large for a
// double yields nullopt.
std::optional<double> toDouble (const TypedNumber& number)
{
    const std::string text = (number.negative ? "-" : "")
        + (number.wholeDigits.empty() ? std::string ("0") : number.wholeDigits) + "."
        + (number.fractionDigits.empty() ? std::string ("0") : number.fractionDigits);
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars (text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite (value))
        return std::nullopt;
    return value;
}

// Divides by 100 by moving the decimal point, then keeps two decimals.
TypedNumber cutToHundredths (TypedNumber number, bool divideByHundred)
{
    if (divideByHundred)
    {
        // "29.57" gives the digits "2957" and point 0, so the cut below leaves 0.29. "5" gives
        // point -1: one zero goes in front, making "05", and the result is 0.05.
        auto digits = number.wholeDigits + number.fractionDigits;
        auto point = (long) number.wholeDigits.size() - 2;
        if (point < 0)
        {
            digits.insert (0, (size_t) -point, '0');
            point = 0;
        }
        number.wholeDigits = digits.substr (0, (size_t) point);
        number.fractionDigits = digits.substr ((size_t) point);
    }

    // Digits are dropped, not rounded, so the cut goes toward zero for both signs: -0.299 becomes
    // -0.29.
    if (number.fractionDigits.size() > 2)
        number.fractionDigits.resize (2);
    return number;
}

bool readBoolProperty (const juce::Component& c, const char* name)
{
    return (bool) c.getProperties().getWithDefault (name, false);
}
} // namespace

//==============================================================================
InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::InlineConfirmTextEditor()
    : juce::TextEditor (juce::String())
{
}

bool InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::keyPressed (const juce::KeyPress& key)
{
    // Committing deletes this editor. The framework's own Return handling
    // reads a member after calling returnPressed, so Return is handled here
    // and nothing of this object is touched once the commit has run.
    if (key == juce::KeyPress::returnKey && onConfirm != nullptr)
    {
        confirm();
        return true;
    }
    return juce::TextEditor::keyPressed (key);
}

void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::returnPressed()
{
    if (onConfirm != nullptr)
        confirm();
    else
        juce::TextEditor::returnPressed();
}

void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::confirm()
{
    // The callback deletes this editor while it runs: call a copy.
    auto callback = onConfirm;
    callback();
}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    // Label calls this from showEditor and owns the result. textColour and valueFont are read
    // here, so they have to be set on the label before its editor opens.
    auto* field = new InlineConfirmTextEditor();
    field->setOpaque (false);

    // No box and no selection highlight: only the typed text and the caret
    // show over the knob.
    for (auto id : { juce::TextEditor::backgroundColourId,
             juce::TextEditor::outlineColourId,
             juce::TextEditor::focusedOutlineColourId,
             juce::TextEditor::highlightColourId })
        field->setColour (id, juce::Colours::transparentBlack);
    field->setColour (juce::TextEditor::textColourId, textColour);
    field->setColour (juce::TextEditor::highlightedTextColourId, textColour);
    field->setColour (juce::CaretComponent::caretColourId, textColour);

    field->setJustification (juce::Justification::centred);
    field->setFont (valueFont);
    field->setReturnKeyStartsNewLine (false);
    field->setSelectAllWhenFocused (false);
    field->setScrollbarsShown (false);
    field->setBorder (juce::BorderSize<int> (0));
    field->setCaretVisible (true);
    return field;
}

//==============================================================================
InteractiveSlider::InteractiveSlider()
{
    setTextBoxIsEditable (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

InteractiveSlider::~InteractiveSlider()
{
    stopTimer();
    // Deletes a field that is still open without committing or restoring, so closing it sends no
    // value change during destruction.
    destroyInlineEditLabel();
}

void InteractiveSlider::setValueFontHeight (float height)
{
    valueFontHeight = height;
}

juce::Font InteractiveSlider::getValueFont() const
{
    // Any other "knob_type", or none, gets the Jost face. The painted value and the input field
    // both take their font from here, so typed digits match the shown ones.
    const auto knobType = getProperties()["knob_type"].toString();
    if (knobType == "black" || knobType == "white")
        return makeMediumFont (valueFontHeight);
    return makeJostFont (valueFontHeight);
}

InteractiveSlider::InlineEditLabel* InteractiveSlider::getInlineEditLabel() const
{
    return inlineLabel.getComponent();
}

//==============================================================================
void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    // The extent is the drag distance in pixels for the full range: 500 normally, 4000 with Shift,
    // which makes the same movement count for an eighth.
    setMouseDragSensitivity (dragExtents[e.mods.isShiftDown() ? 1 : 0]);
    juce::Slider::mouseDown (e);

    stopTimer();
    valueTextFading = false;
    valueTextAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Read on every move, so pressing or releasing Shift mid-drag takes
    // effect at once.
    setMouseDragSensitivity (dragExtents[e.mods.isShiftDown() ? 1 : 0]);
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    stopTimer();
    valueTextFading = false;
    startTimer (holdMs);
}

// Runs two phases on one timer. The first tick ends the hold, notes the time and restarts at
// fadeTickMs; later ticks set the opacity from the elapsed time, so late ticks don't stretch the
// fade. After 250 of the 500 ms the opacity is 0.5.
void InteractiveSlider::timerCallback()
{
    if (!valueTextFading)
    {
        valueTextFading = true;
        fadeStartTime = WexUI::UiClock::nowMs();
        startTimer (fadeTickMs);
        return;
    }

    const auto elapsed = WexUI::UiClock::elapsedSince (fadeStartTime);
    if (elapsed >= (juce::uint32) fadeMs)
    {
        stopTimer();
        valueTextAlpha = 0.0f;
        repaint();
        return;
    }

    valueTextAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - (float) elapsed / (float) fadeMs);
    repaint();
}

void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    // Opacity alone can't hide the text during an edit: a hold or fade begun before the
    // double-click may still tick and write valueTextAlpha.
    if (inlineEditOpen || !(valueTextAlpha > 0.0f))
        return;

    const auto colour = findColour (juce::Slider::textBoxTextColourId);
    const auto alpha = std::min (255.0f, std::nearbyint ((float) colour.getAlpha() * valueTextAlpha));
    g.setColour (colour.withAlpha ((juce::uint8) alpha));
    g.setFont (getValueFont());

    auto text = getTextFromValue (getValue());
    if (text == "-0.00")
        text = "0.00";
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
double InteractiveSlider::percentMultiplier() const
{
    // The factor is 100 only if the property is set and the range lies within 0 to 1, with a tiny
    // margin for rounding at the top. getTextFromValue multiplies by it and getValueFromText
    // divides, so both have to use this one rule.
    const auto range = getRange();
    const bool fitsUnitRange = range.getStart() >= 0.0
        && std::max (range.getEnd(), range.getStart()) <= 1.000000001;
    return readBoolProperty (*this, "percentDisplay") && fitsUnitRange ? 100.0 : 1.0;
}

juce::String InteractiveSlider::getTextFromValue (double value)
{
    // A formatter that has been set decides the whole text: neither the percent factor nor the
    // suffix is applied to it.
    if (textFromValueFunction != nullptr)
        return textFromValueFunction (value);

    const double shown = percentMultiplier() * value;
    juce::String text;
    if (readBoolProperty (*this, "integerDisplay"))
    {
        text = juce::String ((juce::int64) std::nearbyint (shown));
    }
    else
    {
        text = juce::String (shown, 2);
        // -0.001 formats as "-0.00"; the sign has to go before the suffix is added, while the
        // comparison still matches.
        if (text == "-0.00")
            text = "0.00";
    }

    const auto suffix = getTextValueSuffix();
    return suffix.isEmpty() ? text : text + suffix;
}

double InteractiveSlider::getValueFromText (const juce::String& typed)
{
    // Typed values follow this knob's display properties, even where an
    // attached parameter formats the shown text.
    const double fallback = getValue();

    auto text = typed.trim();
    if (text.isEmpty())
        return fallback;

    const auto suffix = getTextValueSuffix();
    if (suffix.isNotEmpty() && text.endsWithIgnoreCase (suffix))
        text = text.dropLastCharacters (suffix.length()).trim();

    // The percent sign doesn't change the scale: "50%" becomes 0.5 or 50 depending on
    // percentMultiplier alone.
    if (text.endsWithChar ('%'))
        text = text.dropLastCharacters (1).trim();
    if (text.isEmpty())
        return fallback;

    const auto number = readTypedNumber (text);
    if (!number)
        return fallback;
    const auto typedValue = toDouble (*number);
    if (!typedValue)
        return fallback;

    const double divisor = percentMultiplier();
    double result = 0.0;
    if (readBoolProperty (*this, "integerDisplay"))
    {
        // Rounds before dividing, so the result is whole in shown units: "45.6" as percent becomes
        // 46, then 0.46.
        result = std::nearbyint (*typedValue) / divisor;
    }
    else
    {
        const auto cut = toDouble (cutToHundredths (*number, divisor != 1.0));
        if (!cut)
            return fallback;
        result = *cut;
    }

    const auto range = getRange();
    // Input outside the range is clamped: "250" as percent gives 2.5 and ends at 1 on a 0 to 1
    // range.
    return juce::jlimit (range.getStart(), std::max (range.getEnd(), range.getStart()), result);
}

//==============================================================================
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // The base handler is not called, so the framework's double-click reset to a default value
    // doesn't take place.
    if (inlineEditOpen)
        return;

    destroyInlineEditLabel();

    inlineEditOpen = true;
    valueTextAlpha = 0.0f;
    repaint();

    // Stored before the field can close: closeInlineEdit goes back to this value unless
    // commitInlineEdit has set the flag.
    editStartValue = getValue();
    editCommitted = false;

    // Owned by this slider while open (destroyInlineEditLabel deletes it),
    // then by deferredEditors once closed.
    auto* label = new InlineEditLabel();
    label->textColour = findColour (juce::Slider::textBoxTextColourId);
    label->valueFont = getValueFont();
    addAndMakeVisible (label);
    inlineLabel = label;

    const int height = std::max (0, juce::roundToInt (label->valueFont.getHeight()) + 2);
    label->setBounds (0, std::max (0, (getHeight() - height) / 2), getWidth(), height);

    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, label->textColour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (label->valueFont);
    label->setText ({}, juce::dontSendNotification);
    label->setEditable (true, true, true);

    label->showEditor();

    if (auto* editor = dynamic_cast<InlineEditLabel::InlineConfirmTextEditor*> (label->getCurrentTextEditor()))
    {
        editor->grabKeyboardFocus();
        editor->setCaretPosition (0);
        editor->setBorder (juce::BorderSize<int> (0));
        editor->setJustification (juce::Justification::centred);
        // Centres the line vertically: a label 20 high with a font height of 18 gets an indent of
        // 1.
        const auto topIndent = std::round (((float) label->getHeight() - editor->getFont().getHeight()) / 2.0f);
        editor->setIndents (0, std::max (0, (int) topIndent));
        // The raw pointers hold because the callback is a member of the editor, which the label
        // owns.
        editor->onConfirm = [this, label, editor]
        { commitInlineEdit (*label, *editor); };
    }

    label->onEditorHide = [this, weakLabel = juce::Component::SafePointer<InlineEditLabel> (label)]
    {
        closeInlineEdit (weakLabel);
    };
}

void InteractiveSlider::commitInlineEdit (InlineEditLabel& label, juce::TextEditor& editor)
{
    const double current = getValue();
    const double typed = getValueFromText (editor.getText().trim());

    if (typed != current || std::isnan (typed) || std::isnan (current))
        setValue (typed, juce::sendNotificationSync);

    // The flag has to be set first: hideEditor runs onEditorHide at once, and closeInlineEdit
    // would otherwise restore the old value. The editor must not be used after that call.
    editCommitted = true;
    label.hideEditor (true);
}

void InteractiveSlider::closeInlineEdit (juce::Component::SafePointer<InlineEditLabel> label)
{
    // A cancel also undoes changes that reached the value from elsewhere while the field was open.
    if (!editCommitted)
        setValue (editStartValue, juce::sendNotificationSync);

    stopTimer();
    // Cleared before the label is parked, so destroyInlineEditLabel can't delete a label that
    // deferredEditors has taken over.
    inlineLabel = nullptr;
    inlineEditOpen = false;
    valueTextFading = false;
    valueTextAlpha = 1.0f;
    repaint();
    startTimer (holdMs);

    // This runs inside the label's own hide operation, which keeps using
    // the label afterwards: park it and delete it on a later pass.
    if (auto* closing = label.getComponent())
    {
        removeChildComponent (closing);
        closing->setVisible (false);
        deferredEditors.hold (std::unique_ptr<juce::Label> (closing));
    }
}

void InteractiveSlider::destroyInlineEditLabel()
{
    if (auto* label = inlineLabel.getComponent())
    {
        // Detached first, so that tearing down the editor can't run closeInlineEdit, which would
        // restore the start value and park the label being deleted here.
        label->onEditorHide = nullptr;
        label->setEditable (false, false, false);
        removeChildComponent (label);
        delete label;
        inlineLabel = nullptr;
    }

    // Checked apart from the label, so the open state is reset even if the label has already been
    // deleted elsewhere.
    if (inlineEditOpen)
    {
        inlineEditOpen = false;
        stopTimer();
        valueTextFading = false;
        valueTextAlpha = 1.0f;
        repaint();
    }
}
