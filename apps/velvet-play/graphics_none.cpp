// This build has no GLES2 renderer: scripts run, shots are skipped with a message.
#include "graphics.h"

namespace play {
namespace {
// Does no work: calls that can fail return false with a reason, the others are empty. Nothing sets
// started_, so started() stays false and a caller that asks first, as the inspector does, goes on
// without pictures.
class NoGraphics : public Graphics {
public:
    void installPictureSupport() override {}
    bool start(int, int, std::string& why) override {
        why = "this velvet-play was built without the GLES2 renderer";
        return false;
    }
    void resize(int, int) override {}
    void captureNextFrame(const std::string&) override {}
    bool finishCapture(std::string& why) override {
        why = "no renderer";
        return false;
    }
    bool grabFrameJpeg(int, std::string&, std::string& why) override {
        why = "this velvet-play was built without the GLES2 renderer";
        return false;
    }
    bool exportStandIns(const std::string&, int& written, std::string& why) override {
        written = 0;
        why = "this velvet-play was built without the GLES2 renderer";
        return false;
    }
    void stop() override {}
};
}  // namespace

// The GLES2 source defines this same function, so a program can link only one of the two.
std::unique_ptr<Graphics> Graphics::create() { return std::make_unique<NoGraphics>(); }

}  // namespace play
