#include "EditorFixture.h"

#include "ui/frame/RescaleEditor.h"

#include "tests/support/FakeRescaleEnvironment.h"
#include "tests/support/ImageChecks.h"

namespace
{
using ResizeCorner = testenv::EditorFixture;

// The frame draws its resize button as a bare icon over the editor's
// bottom-right corner; the editor asks for the darkest icon, so the face must
// be light wherever the icon can fall, at rest and when highlighted.
TEST_F (ResizeCorner, TheDarkResizeIconReadsOnTheFace)
{
    ASSERT_FLOAT_EQ (editor->getResizeButtonAppearance().iconDarkness, 1.0f);
    const juce::Colour atRest (0xFF161616), highlighted (0xFFD366AC);

    testenv::FakeRescaleEnvironment env;
    auto* face = editor.get();
    auto frame = std::make_unique<wexRescale::Editor> (*processor, std::move (editor), "ZELMO", wexRescale::makeRescaleMenuFont(), env);

    // The button's bounds are in the editor's own pixels at every scale; the
    // icon is drawn 6 px inside them.
    const auto iconArea = frame->getSurface().getResizeButton().getBounds().reduced (6);
    const auto background = testenv::renderComponent (*face);
    ASSERT_TRUE (background.getBounds().contains (iconArea));

    double worstAtRest = 21.0, worstHighlighted = 21.0;
    for (int y = iconArea.getY(); y < iconArea.getBottom(); ++y)
        for (int x = iconArea.getX(); x < iconArea.getRight(); ++x)
        {
            const auto pixel = background.getPixelAt (x, y);
            worstAtRest = juce::jmin (worstAtRest, testenv::contrastRatio (atRest, pixel));
            worstHighlighted = juce::jmin (worstHighlighted, testenv::contrastRatio (highlighted, pixel));
        }

    EXPECT_GE (worstAtRest, 7.0) << "in " << iconArea.toString();
    EXPECT_GE (worstHighlighted, 2.0) << "in " << iconArea.toString();
    frame.reset();
}
} // namespace
