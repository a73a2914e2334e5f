#pragma once

// The plug-in's version as the build declares it (the project version), so
// that the host state document, the editor's version label and every host's
// view of the plug-in show the same number.
namespace PluginVersion
{
inline constexpr const char* versionString = JucePlugin_VersionString;
} // namespace PluginVersion
