/*
 * Turns the command line into an Options record, or into an error text for the caller to print
 * along with usage(). parseOptions walks the arguments once from left to right and stops at the
 * first one it cannot accept, so `o` may be partly filled when it returns false. Numbers go
 * through parseInt, which checks the range as well as the form.
 */
#include "options.h"

#include <cerrno>
#include <cstdlib>

namespace parlor {
namespace {
// Accepts a whole decimal number within lo..hi and leaves `out` alone otherwise. The empty string
// is refused first, since strtol would read it as 0 with nothing left over.
bool parseInt(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // Text left after the digits, as in "12px", is refused. The range is checked while the value
    // is still a long, before it is narrowed to int.
    if (errno || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}
}  // namespace

// Printed both for --help and after an error. The text is separate from the parser, so a new
// option has to be added in both places.
const char* usage() {
    return "usage: velvet-parlor [--assets DIR]... [--record FILE] [--dump FILE|-] [--shots DIR]\n"
           "                     [--scene NAME] [--girl N] [--window WxH] [--fixed-step] [--no-vsync]\n"
           "                     [--analytics-endpoint URL] [--tracking-id ID] [--ad-unit ID]\n"
           "\n"
           "  mouse (left button)  the finger          Escape, Backspace  the back key\n"
           "  F12                  screenshot (PNG)    F5                 re-create the GL context\n"
           "\n"
           "  --record FILE  write the session as a velvet-play script (implies --fixed-step)\n"
           "  --dump FILE    write the state dump when the game quits\n"
           "  --scene NAME   start in a scene (HelloWorld, girl1_selection, Level_Screen, BathView,\n"
           "                 new_hair_sallon, wedding_makeover, weddingmakeup, dressup_girl1)\n"
           "  --girl N       the girl (1..4) the scenes show\n"
           "  --fixed-step   advance every frame by exactly 1/60 s instead of the real time\n"
           "Settings may also come from VELVET_ANALYTICS_ENDPOINT, VELVET_TRACKING_ID, VELVET_AD_UNIT.\n";
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. It is taken as it stands, even with a leading dash, which lets "--dump -"
        // through.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help is still an error.
            o.help = true;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            o.assets.push_back(v);
        } else if (a == "--record") {
            if (!value(o.recordPath)) return false;
            o.fixedStep = true;  // replays run on a virtual clock of whole frames
        } else if (a == "--dump") {
            if (!value(o.dumpPath)) return false;
        } else if (a == "--shots") {
            if (!value(o.shotsDir)) return false;
        } else if (a == "--girl") {
            if (!value(v)) return false;
            int g = 0;
            if (!parseInt(v, 1, 4, g)) {
                error = "--girl takes 1, 2, 3 or 4, not \"" + v + "\"";
                return false;
            }
            o.girl = g;
        } else if (a == "--scene") {
            if (!value(o.sceneName)) return false;
            SceneId id;
            // Checked at once, so a mistyped scene is reported before a window opens.
            if (!sceneIdByName(o.sceneName, id)) {
                error = "no scene is called \"" + o.sceneName + "\"";
                return false;
            }
            o.scene = id;
        } else if (a == "--window") {
            if (!value(v)) return false;
            // "1280x720" splits at the first x into 1280 and 720. "1280x" fails on its empty half
            // and "1x2x3" on "2x3".
            auto x = v.find('x');
            if (x == std::string::npos || !parseInt(v.substr(0, x), 1, 16384, o.windowW) ||
                !parseInt(v.substr(x + 1), 1, 16384, o.windowH)) {
                error = "--window takes WxH, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--analytics-endpoint" || a == "--tracking-id" || a == "--ad-unit") {
            if (!value(v)) return false;
            // The option without its two dashes is the setting's name: "--ad-unit" is stored as
            // "ad-unit". Repeats are kept in order.
            o.settings.emplace_back(a.substr(2), v);
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace parlor
