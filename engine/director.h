// The director owns the running scene and the frame loop. Frame order:
//   input events -> scheduler (actions, then per-frame updates, then timers; HTTP responses are
//   delivered here too) -> pending scene swap -> draw -> drain the autorelease pool.
// A replace() therefore takes effect after the current dispatch and the scheduler pass, and
// the old scene still receives the rest of the touch being dispatched.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "engine/action.h"
#include "engine/base.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace ve {

class Scene;
class Layer;
class RenderQueue;

enum class DesignFit { ExactFit };

// What draws a frame. The headless null renderer only counts; the GLES2 renderer draws.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Called once per drawn frame with the queue of the running scene.
    virtual void drawFrame(const RenderQueue& q) = 0;
    // The frame is the one drawn last: nothing is submitted and the surface keeps showing it.
    virtual void keepFrame() {}
    // True when the surface needs a full frame whatever the scene holds (a new surface size, a
    // re-created context, another clear colour).
    virtual bool wantsFrame() const { return false; }
    // The GL context was re-created: rebuild every GPU object.
    virtual void reloadAll() {}
    // Bytes of GPU memory the pictures and render textures it holds take now.
    virtual size_t textureBytes() const { return 0; }
    // Waits until the frame submitted last has been drawn (only frame traces ask for this).
    virtual void finishFrame() {}
};

struct FrameStats {
    unsigned drawCalls = 0, quads = 0;
    double pixels = 0;
};

class Director {
public:
    static Director& instance();

    // --- resolution ---------------------------------------------------------------------------
    void setFrameSize(Size s) {
        if (!(s == frameSize_)) redraw_ = true;
        frameSize_ = s;
    }
    Size getFrameSize() const { return frameSize_; }
    void setDesignSize(float w, float h, DesignFit p);
    // Under exact fit the window size is always the design size.
    Size windowSize() const { return designSize_.width > 0 ? designSize_ : frameSize_; }
    // View coordinates (pixels of the surface, y down) to scene coordinates (design units, y up).
    Vec2 viewToScene(Vec2 view) const;
    Vec2 sceneToView(Vec2 gl) const;

    // --- scenes -------------------------------------------------------------------------------
    void run(Scene* s);
    void replace(Scene* s);
    Scene* runningScene() const { return running_.get(); }
    // The first child of the running scene that is a Layer (the scene's game layer), if any.
    Layer* runningLayer() const;
    bool hasPendingScene() const { return static_cast<bool>(next_); }

    // --- frame loop -----------------------------------------------------------------------------
    void setFrameInterval(double seconds) { interval_ = seconds; }
    double frameInterval() const { return interval_; }
    void pauseFrames() { stopped_ = true; }
    void resumeFrames() { stopped_ = false; }
    bool framesPaused() const { return stopped_; }
    // What was on the surface is gone (a lost context, a host that cannot keep its last frame):
    // the next frame is drawn in full even if it equals the last one.
    void redrawNextFrame() { redraw_ = true; }

    // One frame that advances the clock by dt. Input queued since the last frame is dispatched
    // first. While the animation is stopped, input is still delivered but time does not advance
    // and nothing is drawn. A frame equal to the last one drawn (no action, particle, timer,
    // touch, picture or text changed anything visible) is not submitted: the renderer is told to
    // keep its frame. True when the frame was drawn, so the host swaps buffers only then.
    // `evenIfUnchanged` draws it anyway (hosts that always swap).
    bool mainLoop(float dt, bool evenIfUnchanged = false);
    // The same frame in two halves, for hosts that draw only on request: advance() runs the
    // frame up to its render queue and says whether it differs from the one drawn last; draw()
    // then hands it to the renderer (again even if unchanged: the host asked for a picture). The
    // frame's autorelease pool is drained at the end of advance(); what the queue draws is held
    // by the scene.
    bool advance(float dt);
    bool draw();
    // True when the frame last prepared differs from the one drawn last.
    bool frameChanged() const;
    // True between an advance() and the draw() of its frame.
    bool framePrepared() const { return prepared_; }
    unsigned long frameCount() const { return frames_; }
    // Frames handed to the renderer (the others equalled the frame before them).
    unsigned long drawnFrameCount() const { return drawnFrames_; }
    double totalTime() const { return time_; }

    // --- input (queued; dispatched at the start of the next frame) -------------------------
    struct TouchEvent { TouchPhase phase; std::vector<std::pair<int, Vec2>> touches; };
    void queueTouches(TouchPhase phase, std::vector<std::pair<int, Vec2>> touchesInView);
    void queueBackKey();
    // Delivers queued input now (mainLoop does this first).
    void dispatchInput();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    TouchRouter& touchRouter() { return touches_; }

    void setRenderer(Renderer* r) {
        renderer_ = r;
        redraw_ = true;  // a new renderer has nothing on its surface yet
    }
    Renderer* renderer() const { return renderer_; }
    const FrameStats& lastFrameStats() const { return stats_; }
    void setLastFrameStats(const FrameStats& s) { stats_ = s; }

    // Hooks run during the scheduler phase of every frame (the HTTP client's delivery).
    void addFrameHook(const void* owner, std::function<void()> fn) { hooks_[owner] = std::move(fn); }
    void removeFrameHook(const void* owner) { hooks_.erase(owner); }

    // Back to a fresh process state: no scene, nothing queued, all handlers and timers gone.
    void reset();

private:
    Director();
    void swapScene();
    void step(float dt);
    void prepareQueue();
    bool present(bool evenIfUnchanged);
    void runHooks();
    void dispatchBackKey();
    void endFrame();  // drains the frame's pool, then drops pictures a scene change left unused

    Size frameSize_{768, 1024}, designSize_;
    RefPtr<Scene> running_, next_;
    double interval_ = 1.0 / 60, time_ = 0;
    unsigned long frames_ = 0, drawnFrames_ = 0;
    bool stopped_ = false;
    // Frame signatures: of the frame last handed to the renderer, and whether one was yet.
    uint64_t drawnSignature_ = 0;
    bool drawnOnce_ = false, redraw_ = true, prepared_ = false;
    bool purgeAfterFrame_ = false;
    std::unique_ptr<RenderQueue> queue_;
    std::vector<const void*> hookKeys_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchRouter touches_;
    Renderer* renderer_ = nullptr;
    FrameStats stats_;
    std::map<const void*, std::function<void()>> hooks_;
    struct Input { bool back; TouchEvent touch; };
    void dispatchTouches(const TouchEvent& ev);
    std::deque<Input> input_;
    std::map<int, std::unique_ptr<Touch>> liveTouches_;
};

}  // namespace ve
