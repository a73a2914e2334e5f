#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace WexDialog
{
// What a parent that keeps a stack of open dialogs offers the dialog
// framework. The plug-in editor implements it; any other parent does not, and
// its dialogs fade in and out without registering anywhere. Message thread only.
class DialogHostRegistry
{
public:
    virtual ~DialogHostRegistry() = default;

    // Called right after a new host has been added to the parent.
    virtual void pushDialogHost (juce::Component* host) = 0;

    // Called at the end of a host's exit fade, before the parent removes it.
    virtual void removeDialogHost (juce::Component* host) = 0;

    // True while at least one dialog host is registered. The editor frame's
    // size menu stays shut then: it would open over the dialog and take its
    // keyboard focus.
    virtual bool hasOpenDialog() const = 0;
};
} // namespace WexDialog
