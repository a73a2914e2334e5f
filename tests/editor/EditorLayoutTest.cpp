/*
 * Checks the editor's geometry and painting: where its components sit and under which parent at
 * 752 by 384, which of them start hidden and how they are stacked, how the top bar follows a
 * change of width, and how the face image is scaled. The fixture builds a new processor and editor
 * for each test, so a resize in one can't reach the next. The cover transform is first tested as
 * plain arithmetic without an editor, then the painted result is searched for pixels left
 * uncovered.
 */
#include "editor/FaceLayout.h"
#include "tests/editor/EditorFixture.h"

namespace
{
using Layout = testenv::EditorFixture;

// A table row: a label for the failure trace, the component, the parent it must hang under, and
// its bounds within that parent. The pointers are borrowed from the editor, which outlives the
// table.
struct Placement
{
    const char* name;
    juce::Component* component;
    juce::Component* parent;
    juce::Rectangle<int> bounds;
};

TEST_F (Layout, EveryChildSitsWhereTheFacePutsIt)
{
    auto& e = *editor;
    // The positions below hold only at this size, so a different start size stops the test here
    // instead of failing row after row.
    ASSERT_EQ (e.getLocalBounds(), juce::Rectangle<int> (0, 0, 752, 384));

    // Bounds are relative to the parent: MANUAL at 56, 152 inside the menu panel at 8, 72 appears
    // at 64, 224 of the editor. The info and trafo panels share the corner 504, 72 and differ only
    // in height.
    const Placement table[] = {
        { "joinedUnderlay", &e.joinedUnderlay, &e, { 0, 0, 752, 384 } },
        { "<", &e.previousPresetButton, &e, { 172, 15, 34, 34 } },
        { "BYP", &e.bypassButton, &e, { 654, 15, 50, 34 } },
        { "+", &e.infoToggleButton, &e, { 608, 15, 34, 34 } },
        { "B", &e.slotBButton, &e, { 562, 15, 34, 34 } },
        { "A", &e.slotAButton, &e, { 528, 15, 34, 34 } },
        { ">", &e.nextPresetButton, &e, { 482, 15, 34, 34 } },
        { "preset name", &e.presetNameButton, &e, { 206, 15, 276, 34 } },
        { "slam", &e.slamKnob, &e, { 48, 144, 128, 128 } },
        { "attitude", &e.attitudeKnob, &e, { 192, 144, 128, 128 } },
        { "sculpt", &e.sculptKnob, &e, { 336, 144, 128, 128 } },
        { "mix", &e.mixKnob, &e, { 480, 144, 128, 128 } },
        { "SLAM", &e.slamCaption, &e, { 48, 276, 128, 32 } },
        { "ATTITUDE", &e.attitudeCaption, &e, { 192, 276, 128, 32 } },
        { "SCULPT", &e.sculptCaption, &e, { 336, 276, 128, 32 } },
        { "MIX", &e.mixCaption, &e, { 480, 276, 128, 32 } },
        { "menu opener", &e.menuPanelOpener, &e, { 32, 0, 128, 64 } },
        { "menu panel", &e.menuPanel, &e, { 8, 72, 240, 288 } },
        { "MANUAL", &e.manualButton, &e.menuPanel, { 56, 152, 128, 32 } },
        { "WEBSITE", &e.websiteButton, &e.menuPanel, { 56, 192, 128, 32 } },
        { "SHORTCUTS", &e.shortcutsButton, &e.menuPanel, { 56, 232, 128, 32 } },
        { "info panel", &e.infoPanel, &e, { 504, 72, 240, 288 } },
        { "trafo panel", &e.trafoPanel, &e, { 504, 72, 240, 208 } },
        { "clip", &e.clipModeButton, &e.infoPanel, { 56, 24, 128, 32 } },
        { "polarity", &e.polarityButton, &e.infoPanel, { 56, 64, 60, 32 } },
        { "delay", &e.delayControl, &e.infoPanel, { 124, 64, 60, 32 } },
        { "filters", &e.filterPositionButton, &e.infoPanel, { 56, 104, 128, 32 } },
        { "low cut", &e.lowCutKnob, &e.infoPanel, { 16, 152, 64, 64 } },
        { "output", &e.outputKnob, &e.infoPanel, { 88, 152, 64, 64 } },
        { "high cut", &e.highCutKnob, &e.infoPanel, { 160, 152, 64, 64 } },
        { "hpf", &e.lowCutCaption, &e.infoPanel, { 16, 224, 64, 16 } },
        { "out", &e.outputCaption, &e.infoPanel, { 88, 224, 64, 16 } },
        { "lpf", &e.highCutCaption, &e.infoPanel, { 160, 224, 64, 16 } },
        { "trafo knob", &e.trafoKnob, &e.trafoPanel, { 160, 64, 64, 64 } },
        { "trafo", &e.trafoCaption, &e.trafoPanel, { 160, 136, 64, 16 } },
        { "variant", &e.attitudeVariantButton, &e.trafoPanel, { 56, 64, 128, 32 } },
        { "version", &e.versionLabel, &e.infoPanel, { 16, 248, 208, 16 } },
        { "meter", &e.ledMeter, &e, { 648, 72, 48, 272 } },
        { "bypass overlay", &e.bypassOverlay, &e, { 0, 64, 752, 320 } },
        { "click-away", &e.menuPanelClickAway, &e, { 0, 0, 752, 384 } },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        // The parent is checked along with the bounds, since equal bounds under another parent
        // would be another place on screen.
        EXPECT_EQ (row.component->getParentComponent(), row.parent);
        EXPECT_EQ (row.component->getBounds(), row.bounds);
    }
}

TEST_F (Layout, StartVisibilityAndStacking)
{
    auto& e = *editor;
    EXPECT_FALSE (e.infoPanel.isVisible());
    EXPECT_FALSE (e.trafoPanel.isVisible());
    EXPECT_FALSE (e.menuPanel.isVisible());
    EXPECT_FALSE (e.menuPanelClickAway.isVisible());
    EXPECT_FALSE (e.presetFlashOverlay.isVisible());
    EXPECT_FALSE (e.bypassOverlay.isVisible());
    EXPECT_TRUE (e.ledMeter.isVisible());
    EXPECT_EQ (e.slotFlashOverlay.getParentComponent(), nullptr);
    // JUCE paints children from index 0 upwards, so a lower index lies further back. The underlay
    // must be directly behind the previous-preset button, while the meter, with the last index, is
    // in front of its siblings.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.joinedUnderlay) + 1, e.getIndexOfChildComponent (&e.previousPresetButton));
    EXPECT_EQ (e.getIndexOfChildComponent (&e.slamKnob), 0);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.ledMeter), e.getNumChildComponents() - 1);
    EXPECT_EQ (e.menuPanelOpener.getName(), "menuPanelToggleHitbox");
}

