// Actions, the scheduler, scene swaps and the frozen clock.
#include <cmath>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "fixture.h"

using namespace ve;

namespace {

// Checks how actions, timers and scene changes advance with time. The fixture starts a scene, and
// the tests add nodes to it and step headless frames of 1/60 s, so every expected value can be
// counted in frames: 30 frames are half a second. One test feeds step lengths straight into a
// Scheduler of its own to probe the rounding tolerance. The last test sends touches and shows that
// a scene change waits for a frame.
class TimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StandInManifest::instance().parse("f1.png 10x10\nf2.png 20x20\nf3.png 30x30\n", "test");
        scene = Scene::create();
        run(scene);
    }
    // Borrowed: the fixture takes no reference, so the pointer is good only while the engine keeps
    // this scene.
    Scene* scene = nullptr;
};

// A move of 0.1 s takes 6 frames. The second one begins after 3 of them, from x = 30 where the
// node is by then, not from where the first one began. Three frames later the first has reached 60
// and ended, but the second is applied after it and leaves x halfway between 30 and 0, at 15.
TEST_F(TimeTest, MoveToEndsOnItsFrameAndAStartedMoveToStartsWhereTheNodeIs) {
    Sprite* s = Sprite::create("f1.png");
    scene->addChild(s);
    s->runAction(MoveTo::create(0.1f, {60, 0}));
    headless::frames(3);
    EXPECT_NEAR(s->getPositionX(), 30, 1e-3);
    s->runAction(MoveTo::create(0.1f, {0, 0}));  // added later: wins where they overlap
    headless::frames(3);
    EXPECT_NEAR(s->getPositionX(), 15, 1e-3);  // first ended at 60 on frame 6, second overrides
    EXPECT_EQ(s->runningActionCount(), 1u);
    headless::frames(3);
    EXPECT_NEAR(s->getPositionX(), 0, 1e-3);
    EXPECT_EQ(s->runningActionCount(), 0u);
}

// The action pass only steps what was running when it began: a move started by a callback in
// frame 1 takes its first step in frame 2, as one started between frames does.
TEST_F(TimeTest, AnActionStartedDuringTheActionPassRunsFromTheNextFrame) {
    Sprite* caller = Sprite::create("f1.png");
    Sprite* moved = Sprite::create("f1.png");
    scene->addChild(caller);
    scene->addChild(moved);
    caller->runAction(Call::create([moved] { moved->runAction(MoveTo::create(0.1f, {60, 0})); }));
    headless::frame();
    EXPECT_FLOAT_EQ(moved->getPositionX(), 0);
    EXPECT_EQ(moved->runningActionCount(), 1u);
    headless::frame();
    EXPECT_NEAR(moved->getPositionX(), 10, 1e-3);
}

// Actions do not keep their node alive: a node whose last reference goes while it moves is
// destroyed at once and takes its actions with it. Only during its own step is it held, so an
// action may remove its node from the scene.
struct Watched : Node {
    explicit Watched(bool* gone) : gone_(gone) {}
    ~Watched() override { *gone_ = true; }
    bool* gone_;
};

TEST_F(TimeTest, ANodeReleasedWhileItMovesGoesAtOnceWithItsActions) {
    bool gone = false;
    auto* n = makeAutoreleased<Watched>(&gone);
    scene->addChild(n);
    n->runAction(MoveTo::create(1.0f, {60, 0}));
    headless::frames(2);  // the pool has been drained: the scene holds the only reference
    const size_t running = Director::instance().actionManager().size();
    ASSERT_GE(running, 1u);
    scene->removeChild(n, /*cleanup=*/false);  // its actions are not stopped first
    EXPECT_TRUE(gone);
    EXPECT_EQ(Director::instance().actionManager().size(), running - 1);
    headless::frames(3);  // nothing steps a dead node

    bool selfRemoved = false;
    auto* m = makeAutoreleased<Watched>(&selfRemoved);
    scene->addChild(m);
    m->runAction(Sequence::create({Delay::create(0.05f), Call::create([m] { m->removeFromParent(); }),
                                   MoveTo::create(0.1f, {10, 0})}));
    headless::frames(2);
    EXPECT_FALSE(selfRemoved);
    headless::frames(4);
    EXPECT_TRUE(selfRemoved);
}

