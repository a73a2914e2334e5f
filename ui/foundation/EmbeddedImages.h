#pragma once

#include <juce_graphics/juce_graphics.h>

// An image decoded from embedded data, decoded once per process and shared by
// every caller. Unlike juce::ImageCache, the holder runs no timer: JUCE deletes
// its process-wide objects at shutdown, which a plug-in host may do off the
// message thread, where a running timer must not be deleted. Message thread.
juce::Image getEmbeddedImage (const void* data, int size);

// How many distinct images are held.
size_t getEmbeddedImageCount();
