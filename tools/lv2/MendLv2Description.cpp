// Mends the description that JUCE 7.0.5's LV2 wrapper writes into a bundle,
// run by the build right after JUCE's own helper has written it:
//   zelmo_mend_lv2_description <bundle folder> <plug-in URI> <class>
//
// - The wrapper writes the range of a choice parameter in the parameter's own
//   units (0 to 2 for three choices) and the values a host sends are read in
//   those units, but it puts the labelled points at normalised values (0, 0.5,
//   1): a host offering "AGGRO" would send 1, which selects SAFE. Each point
//   is moved to the value it names, minimum + point * (maximum - minimum).
// - The wrapper classes every effect as lv2:Plugin only; hosts sort plug-ins
//   by class, so the plug-in also gets the given class (lv2:DistortionPlugin).
//
// Running it again on a mended bundle changes nothing. Anything that does not
// look as expected fails the build rather than ship a wrong description.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

bool readLines (const std::string& path, Lines& lines)
{
    std::ifstream in (path);
    if (! in)
        return false;
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    return true;
}

bool writeLines (const std::string& path, const Lines& lines)
{
    std::ofstream out (path, std::ios::trunc);
    for (const auto& line : lines)
        out << line << '\n';
    return static_cast<bool> (out);
}

bool startsWith (const std::string& s, const std::string& prefix) { return s.rfind (prefix, 0) == 0; }

// The number after prefix on a line such as "\tlv2:maximum 2\t ;".
bool numberAfter (const std::string& line, const std::string& prefix, double& value)
{
    if (! startsWith (line, prefix))
        return false;
    std::istringstream in (line.substr (prefix.size()));
    return static_cast<bool> (in >> value);
}

std::string formatNumber (double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Moves the labelled points of every enumerated parameter onto the values
// they name. Returns the number of parameters with labelled points, or -1.
int mendScalePoints (Lines& lines)
{
    const std::string valuePrefix = "\t\trdf:value ";
    int enumerated = 0;

    for (size_t start = 0; start < lines.size(); ++start)
    {
        if (! startsWith (lines[start], "plug:") || start + 1 >= lines.size() || lines[start + 1] != "\ta lv2:Parameter ;")
            continue;

        // The parameter's statement ends at the first line ending in " .".
        size_t end = start;
        while (end < lines.size() && ! (lines[end].size() >= 2 && lines[end].compare (lines[end].size() - 2, 2, " .") == 0))
            ++end;
        if (end == lines.size())
            return -1;

        double minimum = 0.0, maximum = 0.0, largestPoint = 0.0;
        bool hasMinimum = false, hasMaximum = false;
        std::vector<size_t> points;

        for (size_t i = start; i <= end; ++i)
        {
            double v = 0.0;
            if (numberAfter (lines[i], "\tlv2:minimum ", v))
            {
                minimum = v;
                hasMinimum = true;
            }
            else if (numberAfter (lines[i], "\tlv2:maximum ", v))
            {
                maximum = v;
                hasMaximum = true;
            }
            else if (numberAfter (lines[i], valuePrefix, v))
            {
                points.push_back (i);
                largestPoint = std::max (largestPoint, v);
            }
        }

        if (! points.empty())
        {
            if (! hasMinimum || ! hasMaximum || points.size() < 2)
                return -1;
            ++enumerated;

            // Already on the parameter's own scale (a second run, or a range
            // of 0 to 1 where both scales agree).
            if (largestPoint > 1.0 || (minimum == 0.0 && maximum == 1.0))
                continue;

            for (const auto i : points)
            {
                double v = 0.0;
                numberAfter (lines[i], valuePrefix, v);
                const auto named = minimum + v * (maximum - minimum);
                lines[i] = valuePrefix + formatNumber (std::round (named * 1.0e6) / 1.0e6) + " ;";
            }
        }

        start = end;
    }

    return enumerated;
}

// Adds the class to the plug-in's "a lv2:Plugin ;" line. False when the
// plug-in's subject or that line is missing.
bool addClass (Lines& lines, const std::string& uri, const std::string& pluginClass)
{
    const auto subject = "<" + uri + ">";

    for (size_t start = 0; start < lines.size(); ++start)
    {
        if (lines[start] != subject)
            continue;

        for (size_t i = start + 1; i < lines.size() && ! lines[i].empty() && lines[i][0] == '\t'; ++i)
        {
            if (lines[i] == "\ta lv2:Plugin ;")
            {
                lines[i] = "\ta lv2:Plugin , " + pluginClass + " ;";
                return true;
            }
            if (lines[i] == "\ta lv2:Plugin , " + pluginClass + " ;")
                return true;
        }
    }

    return false;
}

int fail (const std::string& message)
{
    std::cerr << "zelmo_mend_lv2_description: " << message << '\n';
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
        return fail ("usage: zelmo_mend_lv2_description <bundle folder> <plug-in URI> <class>");

    const std::string bundle = argv[1], uri = argv[2], pluginClass = argv[3];

    for (const auto* name : { "/dsp.ttl", "/manifest.ttl" })
    {
        const auto path = bundle + name;
        Lines lines;
        if (! readLines (path, lines))
            return fail ("cannot read " + path);

        if (! addClass (lines, uri, pluginClass))
            return fail ("no plug-in class line for " + uri + " in " + path);

        if (std::string (name) == "/dsp.ttl" && mendScalePoints (lines) <= 0)
            return fail ("no labelled parameter points found in " + path);

        if (! writeLines (path, lines))
            return fail ("cannot write " + path);
    }

    return 0;
}