// The start is first brought within one turn, so 720 counts as 0 and is halfway to 90 at 45. The
// difference is then taken the short way round: 350 to 10 is +20 and not -340, which passes 360 at
// the middle, and 0 to 270 is -90.
TEST_F(TimeTest, RotateToTakesTheShortestWay) {
    struct Case { float from, to, halfway; };
    const Case cases[] = {{0, 90, 45}, {350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {-170, 170, -180}, {720, 90, 45}};
    for (const auto& c : cases) {
        Sprite* s = Sprite::create("f1.png");
        scene->addChild(s);
        s->setRotation(c.from);
        s->runAction(RotateTo::create(1.0f, c.to));
        headless::frames(30);
        EXPECT_NEAR(s->getRotation(), c.halfway, 1e-2) << c.from << " -> " << c.to;
        headless::frames(30);
        // The final angle may differ from the target by whole turns, such as 370 for 10. Adding
        // 720 keeps the value given to fmod from going negative: 370 - 10 + 720 = 1080, which
        // leaves 0.
        EXPECT_NEAR(std::fmod(s->getRotation() - c.to + 720.f, 360.f), 0, 1e-2);
    }
}

TEST_F(TimeTest, AnimateShowsEachFrameOnTimeAndEndsOnTheLast) {
    Sprite* s = Sprite::create("f1.png");
    scene->addChild(s);
    Animation* a = Animation::create(0.5f);
    for (const char* f : {"f1.png", "f2.png", "f3.png"}) a->addFrameFile(f);
    s->runAction(Animate::create(a));
    std::vector<std::string> seen;
    std::string last;
    // The 3 pictures take 1.5 s, or 90 frames, so the last 10 frames show that the sprite stays on
    // f3.png after the action has ended.
    for (int i = 0; i < 100; ++i) {
        headless::frame();
        // `last` starts empty, so the first picture is noted too. Frames are counted from 1, so a
        // picture due after 0.5 s is noted as @30.
        if (s->pictureName() != last) seen.push_back(s->pictureName() + "@" + std::to_string(i + 1));
        last = s->pictureName();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1.png@1", "f2.png@30", "f3.png@60"}));
    EXPECT_EQ(s->getContentSize(), Size(30, 30));  // frames resize
    EXPECT_EQ(s->runningActionCount(), 0u);
}

TEST_F(TimeTest, AnimationsInsideContainersStillStepThroughTheirFrames) {
    Animation* a = Animation::create(0.25f);
    for (const char* f : {"f1.png", "f2.png", "f3.png"}) a->addFrameFile(f);
    // A plain function pointer is enough because the lambdas capture nothing. They spell out the
    // return type, since each create() returns its own class.
    struct Case { const char* what; TimedAction* (*wrap)(Animate*); };
    const Case cases[] = {
        {"sequence", [](Animate* x) -> TimedAction* { return Sequence::create({Delay::create(0.0f), x}); }},
        {"repeat", [](Animate* x) -> TimedAction* { return Repeat::create(x, 2); }},
    };
    for (const auto& c : cases) {
        Sprite* s = Sprite::create("f1.png");
        scene->addChild(s);
        s->runAction(c.wrap(Animate::create(a)));
        // A picture lasts 15 frames, so the changes fall on frames 15 and 30. Looking at frames 16
        // and 31 stays one frame clear of both.
        headless::frames(16);
        EXPECT_EQ(s->pictureName(), "f2.png") << c.what;
        headless::frames(15);
        EXPECT_EQ(s->pictureName(), "f3.png") << c.what;
    }
    Sprite* forever = Sprite::create("f1.png");
    scene->addChild(forever);
    forever->runAction(Endless::create(Animate::create(a)));
    std::vector<std::string> seen;
    for (int i = 0; i < 89; ++i) {  // the 90th frame would start a third cycle
        headless::frame();
        if (seen.empty() || seen.back() != forever->pictureName()) seen.push_back(forever->pictureName());
    }
    // 0.75 s a cycle: two full cycles of three frames just under 1.5 s.
    EXPECT_EQ(seen, (std::vector<std::string>{"f1.png", "f2.png", "f3.png", "f1.png", "f2.png", "f3.png"}));
}

TEST_F(TimeTest, SequenceRunsInOrderAndCallbacksFireOnTime) {
    Sprite* s = Sprite::create("f1.png");
    scene->addChild(s);
    std::vector<int> calls;
    int frame = 0;
    // Both callbacks read `frame` by reference while it is the loop counter below, so the loop
    // must use this variable and not declare its own. The move takes 30 frames and the delay 15,
    // which puts the calls at 30 and 45.
    s->runAction(Sequence::create({MoveTo::create(0.5f, {100, 0}), Call::create([&] { calls.push_back(frame); }),
                                   Delay::create(0.25f), Call::create([&] { calls.push_back(frame); })}));
    for (frame = 1; frame <= 60; ++frame) headless::frame();
    EXPECT_EQ(calls, (std::vector<int>{30, 45}));
    EXPECT_FLOAT_EQ(s->getPositionX(), 100);
}

TEST_F(TimeTest, RepeatForeverAndRepeatKeepGoing) {
    Sprite* s = Sprite::create("f1.png");
    scene->addChild(s);
    s->runAction(Endless::create(RotateBy::create(1.0f, 90)));
    Sprite* r = Sprite::create("f1.png");
    scene->addChild(r);
    r->runAction(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    // 150 frames are 2.5 s. The endless turn adds up over its cycles without wrapping, 2.5 * 90 =
    // 225, while the three moves of 10 were done after 1.5 s and their action is gone.
    headless::frames(150);
    EXPECT_NEAR(s->getRotation(), 225, 1e-2);
    EXPECT_NEAR(r->getPositionX(), 30, 1e-3);
    EXPECT_EQ(r->runningActionCount(), 0u);
    s->stopAllActions();
    EXPECT_EQ(s->runningActionCount(), 0u);
}

struct Ticker : Node {
    static Ticker* create() { return makeAutoreleased<Ticker>(); }
    void tick(float) { ++ticks; }
    void once(float) { ++onces; }
    // Removes its own timer while the scheduler is in the middle of calling it.
    void selfRemoving(float) {
        ++ticks;
        unschedule(&Ticker::selfRemoving);
    }
    int ticks = 0, onces = 0;
};

TEST_F(TimeTest, ReschedulingOnlyChangesTheIntervalAndOnceTimersFireOnce) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->schedule(&Ticker::tick, 0.5f);
    headless::frames(20);
    // 20 frames have passed, about 0.333 s, which is already more than the new interval, so the
    // next frame fires. Had the elapsed time started again from 0, it would take 15 more frames.
    t->schedule(&Ticker::tick, 0.25f);  // same selector: keeps its elapsed time, new interval
    headless::frames(1);
    EXPECT_EQ(t->ticks, 1);
    t->scheduleOnce(&Ticker::once, 0.5f);
    headless::frames(29);
    EXPECT_EQ(t->onces, 0);
    headless::frames(1);
    EXPECT_EQ(t->onces, 1);
    headless::frames(120);
    EXPECT_EQ(t->onces, 1);
    EXPECT_FALSE(t->isScheduled(&Ticker::once));
}

// A timer is due once its time has passed to within a hundred-thousandth of a second: enough to
// absorb the rounding of summed frame times, far too little to fire a frame early.
TEST_F(TimeTest, TimersToleratePassedTimeRoundingButNeverFireEarly) {
    // `firesAfterStep` is the index of the update() in which the callback first runs, counted from
    // 0.
    struct Case { const char* what; std::vector<float> steps; int firesAfterStep; };  // -1 = never
    const float frame = 1.0f / 60.0f;
    // The delay is 0.5 s. A sum of 0.499995 is short by half the tolerance and still fires, while
    // 0.49998 is short by twice the tolerance and doesn't. Thirty frames that are each 1e-7 short
    // miss only about 3e-6 in total, so the last of them, index 29, fires.
    const Case cases[] = {
        {"on time", {0.5f}, 0},
        {"rounding short by 5e-6", {0.499995f}, 0},
        {"half the tolerance short, in two steps", {0.25f, 0.249995f}, 1},
        {"twice the tolerance short", {0.49998f}, -1},
        {"a tenth of a millisecond early", {0.4999f}, -1},
        {"30 frames that sum a little short", std::vector<float>(30, frame - 1e-7f), 29},
        {"29 frames", std::vector<float>(29, frame), -1},
    };
    for (const Case& c : cases) {
        // A scheduler of its own, stepped by hand, so that each case controls the exact length of
        // every step.
        Scheduler sched;
        Node* target = Node::create();
        int fired = -1;
        // Declared outside the loop because the callback reads it to learn which update is
        // running.
        size_t step = 0;
        sched.schedule(target, "once", [&](float) { if (fired < 0) fired = int(step); }, 0, 0, 0.5f, false);
        for (step = 0; step < c.steps.size(); ++step) sched.update(c.steps[step]);
        EXPECT_EQ(fired, c.firesAfterStep) << c.what;
    }
}

TEST_F(TimeTest, UnschedulingInsideTheCallbackIsSafe) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    // An interval of 0 means every frame, so without the removal 5 frames would give 5 ticks.
    t->schedule(&Ticker::selfRemoving, 0);
    headless::frames(5);
    EXPECT_EQ(t->ticks, 1);
}

TEST_F(TimeTest, NothingAdvancesWhileStoppedAndNothingJumpsOnStart) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    Sprite* s = Sprite::create("f1.png");
    scene->addChild(s);
    s->runAction(MoveTo::create(1.0f, {60, 0}));
    t->scheduleOnce(&Ticker::once, 0.5f);
    headless::frames(15);
    // By now 15 of the move's 60 frames are done. The 600 stopped frames must add nothing, so the
    // first one after resuming goes only from 15 to 16, and the timer fires on its 30th running
    // frame, 15 before the stop and 15 after.
    Director::instance().pauseFrames();
    headless::frames(600);
    EXPECT_NEAR(s->getPositionX(), 15, 1e-3);
    EXPECT_EQ(t->onces, 0);
    Director::instance().resumeFrames();
    headless::frame();
    EXPECT_NEAR(s->getPositionX(), 16, 1e-3);
    headless::frames(14);
    EXPECT_EQ(t->onces, 1);
}

