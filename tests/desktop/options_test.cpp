// The desktop game's command line.
#include <gtest/gtest.h>

#include "options.h"

namespace {
// Puts a program name in front, since argv[0] is not an option. The list is taken by value, so the
// insert leaves the caller's table as it was.
bool parse(std::vector<const char*> args, parlor::Options& o, std::string& err) {
    args.insert(args.begin(), "velvet-parlor");
    return parlor::parseOptions(int(args.size()), args.data(), o, err);
}
}  // namespace

TEST(DesktopOptions, EveryFlag) {
    parlor::Options o;
    std::string err;
    ASSERT_TRUE(parse({"--assets", "art", "--assets", "more", "--dump", "-", "--shots", "shots", "--scene",
                       "BathView", "--girl", "3", "--window", "384x512", "--no-vsync", "--analytics-endpoint",
                       "http://127.0.0.1:9/c", "--tracking-id", "T-1", "--ad-unit", "U-2"},
                      o, err))
        << err;
    // A repeated --assets adds to the list, and the order on the command line is kept.
    EXPECT_EQ(o.assets, (std::vector<std::string>{"art", "more"}));
    EXPECT_EQ(o.dumpPath, "-");
    EXPECT_EQ(o.shotsDir, "shots");
    // The scene is optional, so it is asserted before being dereferenced.
    ASSERT_TRUE(o.scene);
    EXPECT_EQ(*o.scene, SceneId::Bath);
    EXPECT_EQ(o.girl, 3);
    EXPECT_EQ(o.windowW, 384);
    EXPECT_EQ(o.windowH, 512);
    EXPECT_FALSE(o.vsync);
    EXPECT_FALSE(o.fixedStep) << "real time unless recording or asked";
    using P = std::pair<std::string, std::string>;
    // These flags are stored by name without the leading dashes, in the order given.
    EXPECT_EQ(o.settings, (std::vector<P>{{"analytics-endpoint", "http://127.0.0.1:9/c"}, {"tracking-id", "T-1"},
                                          {"ad-unit", "U-2"}}));

    // Uses new options, so the fixed step seen below can come only from --record.
    parlor::Options r;
    ASSERT_TRUE(parse({"--record", "s.play"}, r, err));
    EXPECT_EQ(r.recordPath, "s.play");
    EXPECT_TRUE(r.fixedStep) << "a recording advances by whole frames, as its replay does";
}

TEST(DesktopOptions, BadCommandLinesSayWhatIsWrong) {
    // Each message must contain the given text, so the user can see which argument was refused.
    // The --girl cases cover both sides of the range, trailing characters and a missing value;
    // 0x600 has the right shape but a zero width.
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--girl", "5"}, "--girl"},
        {{"--girl", "0"}, "--girl"},
        {{"--girl", "2x"}, "--girl"},
        {{"--girl"}, "needs a value"},
        {{"--scene", "Nowhere"}, "Nowhere"},
        {{"--window", "800"}, "WxH"},
        {{"--window", "0x600"}, "WxH"},
        {{"--record"}, "needs a value"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"script.play"}, "script.play"},
    };
    for (const auto& c : cases) {
        parlor::Options o;
        std::string err;
        EXPECT_FALSE(parse(c.args, o, err)) << c.args[0];
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}
