#include "editor/ZelmoAudioProcessorEditor.h"

namespace
{
constexpr int menuPanelFadeMs = 250;
} // namespace

void ZelmoAudioProcessorEditor::toggleMenuPanel()
{
    if (menuPanel.isVisible())
    {
        // The animator fades a snapshot of the panel, which is hidden at once;
        // the overlay stays up, swallowing clicks, until the animator reports
        // the end of that fade (changeListenerCallback hides it then).
        animator.fadeOut (&menuPanel, menuPanelFadeMs);

        if (! animator.isAnimating (&menuPanel))
            menuPanelClickAway.setVisible (false);
    }
    else
    {
        menuPanelClickAway.setVisible (true);
        menuPanel.toFront (false);
        menuPanel.setVisible (true);

        // A panel still at alpha 1 (never faded out yet) shows at once; after
        // a fade-out its alpha is 0 and it fades in again.
        animator.fadeIn (&menuPanel, menuPanelFadeMs);
    }

    restoreOverlayZOrder();
}
