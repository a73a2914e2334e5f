// Writes the shipped factory preset files under resources/presets/ from the
// value table. Run once; its output is committed and embedded as binary data.
//
//   zelmo_preset_generator <repository>/resources/presets

#include "state/FactoryPresetTable.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace
{
std::string presetText (const FactoryPresetTable::Row& row)
{
    const auto& order = row.mixerFirstOrder ? FactoryPresetTable::mixerFirstChildOrder
                                            : FactoryPresetTable::characterFirstChildOrder;

    // The value spelling is the one the plug-in itself writes ("100.0").
    std::string text = "<ZELMOParams filterOffSentinelsVersion=\"1\">\n";
    for (const auto* id : order)
        text += std::string ("  <PARAM id=\"") + id + "\" value=\""
                + std::to_string (FactoryPresetTable::valueOf (row, id)) + ".0\"/>\n";
    text += "</ZELMOParams>\n";
    return text;
}

// Binary data resources are named after the file name alone, so two presets
// of one name in different folders would collide.
std::string resourceName (const std::string& fileName)
{
    std::string name = fileName;
    for (auto& c : name)
        if (c == ' ' || c == '.')
            c = '_';
    return name;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }

    const std::filesystem::path outputRoot (argv[1]);
    std::set<std::string> names;

    for (const auto& row : FactoryPresetTable::rows)
    {
        const std::filesystem::path target = outputRoot / row.installPath;

        if (! names.insert (resourceName (target.filename().string())).second)
        {
            std::cerr << "two presets share the resource name of " << row.installPath << "\n";
            return 1;
        }

        std::filesystem::create_directories (target.parent_path());
        std::ofstream out (target, std::ios::binary | std::ios::trunc);
        out << presetText (row);
        if (! out)
        {
            std::cerr << "cannot write " << target << "\n";
            return 1;
        }
    }

    std::cout << "wrote " << FactoryPresetTable::rows.size() << " presets to " << outputRoot << "\n";
    return 0;
}
