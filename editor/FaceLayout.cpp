/*
 * Computes the positions of the top bar, knobs and captions, and the transform that fits the
 * background, from plain numbers without touching a component.
 */
#include "editor/FaceLayout.h"

namespace FaceLayout
{
TopBar topBar (int editorWidth)
{
    constexpr int y = 15, size = 34, gap = 12;

    TopBar bar;
    bar.previousPreset = { 172, y, size, size };
    // Each button is placed from the one to its right, so the order matters. At width 800 bypass
    // starts at 702, infoToggle at 656, slotB at 610, slotA at 576 and nextPreset at 530.
    bar.bypass = { editorWidth - 98, y, 50, size };
    bar.infoToggle = { bar.bypass.getX() - gap - size, y, size, size };
    bar.slotB = { bar.infoToggle.getX() - gap - size, y, size, size };
    bar.slotA = { bar.slotB.getX() - size, y, size, size };
    bar.nextPreset = { bar.slotA.getX() - gap - size, y, size, size };
    // The name takes what is left, the editor width minus 476, so narrower editors leave it no
    // room.
    bar.presetName = { bar.previousPreset.getRight(), y, bar.nextPreset.getX() - bar.previousPreset.getRight(), size };
    return bar;
}

juce::Rectangle<int> faceKnob (int index)
{
    return { 48 + 144 * index, 144, 128, 128 };
}

juce::Rectangle<int> faceCaption (int index)
{
    return { 48 + 144 * index, 276, 128, 32 };
}

juce::AffineTransform coverTransform (int imageWidth, int imageHeight, int width, int height)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};

    // The larger ratio wins, so no edge stays bare: a 1000 by 500 image in 800 by 600 is scaled by
    // 1.2 to 1200 wide and shifted by -200.
    const auto s = juce::jmax ((float) width / (float) imageWidth, (float) height / (float) imageHeight);
    const auto tx = ((float) width - (float) imageWidth * s) / 2.0f;
    const auto ty = ((float) height - (float) imageHeight * s) / 2.0f;
    return juce::AffineTransform::scale (s).translated (tx, ty);
}
} // namespace FaceLayout
