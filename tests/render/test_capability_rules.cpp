#include <gtest/gtest.h>

#include <cmath>

#include "render/CapabilityRules.h"

namespace {

TEST(CapabilityRules, DepthClampFromTheVersionOrEitherExtension)
{
    const struct {
        const char* version;
        const char* extensions;
        bool offered;
    } cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "", true},
        {"3.2", nullptr, true},
        {"3.1 Mesa 10.0", "GL_ARB_multitexture GL_EXT_bgra", false},
        {"2.1 Mesa 10.0", "GL_ARB_depth_clamp", true},
        {"2.1", "GL_EXT_bgra GL_NV_depth_clamp GL_ARB_vbo", true},
        {"1.4", "GL_ARB_depth_clamp_extra GL_XARB_depth_clamp", false},
        {"10.0", nullptr, true},
        {"OpenGL ES 3.2 Mesa", "", false},
        {"3", "", false},
        {nullptr, nullptr, false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.offered, OffersDepthClamp(c.version, c.extensions))
            << (c.version ? c.version : "null") << " / " << (c.extensions ? c.extensions : "null");
}

}  // namespace

// A fragment at the far end, as the GL takes it in single precision and
// rounds it to a step of the buffer, lies below the cleared value: one step
// short in a buffer of up to 24 bits, a step of single precision in a deeper one.
TEST(CapabilityRules, TheFarEndLiesShortOfTheClearedDepth)
{
    for (const int bits : {16, 24, 32}) {
        const double steps = std::ldexp(1.0, bits) - 1;
        const double farEnd = static_cast<float>(FarEndShortOfClear(bits));
        const double step = std::nearbyint(farEnd * steps);
        EXPECT_LT(step, steps) << bits;
        if (bits <= 24) {
            EXPECT_EQ(steps - 1, step) << bits;
        }
    }
    EXPECT_EQ(1.0, FarEndShortOfClear(0));
}
