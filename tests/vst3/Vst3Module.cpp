#include "tests/vst3/Vst3Module.h"

#include <dlfcn.h>
#include <sys/utsname.h>

namespace
{
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*) ();

template <typename Function>
Function lookUp (void* handle, const char* name)
{
    return reinterpret_cast<Function> (::dlsym (handle, name));
}
} // namespace

std::filesystem::path Vst3Module::libraryInBundle (const std::filesystem::path& bundle)
{
    utsname machine {};
    ::uname (&machine);
    return bundle / "Contents" / (std::string (machine.machine) + "-linux") / bundle.stem().concat (".so");
}

Vst3Module::Vst3Module (const std::filesystem::path& library)
{
    handle = ::dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        failure = std::string ("dlopen: ") + ::dlerror();
        return;
    }

    // A Linux module must export both: a host that cannot leave the module
    // may not enter it either.
    const auto moduleEntry = lookUp<ModuleEntryFunction> (handle, "ModuleEntry");
    const auto moduleExit = lookUp<ModuleExitFunction> (handle, "ModuleExit");
    const auto getFactory = lookUp<GetFactoryFunction> (handle, "GetPluginFactory");
    if (moduleEntry == nullptr || moduleExit == nullptr || getFactory == nullptr)
    {
        failure = "the library lacks ModuleEntry, ModuleExit or GetPluginFactory";
        return;
    }

    if (! moduleEntry (handle))
    {
        failure = "ModuleEntry returned false";
        return;
    }
    entered = true;

    // The factory comes with one reference, which is ours to release.
    pluginFactory = Steinberg::IPtr<Steinberg::IPluginFactory>::adopt (getFactory());
    if (pluginFactory == nullptr)
        failure = "GetPluginFactory returned null";
}

Vst3Module::~Vst3Module()
{
    // Every object the module made must be gone before it is left.
    pluginFactory.reset();

    if (entered)
        lookUp<ModuleExitFunction> (handle, "ModuleExit")();

    if (handle != nullptr)
        ::dlclose (handle);
}