TEST_F(TimeTest, ActionsOfANodeNotInTheSceneWaitUntilItEnters) {
    Sprite* s = Sprite::create("f1.png");
    // The sprite has no parent during the next 10 frames, so this reference is what keeps it alive
    // once the pool lets go.
    RefPtr<Sprite> keep(s);
    s->runAction(MoveTo::create(0.1f, {60, 0}));
    headless::frames(10);
    EXPECT_FLOAT_EQ(s->getPositionX(), 0);
    // The action starts its time here: 6 frames of 1/60 s make up its full 0.1 s, whatever passed
    // before.
    scene->addChild(s);
    headless::frames(6);
    EXPECT_NEAR(s->getPositionX(), 60, 1e-3);
}

// A layer that asks for a scene change in its touch handler and records what it still sees.
struct SwapLayer : Layer {
    static SwapLayer* create() {
        auto* l = createLayer<SwapLayer>();
        l->setTouchInput(true);
        return l;
    }
    void onTouchesBegan(const TouchSet&) override {
        ++began;
        Director::instance().replace(Scene::create());
        // Stays true only if the scene this layer was added to is still running right after the
        // request.
        runningAfterAsk = Director::instance().runningScene() == getParent();
    }
    void onTouchesEnded(const TouchSet&) override { ++ended; }
    int began = 0, ended = 0;
    bool runningAfterAsk = false;
};

