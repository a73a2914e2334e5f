/*
 * Wraps the generated BinaryData lookup and name arrays, so callers get a pointer with its size,
 * and bounded spans.
 */
#include "state/EmbeddedResources.h"

#include "BinaryData.h"

namespace EmbeddedResources
{
Data lookUpEmbeddedResource (const char* resourceNameUTF8)
{
    if (resourceNameUTF8 == nullptr)
        return {};

    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameUTF8, size);
    if (data == nullptr)
        return {};
    return { data, size };
}

std::span<const char* const> embeddedResourceNames()
{
    return { BinaryData::namedResourceList, (size_t) BinaryData::namedResourceListSize };
}

std::span<const char* const> embeddedResourceFileNames()
{
    // Sized by the same count as the names, because index i must mean one resource in both lists.
    return { BinaryData::originalFilenames, (size_t) BinaryData::namedResourceListSize };
}
} // namespace EmbeddedResources
