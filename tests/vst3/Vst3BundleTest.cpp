// The VST3 bundle as a host's scan sees it: the name, maker, version and
// category a plug-in browser shows, and the buses it offers for routing.

#include "tests/vst3/Vst3Module.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;

// The SDK's fixed-size text fields need not end in a zero.
template <size_t size>
std::string text (const char8 (&field)[size])
{
    return { field, ::strnlen (field, size) };
}

class Vst3Bundle : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        module = std::make_unique<Vst3Module> (Vst3Module::libraryInBundle (ZELMO_VST3_BUNDLE));
    }

    static void TearDownTestSuite() { module.reset(); }

    void SetUp() override
    {
        ASSERT_NE (module->factory(), nullptr) << module->error();
    }

    static IPluginFactory& factory() { return *module->factory(); }

    static std::vector<PClassInfo> classesOfCategory (const char* category)
    {
        std::vector<PClassInfo> found;
        for (int32 i = 0; i < factory().countClasses(); ++i)
        {
            PClassInfo info {};
            if (factory().getClassInfo (i, &info) == kResultOk && text (info.category) == category)
                found.push_back (info);
        }
        return found;
    }

    // The first audio effect's description as IPluginFactory2 gives it,
    // which is where hosts read the version and the category.
    static std::optional<PClassInfo2> effectClass()
    {
        IPluginFactory2* queried = nullptr;
        if (factory().queryInterface (IPluginFactory2_iid, reinterpret_cast<void**> (&queried)) != kResultOk || queried == nullptr)
            return {};
        const auto factory2 = IPtr<IPluginFactory2>::adopt (queried);

        for (int32 i = 0; i < factory2->countClasses(); ++i)
        {
            PClassInfo2 info {};
            if (factory2->getClassInfo2 (i, &info) == kResultOk && text (info.category) == kVstAudioEffectClass)
                return info;
        }
        return {};
    }

    static inline std::unique_ptr<Vst3Module> module;
};

TEST_F (Vst3Bundle, FactoryNamesTheMaker)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory().getFactoryInfo (&info), kResultOk);
    EXPECT_EQ (text (info.vendor), "wexAudio");
}

TEST_F (Vst3Bundle, OffersOneDistortionEffectAtTheBuildVersion)
{
    ASSERT_EQ (classesOfCategory (kVstAudioEffectClass).size(), 1u);

    const auto effect = effectClass();
    ASSERT_TRUE (effect.has_value()) << "no IPluginFactory2 description of the effect";
    EXPECT_EQ (text (effect->name), "ZELMO");
    EXPECT_EQ (text (effect->vendor), "wexAudio");
    EXPECT_EQ (text (effect->version), ZELMO_VERSION);
    EXPECT_EQ (text (effect->subCategories), "Fx|Distortion");

    // Hosts have no other sign of an instrument than this word.
    auto lowered = text (effect->subCategories);
    for (auto& c : lowered)
        c = (char) std::tolower ((unsigned char) c);
    EXPECT_EQ (lowered.find ("instrument"), std::string::npos);
}

TEST_F (Vst3Bundle, ComponentHasOneStereoMainBusEachWay)
{
    const auto effects = classesOfCategory (kVstAudioEffectClass);
    ASSERT_EQ (effects.size(), 1u);

    Vst::IComponent* created = nullptr;
    ASSERT_EQ (factory().createInstance (effects.front().cid, Vst::IComponent_iid, reinterpret_cast<void**> (&created)), kResultOk);
    ASSERT_NE (created, nullptr);
    const auto component = IPtr<Vst::IComponent>::adopt (created);

    // A scan passes no host context: the plug-in must come up without one.
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    for (const auto direction : { Vst::kInput, Vst::kOutput })
    {
        SCOPED_TRACE (direction == Vst::kInput ? "input" : "output");
        ASSERT_EQ (component->getBusCount (Vst::kAudio, direction), 1);

        Vst::BusInfo bus {};
        ASSERT_EQ (component->getBusInfo (Vst::kAudio, direction, 0, bus), kResultOk);
        EXPECT_EQ (bus.mediaType, Vst::kAudio);
        EXPECT_EQ (bus.direction, direction);
        EXPECT_EQ (bus.busType, Vst::kMain);
        EXPECT_EQ (bus.channelCount, 2);
        // Hosts count the channels of the buses active by default only.
        EXPECT_NE (bus.flags & Vst::BusInfo::kDefaultActive, 0u);
    }

    EXPECT_EQ (component->terminate(), kResultOk);
}
} // namespace

int main (int argc, char** argv)
{
    // Creating the component builds a processor, which installs its factory
    // presets into the user's folder: keep that inside a temporary home.
    char home[] = "/tmp/zelmo-vst3-home-XXXXXX";
    if (::mkdtemp (home) == nullptr)
        return 1;
    ::setenv ("HOME", home, 1);
    ::setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