struct SecondHandler : Layer {
    static SecondHandler* create() {
        auto* l = createLayer<SecondHandler>();
        l->setTouchInput(true);
        return l;
    }
    void onTouchesBegan(const TouchSet&) override { ++began; }
    int began = 0;
};

TEST_F(TimeTest, ReplaceSceneTakesEffectAfterTheCurrentDispatch) {
    Scene* s = Scene::create();
    auto* second = SecondHandler::create();
    auto* swap = SwapLayer::create();
    s->addChild(second);
    s->addChild(swap);  // registered later: runs first
    // The counters are read after the old scene has been replaced, so the layers need an owner
    // besides it.
    RefPtr<SwapLayer> keepSwap(swap);
    RefPtr<SecondHandler> keepSecond(second);
    run(s);
    headless::touchAt(TouchPhase::Began, {10, 10});
    // Dispatches without running a frame, which makes the moment between the request and the scene
    // change visible.
    Director::instance().dispatchInput();
    EXPECT_EQ(swap->began, 1);
    EXPECT_TRUE(swap->runningAfterAsk);
    EXPECT_EQ(second->began, 1);  // the rest of the dispatch still reached the old scene
    EXPECT_EQ(Director::instance().runningScene(), s);
    headless::frame();
    EXPECT_NE(Director::instance().runningScene(), s);
    headless::touchAt(TouchPhase::Ended, {10, 10});
    headless::frame();
    EXPECT_EQ(swap->ended, 0);  // it left the running scene and unregistered
}

}  // namespace
