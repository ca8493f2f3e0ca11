// Screenshots through the GLES2 renderer on a surfaceless EGL context (Mesa), the renderer the
// devices use. The renderer draws every frame of a run that takes shots, as it would on a phone.
#include <algorithm>
#include <vector>

#include "engine/director.h"
#include "graphics.h"
#include "platform/gles2/headless_gl.h"
#include "platform/pictures/pictures.h"

namespace play {
namespace {

// The average of every f x f block.
ve::Image shrink(const ve::Image& in, int f) {
    // Whole division leaves out the remainder: 1000 columns at f = 3 give 333, and the last source
    // column is not read. The lower limit of 1 covers a side shorter than f.
    ve::Image out;
    out.width = std::max(1, in.width / f);
    out.height = std::max(1, in.height / f);
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0, n = 0;
                // The limits on the input size matter only when a side is shorter than f; n then
                // counts just the pixels read, so the average is still right.
                for (int dy = 0; dy < f && y * f + dy < in.height; ++dy)
                    for (int dx = 0; dx < f && x * f + dx < in.width; ++dx, ++n)
                        sum += in.rgba[(size_t(y * f + dy) * size_t(in.width) + size_t(x * f + dx)) * 4 + size_t(c)];
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + size_t(c)] = uint8_t(n ? sum / n : 0);
            }
    return out;
}

class Gles2Graphics : public Graphics {
public:
    void installPictureSupport() override { ve::pictures::installImageProvider(); }

    bool start(int width, int height, std::string& why) override {
        // The renderer is installed only once the context is up. That second call takes no reason,
        // which is why an empty one is filled in below.
        if (!ve::gles2::startHeadlessGL(width, height, &why) || !ve::gles2::installHeadlessRenderer()) {
            if (why.empty()) why = "the renderer could not be installed";
            // Called directly, since stop() returns early while started_ is still false.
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
        // An unchanged size means the context was lost and its contents are reloaded; a new size
        // starts GL again, and the renderer has to be installed again with it.
        bool ok = (width == width_ && height == height_)
                      ? ve::gles2::reloadAfterContextLoss(&why)
                      : ve::gles2::startHeadlessGL(width, height, &why) && ve::gles2::installHeadlessRenderer();
        if (!ok) {
            std::fprintf(stderr, "velvet-play: screenshots are off from here: %s\n", why.c_str());
            // Clears started_, so later grabs answer with a reason and further resizes return at
            // once.
            stop();
            return;
        }
        width_ = width;
        height_ = height;
    }

    void captureNextFrame(const std::string& path) override {
        // Reset before the request, so that the result of an earlier shot cannot pass for this
        // one.
        result_ = Result::Pending;
        error_.clear();
        // The callback holds this, so the object must still exist when it runs.
        ve::gles2::requestScreenshot(path, [this](bool ok, const std::string& error) {
            result_ = ok ? Result::Written : Result::Failed;
            error_ = error;
        });
    }

    bool finishCapture(std::string& why) override {
        if (result_ == Result::Written) return true;
        // Still pending means the callback has not run since the last request, or that no shot was
        // ever requested.
        why = result_ == Result::Pending ? "no frame was drawn" : error_;
        return false;
    }

    bool grabFrameJpeg(int maxHeight, std::string& jpeg, std::string& why) override {
        if (!started_) {
            why = "the renderer is not running";
            return false;
        }
        ve::Image img;
        if (!ve::gles2::readFrame(img, &why)) return false;
        // Rounded up so the result never exceeds maxHeight: with a limit of 1024, 2048 rows give f
        // = 2, while 2049 give 3 and end as 683 rows. A limit of zero or less keeps the full size.
        int f = maxHeight > 0 ? (img.height + maxHeight - 1) / maxHeight : 1;
        if (f > 1) img = shrink(img, f);
        std::vector<unsigned char> bytes;
        if (!ve::pictures::encodeJpeg(img, 85, bytes, &why)) return false;
        jpeg.assign(bytes.begin(), bytes.end());
        return true;
    }

    bool exportStandIns(const std::string& dir, int& written, std::string& why) override {
        // Installed here as well, so an export does not depend on installPictureSupport() having
        // been called.
        ve::pictures::installImageProvider();
        written = 0;
        return ve::pictures::exportStandIns(dir, &why, &written);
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
