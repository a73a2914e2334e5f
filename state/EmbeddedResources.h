#pragma once

#include <cstddef>
#include <span>

// The plug-in's embedded files (typefaces, artwork, factory presets), found
// by resource name. A preset's resource name is its file name with blanks and
// the dot replaced by '_' ("Pick_Attack_wex" for "Pick Attack.wex").
namespace EmbeddedResources
{
struct Data
{
    const char* data = nullptr;
    int size = 0;
};

// No data and size 0 when no resource has that name.
Data lookUpEmbeddedResource (const char* resourceNameUTF8);

// Parallel lists: the resource name and the file it was made from.
std::span<const char* const> embeddedResourceNames();
std::span<const char* const> embeddedResourceFileNames();
} // namespace EmbeddedResources