TEST_F (Layout, TopBarFollowsTheRightEdge)
{
    struct Case
    {
        int width;
        int bypassX, plusX, bX, aX, nextX, nameWidth;
    };
    // The buttons on the right keep their distance from the right edge and the name button takes
    // up the difference. At 852 the buttons move by 100 and the name grows from 276 to 376; at 700
    // both lose 52. The name still ends where the next button starts: 206 + 224 = 430.
    const Case cases[] = { { 752, 654, 608, 562, 528, 482, 276 }, { 852, 754, 708, 662, 628, 582, 376 }, { 700, 602, 556, 510, 476, 430, 224 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        editor->setSize (c.width, 384);
        EXPECT_EQ (editor->bypassButton.getX(), c.bypassX);
        EXPECT_EQ (editor->infoToggleButton.getX(), c.plusX);
        EXPECT_EQ (editor->slotBButton.getX(), c.bX);
        EXPECT_EQ (editor->slotAButton.getX(), c.aX);
        EXPECT_EQ (editor->nextPresetButton.getX(), c.nextX);
        EXPECT_EQ (editor->presetNameButton.getBounds(), juce::Rectangle<int> (206, 15, c.nameWidth, 34));
    }

    // The bypass overlay starts at y 64, below this height of 60. Its height must stop at 0 and
    // not become -4.
    editor->setSize (752, 60);
    EXPECT_EQ (editor->bypassOverlay.getHeight(), 0);
}

TEST (FaceCover, ScalesToCoverAndCentres)
{
    struct Case
    {
        int iw, ih, w, h;
        juce::Point<float> topLeft, bottomRight;
    };
    // The larger of the two ratios is the scale. For 1000 by 1000 that is 0.752, giving 752 by 752
    // and a top of (384 - 752) / 2 = -184. For 400 by 100 it is 3.84, giving a width of 1536 and a
    // left of (752 - 1536) / 2 = -392.
    const Case cases[] = {
        { 1504, 768, 752, 384, { 0, 0 }, { 752, 384 } },
        { 1000, 1000, 752, 384, { 0, -184 }, { 752, 568 } }, // square: cropped top and bottom equally
        { 400, 100, 752, 384, { -392, 0 }, { 1144, 384 } },  // wide: cropped left and right equally
    };

    for (const auto& c : cases)
    {
        const auto t = FaceLayout::coverTransform (c.iw, c.ih, c.w, c.h);
        auto tl = juce::Point<float> (0, 0).transformedBy (t);
        auto br = juce::Point<float> ((float) c.iw, (float) c.ih).transformedBy (t);
        EXPECT_NEAR (tl.x, c.topLeft.x, 1e-3f);
        EXPECT_NEAR (tl.y, c.topLeft.y, 1e-3f);
        EXPECT_NEAR (br.x, c.bottomRight.x, 1e-3f);
        EXPECT_NEAR (br.y, c.bottomRight.y, 1e-3f);
    }

    // An image without width has no usable ratio, so the identity is expected in place of a
    // division by zero.
    EXPECT_TRUE (FaceLayout::coverTransform (0, 10, 752, 384).isIdentity());
}

TEST_F (Layout, TheFaceImageCoversTheWholeEditor)
{
    ASSERT_TRUE (editor->backgroundImage.isValid());
    // The image is exactly twice the editor's size both ways, so it is drawn at a scale of 0.5
    // with nothing cropped.
    EXPECT_EQ (editor->backgroundImage.getWidth(), 1504);
    EXPECT_EQ (editor->backgroundImage.getHeight(), 768);

    // The image starts cleared, so a pixel that paint leaves out keeps alpha 0 and is counted
    // below.
    juce::Image image (juce::Image::ARGB, 752, 384, true);
    {
        juce::Graphics g (image);
        editor->paint (g);
    }
    // JUCE's resampler leaves the last column a hair short of opaque (253).
    int transparent = 0;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 752; ++x)
            if (image.getPixelAt (x, y).getAlpha() < 250)
                ++transparent;
    EXPECT_EQ (transparent, 0);
}
} // namespace
