// Screenshots and stand-in export. Built against the headless GLES2 renderer (a surfaceless
// EGL context) when this build has it, else a stand-in that explains why there are no shots.
// Without graphics the runner still plays scripts; only pictures are missing.
#pragma once
#include <memory>
#include <string>

namespace play {

class Graphics {
public:
    virtual ~Graphics() = default;
    // The best graphics this build and machine have.
    static std::unique_ptr<Graphics> create();

    // The CPU side of pictures (decoding, stand-ins, label metrics). Installed for every run,
    // with or without shots, so label sizes and everything that depends on them never differ.
    virtual void installPictureSupport() = 0;
    // Starts a context for a w x h surface and installs the renderer; false with the reason.
    virtual bool start(int width, int height, std::string& why) = 0;
    bool started() const { return started_; }
    // The host re-created its surface (another surface-ready call follows).
    virtual void resize(int width, int height) = 0;
    // The next drawn frame is written to `path` as PNG.
    virtual void captureNextFrame(const std::string& path) = 0;
    // After that frame: true when the file was written, else the reason.
    virtual bool finishCapture(std::string& why) = 0;
    // The frame on the surface now as a JPEG file's bytes, at most `maxHeight` pixels high
    // (shrunk by a whole factor when taller); false with the reason when there is none.
    virtual bool grabFrameJpeg(int maxHeight, std::string& jpeg, std::string& why) = 0;
    // Writes every stand-in picture of the manifest as PNG into dir; the count written.
    virtual bool exportStandIns(const std::string& dir, int& written, std::string& why) = 0;
    virtual void stop() = 0;

protected:
    bool started_ = false;
};

// Installs the HTTP transport for a configured analytics endpoint (libcurl when this build
// has it). False with the reason when the build has none; requests then fail with an error.
bool installNetworkTransport(std::string& why);

}  // namespace play
