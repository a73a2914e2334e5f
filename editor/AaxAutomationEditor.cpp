/*
 * Answers an AAX host that asks which parameter a clicked control stands for. While the gesture
 * chord and only the left button are held, the shield's hitTest searches the controls beneath it
 * and claims the point if one of them is mapped. mouseDown repeats the search and keeps the index,
 * which getControlParameterIndex then hands to the host. Both go through findParameterIndexAt,
 * where isSearching makes the shield invisible to its own lookup.
 */
#include "editor/AaxAutomationEditor.h"

namespace wexAaxAutomation
{
namespace
{
// Ctrl and Command with Shift, the right and the middle button up; Alt is
// free, because hosts use Ctrl+Command+Alt for a gesture of their own as well.
bool isGestureChord (juce::ModifierKeys mods)
{
    // Off macOS, JUCE gives Ctrl and Command the same flag, so there Ctrl alone meets both tests.
    return mods.isCtrlDown() && mods.isCommandDown() && ! mods.isShiftDown()
           && ! mods.isRightButtonDown() && ! mods.isMiddleButtonDown();
}

bool isInsideTextEditor (juce::Component* component, const juce::Component* stop)
{
    for (auto* c = component; c != nullptr && c != stop; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}
} // namespace

const juce::Identifier& parameterProperty()
{
    static const juce::Identifier id ("wexAaxAutomationParameter");
    return id;
}

//==============================================================================
Editor::Editor (juce::AudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
{
    if (processorToUse.wrapperType == juce::AudioProcessor::wrapperType_AAX)
        gestureShield = std::make_unique<GestureShield> (*this);
}

Editor::~Editor()
{
    // Destroyed while the editor is still whole; the shield stops listening before it leaves the
    // child list, so its own removal does not call it back.
    gestureShield.reset();
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    if (gestureShield != nullptr && &component == gestureShield.get())
        return gestureShield->parameterIndex;
    return -1;
}

void Editor::stopGestureShieldListening()
{
    if (gestureShield != nullptr)
        gestureShield->stopListening();
}

//==============================================================================
Editor::GestureShield::GestureShield (Editor& ownerToCover)
    : owner (&ownerToCover)
{
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
    owner->addAndMakeVisible (this);
    setBounds (owner->getLocalBounds());
    // Listening starts after the shield was added, so its own insertion does not call
    // componentChildrenChanged.
    owner->addComponentListener (this);
    isListening = true;
}

Editor::GestureShield::~GestureShield()
{
    stopListening();
}

void Editor::GestureShield::stopListening()
{
    // The flag lets this run twice: the editor's teardown may stop the shield before its
    // destructor does.
    if (isListening && owner != nullptr)
        owner->removeComponentListener (this);
    isListening = false;
}

bool Editor::GestureShield::hitTest (int x, int y)
{
    if (isSearching)
        return false;

    const auto mods = juce::ModifierKeys::currentModifiers;
    const auto buttons = mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers;
    if (! isGestureChord (mods) || buttons != juce::ModifierKeys::leftButtonModifier)
        return false;

    // A menu or modal call-out owns the mouse; the gesture must not reach past it.
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;

    return findParameterIndexAt ({ x, y }).found;
}

void Editor::GestureShield::mouseDown (const juce::MouseEvent& event)
{
    // Cleared first, so that a rejected click cannot leave the previous click's index for the host
    // to read.
    parameterIndex = -1;

    const auto eventButtons = event.mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers;
    if (! isGestureChord (juce::ModifierKeys::currentModifiers) || eventButtons != juce::ModifierKeys::leftButtonModifier)
        return;

    const auto result = findParameterIndexAt (event.getPosition());
    parameterIndex = result.found ? result.index : -1;
}

ParameterSearchResult Editor::GestureShield::findParameterIndexAt (juce::Point<int> point)
{
    // While searching, hitTest says no, so the search sees the controls below.
    const juce::ScopedValueSetter<bool> searching (isSearching, true);

    if (owner == nullptr)
        return {};

    auto* hit = owner->getComponentAt (owner->getLocalPoint (this, point));
    if (hit == nullptr || hit == owner)
        return {};

    // A text field (a knob's open value editor) keeps every click for itself.
    if (isInsideTextEditor (hit, owner))
        return {};

    std::optional<int> index;
    // Climbs from the deepest component towards the editor; the nearest mapping wins, and a
    // disabled component on the way ends the search unclaimed.
    for (auto* obj = hit; obj != owner; obj = obj->getParentComponent())
    {
        if (obj == nullptr || ! obj->isEnabled())
            return {};

        if (auto* hitTester = dynamic_cast<ParameterHitTest*> (obj))
        {
            index = hitTester->getParameterIndexAt (obj->getLocalPoint (this, point));
            break;
        }

        if (const auto* value = obj->getProperties().getVarPointer (parameterProperty()))
        {
            index = (int) *value;
            break;
        }
    }

    if (! index.has_value())
        return {};

    const auto& parameters = owner->processor.getParameters();
    // The cast folds both range checks into one: with 12 parameters, -1 becomes 4294967295 and
    // fails just as 12 does. Such a click, or one on a parameter that cannot be automated, is
    // still claimed, with index -1, so the control does not act on it.
    if ((unsigned) *index < (unsigned) parameters.size())
        return { true, parameters[*index]->isAutomatable() ? *index : -1 };
    return { true, -1 };
}

void Editor::GestureShield::componentMovedOrResized (juce::Component&, bool, bool)
{
    if (owner != nullptr)
        setBounds (owner->getLocalBounds());
}

void Editor::GestureShield::componentChildrenChanged (juce::Component&)
{
    // toFront reorders the children and so calls back in here; the flag ends that recursion.
    if (isRaising)
        return;

    const juce::ScopedValueSetter<bool> raising (isRaising, true);
    toFront (false);
}
} // namespace wexAaxAutomation
