// Screenshots through the GLES2 renderer on a surfaceless EGL context (Mesa), the renderer the
// devices use. The renderer draws every frame of a run that takes shots, as it would on a phone.
#include "engine/director.h"
#include "graphics.h"
#include "platform/gles2/headless_gl.h"
#include "platform/gles2/image_provider.h"

namespace play {
namespace {

// Keeps the context's size and the outcome of the latest capture. The order is start, then
// captureNextFrame before a frame and finishCapture after it; exportStandIns needs no start.
class Gles2Graphics : public Graphics {
public:
    void installPictureSupport() override { ve::gles2::installImageProvider(); }

    bool start(int width, int height, std::string& why) override {
        // The renderer is installed only once the context exists. Its installer gives no reason,
        // hence the default text, and a half-made start is undone.
        if (!ve::gles2::startHeadlessGL(width, height, &why) || !ve::gles2::installHeadlessRenderer()) {
            if (why.empty()) why = "the renderer could not be installed";
            ve::gles2::stopHeadlessGL();
            return false;
        }
        width_ = width;
        height_ = height;
        started_ = true;
        return true;
    }

    void resize(int width, int height) override {
        if (!started_) return;
        std::string why;
        // The same size is treated as a lost context and reloaded; a new size needs a new context
        // and the renderer installed again.
        bool ok = (width == width_ && height == height_)
                      ? ve::gles2::reloadAfterContextLoss(&why)
                      : ve::gles2::startHeadlessGL(width, height, &why) && ve::gles2::installHeadlessRenderer();
        if (!ok) {
            std::fprintf(stderr, "velvet-play: screenshots are off from here: %s\n", why.c_str());
            // Clears started_, so later resize calls return at once.
            stop();
            return;
        }
        width_ = width;
        height_ = height;
    }

    void captureNextFrame(const std::string& path) override {
        // Reset before the request, so an earlier shot's outcome cannot be taken for this one's.
        result_ = Result::Pending;
        error_.clear();
        // The callback holds this, so the object must outlive a pending request.
        ve::gles2::requestScreenshot(path, [this](bool ok, const std::string& error) {
            result_ = ok ? Result::Written : Result::Failed;
            error_ = error;
        });
    }

    bool finishCapture(std::string& why) override {
        if (result_ == Result::Written) return true;
        // Still Pending means the callback never ran.
        why = result_ == Result::Pending ? "no frame was drawn" : error_;
        return false;
    }

    // Installs the image provider itself, since main exports without calling installPictureSupport
    // or start.
    bool exportStandIns(const std::string& dir, int& written, std::string& why) override {
        ve::gles2::installImageProvider();
        written = 0;
        return ve::gles2::exportStandIns(dir, &why, &written);
    }

    void stop() override {
        if (!started_) return;
        ve::gles2::stopHeadlessGL();
        started_ = false;
    }

private:
    enum class Result { Pending, Written, Failed };
    Result result_ = Result::Pending;
    std::string error_;
    int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<Graphics> Graphics::create() { return std::make_unique<Gles2Graphics>(); }

}  // namespace play
