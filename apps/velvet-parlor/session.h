// The live session between the window and the game. Window events are queued and handed to the
// host entries the way the headless runner plays a script: after the start-up frame, lifecycle
// changes at once, and one touch phase or back press per frame (a burst of mouse motion within a
// frame is one move, to where the mouse is last). Touch points are snapped to whole design units.
// So the live game sees exactly what a replay of the recorded script feeds it, and the replay
// ends in the same state.
//
// Input faster than that (a burst of clicks, a tool that sends events) must not pile up and play
// back long after the hand has stopped: once more than kMaxBacklog phases wait, the frame hands
// over every one beyond that bound as well, so the game is never more than kMaxBacklog frames
// behind. Only such a frame replays differently: the runner gives each of its phases a frame.
#pragma once
#include <deque>
#include <string>

#include "engine/base.h"
#include "engine/touch.h"
#include "game/shell/navigation.h"
#include "platform/desktop/input.h"

namespace ve::desktop {
class ScriptRecorder;
}

namespace parlor {

class Session {
public:
    // How many touch phases and back presses may wait for their own frame.
    static constexpr size_t kMaxBacklog = 6;

    // The recorder may be null (nothing is written).
    explicit Session(ve::desktop::ScriptRecorder* recorder = nullptr) : rec_(recorder) {}

    // Touch phases (drawable pixels), back, background and foreground; other kinds are ignored.
    void push(const ve::desktop::HostEvent& e);
    // Start-up requests from the command line, run after the start-up frame like script lines.
    void setGirl(int girl);
    void startScene(SceneId id);
    // A new GL context of w x h pixels: the surface-ready entry runs now.
    void surfaceRecreated(int width, int height);

    // Before a frame: hands over what is due. False when no frame should be drawn (the app is in
    // the background).
    bool beginFrame();
    // After the frame was drawn.
    void endFrame();
    bool inBackground() const { return background_; }
    size_t queued() const { return queue_.size(); }
    unsigned long framesDrawn() const { return frames_; }

    // A view point (drawable pixels, y down) as whole design units: the nearest ones that some
    // view point reaches exactly (on a surface larger than the design a few are skipped by the
    // float scale; then a neighbour, one unit away, is taken).
    static ve::Vec2 toDesign(ve::Vec2 view);
    // The view point that the director maps back to exactly `design` (for a point toDesign
    // gives), so the game gets the same scene coordinates as a runner that feeds the design point
    // on its own surface.
    static ve::Vec2 viewFor(ve::Vec2 design);

private:
    struct Item {
        enum class Kind { Touch, Back, Background, Foreground, Scene, SetGirl } kind;
        ve::TouchPhase phase = ve::TouchPhase::Began;
        ve::Vec2 view;
        SceneId scene = SceneId::Title;
        int value = 0;
        bool instant() const { return kind == Kind::Background || kind == Kind::Foreground || kind == Kind::SetGirl; }
    };
    void deliver(const Item& it);
    void instant(const std::string& line);
    void step(const std::string& line);

    ve::desktop::ScriptRecorder* rec_;
    std::deque<Item> queue_;
    bool started_ = false, background_ = false;
    unsigned long frames_ = 0;
};

}  // namespace parlor
