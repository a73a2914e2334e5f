#include "ui/foundation/EmbeddedImages.h"

#include <map>

namespace
{
// Kept until JUCE shuts down (no instance left), like the shadow images: out
// of static destruction and quiet for the leak detector.
class EmbeddedImageHolder final : private juce::DeletedAtShutdown
{
public:
    EmbeddedImageHolder() = default;
    ~EmbeddedImageHolder() override { clearSingletonInstance(); }

    std::map<const void*, juce::Image> images;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (EmbeddedImageHolder)

private:
    JUCE_DECLARE_NON_COPYABLE (EmbeddedImageHolder)
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedImageHolder)
} // namespace

juce::Image getEmbeddedImage (const void* data, int size)
{
    auto& images = EmbeddedImageHolder::getInstance()->images;

    if (auto found = images.find (data); found != images.end())
        return found->second;

    return images.emplace (data, juce::ImageFileFormat::loadFrom (data, (size_t) size)).first->second;
}

size_t getEmbeddedImageCount()
{
    return EmbeddedImageHolder::getInstance()->images.size();
}
