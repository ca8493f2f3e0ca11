// The scene kit: the handful of pieces every activity scene is built from, so that a scene's
// code is its tables and its rules, not the plumbing around them.
//
//   - addSprite / Look / Scale: the one way a scene builds a sprite: a picture at a design point
//     with z, its start scale (the window's, the item rule, an even scale, or a rule of its own
//     as data) and its start look (visible, opacity, tint).
//   - SpriteRow / addRows: a layout table (field name, slot, picture, position, z, start look and
//     scale) built by one call that also registers each row's dump field, so a name is written once.
//   - SpriteGroup / nameGroups / addGroups: one picture at a list of points kept in an array field
//     (pimples, drops, bubbles), named from the constructor and built in point order.
//   - girlPicture: the one per-girl picture rule (girl 1..4, given by the scene; anything else: a
//     fallback).
//   - hit / overlaps: the game's hit tests are bounding-box tests that ignore visibility.
//   - numbered / frames / numberedFrames / swapPicture: frame names and frame animations.
//   - stepOpacity / stepOverlapped: opacity up or down by a step, clamped or snapping near the end,
//     for one sprite or for every sprite a tool is over.
//   - turnPage / pulse / slideBy / pressPage / addButton: paged shelves and columns.
//   - DragTool / dispatchTools / endTools: tools walked in a scene's dispatch order; the first whose
//     flag is set (or holds its code) takes the touch phase; the picking tap keeps a tool in hand.
//   - HeldTool / ToolShelf: a tool that follows the finger (with a hit dot at an offset where the
//     tip does the work) and goes home when put back; the shelf of items it was picked from,
//     locked while it is in hand.
//   - LookRow / applyLook: what each look global shows, swaps and tints in a scene.
//   - addSpray / addFaceSnapshot / redrawSnapshot: the shower spray and the still copy of a face
//     under the working layers.
#pragma once
#include <array>
#include <climits>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "game/kit/palettes.h"
#include "game/shell/GameLayer.h"
#include "game/shell/MenuPanel.h"

namespace kit {

// ---- slots --------------------------------------------------------------------------------------
// A slot names where a row's sprite is kept in its scene class: kit::member<&Scene::girlBody> or,
// for an element of an array field, kit::element<&Scene::decorations, 2>.
template <class>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
    using Class = C;
};

template <class T>
using Slot = ve::Sprite*& (*)(T&);

template <auto M>
ve::Sprite*& member(typename MemberOf<decltype(M)>::Class& t) {
    return t.*M;
}
template <auto A, size_t I>
ve::Sprite*& element(typename MemberOf<decltype(A)>::Class& t) {
    return (t.*A)[I];
}

// ---- pictures by girl ---------------------------------------------------------------------------
using ByGirl = std::array<const char*, 4>;

// The girl a scene shows is given by the scene (which reads the shared `girlid`): 1..4. Only the
// girl selection writes girlid, always 1..4; for anything else the scene shows `otherwise`, or
// the first girl when it gives none, rather than reading past the table. A scene that shows
// nothing of an unknown girl gives kNoPicture: a layout row whose picture is kNoPicture is not
// built and names no field.
inline constexpr const char* kNoPicture = "";
inline constexpr bool isGirl(int girl) { return girl >= 1 && girl <= 4; }
const char* girlPicture(const ByGirl& pictures, int girl, const char* otherwise = nullptr);
// Index 0..3 of the girl, with the same out-of-range rule (the first girl).
inline constexpr int girlIndex(int girl) { return isGirl(girl) ? girl - 1 : 0; }

// ---- the start of a built sprite ----------------------------------------------------------------
struct Look {
    bool visible = true;
    uint8_t opacity = 255;
    ve::Rgb tint{255, 255, 255};
};

// The start look of a sprite that waits hidden until its scene shows it.
inline constexpr Look kHidden{false};

// Gives a sprite its start look: the visibility always, the opacity and the tint only where they
// are not a fresh sprite's.
void setLook(ve::Sprite* s, const Look& look);

// How a built sprite or item is scaled from the window's two factors (scaleX, scaleY): each way
// takes one of them or their mean, times a factor, plus a constant.
enum class Measure : uint8_t { X, Y, Mean };
struct Scale {
    Measure across = Measure::X, up = Measure::Y;
    float acrossTimes = 1, upTimes = 1;
    float acrossPlus = 0, upPlus = 0;
};
// Full-screen pictures and the layout: scaleX across, scaleY up (the default).
inline constexpr Scale kWindowScale{};
// Tools and buttons: the mean across, scaleX up, both times `times`.
constexpr Scale itemScale(float times = 1) { return {Measure::Mean, Measure::X, times, times}; }
// The mean both ways, times `times`: keeps the picture's proportions.
constexpr Scale evenScale(float times = 1) { return {Measure::Mean, Measure::Mean, times, times}; }
// (across, up) for the layer's window.
ve::Vec2 scaleFor(const GameLayer& layer, const Scale& scale);
void applyScale(const GameLayer& layer, ve::Node* n, const Scale& scale);

// The one way a scene builds a sprite from its tables: `picture` at design point `at`, added with
// z, scaled by `scale`, with the start look `look`.
ve::Sprite* addSprite(GameLayer& layer, const char* picture, ve::Vec2 at, int z, const Look& look = {},
                      const Scale& scale = {});

// "name[i]", the dump name of element i of an array field.
std::string indexed(const std::string& name, int i);

// ---- layout rows --------------------------------------------------------------------------------
template <class T>
struct SpriteRow {
    const char* field;           // the dump and script name of the slot
    Slot<T> slot;
    const char* picture;         // with byGirl: the picture for a girlid out of range (null: girl 1's,
                                 // kNoPicture: no sprite)
    float x, y;                  // design units
    int z = 0;
    Look look = {};
    Scale scale = {};
    const ByGirl* byGirl = nullptr;
};

// Creates one sprite per row, in row order (the order decides drawing among equal z): the
// picture (or that of `girl`), at (x, y) in design units, added with z, with the row's start
// scale and look; stores it in the slot and registers the field.
template <class T>
void addRows(T& layer, std::span<const SpriteRow<T>> rows, int girl) {
    for (const SpriteRow<T>& r : rows) {
        const char* picture = r.byGirl ? girlPicture(*r.byGirl, girl, r.picture) : r.picture;
        if (picture && !*picture) continue;
        ve::Sprite*& slot = r.slot(layer);
        slot = addSprite(layer, picture, {r.x, r.y}, r.z, r.look, r.scale);
        layer.field(r.field, slot);
    }
}
template <class T, size_t N>
void addRows(T& layer, const SpriteRow<T> (&rows)[N], int girl) {
    addRows(layer, std::span<const SpriteRow<T>>(rows, N), girl);
}

// ---- sprite groups ------------------------------------------------------------------------------
// One picture at a list of points, kept in an array field of the scene: kit::sprites<&Scene::pimples>.
template <class T>
using Sprites = std::span<ve::Sprite*> (*)(T&);
template <auto A>
std::span<ve::Sprite*> sprites(typename MemberOf<decltype(A)>::Class& t) {
    return t.*A;
}

template <class T>
struct SpriteGroup {
    const char* field;                  // the array's name: its sprites are field[0], field[1], ...
    Sprites<T> sprites;
    const char* picture;
    std::span<const ve::Vec2> points;   // design units, one sprite each
    int z = 0;
    Look look = {};
    Scale scale = {};
};

// Registers the array fields of the groups (every element of each array, in order). A scene
// calls this from its constructor, so the names exist before the sprites do.
template <class T>
void nameGroups(T& layer, std::span<const SpriteGroup<T>> groups) {
    for (const SpriteGroup<T>& g : groups) {
        std::span<ve::Sprite*> slots = g.sprites(layer);
        for (size_t i = 0; i < slots.size(); ++i) layer.field(indexed(g.field, int(i)), slots[i]);
    }
}
// Builds each group in order: one sprite per point, in point order, as addSprite builds them. A
// point past the end of the array has no slot and is not built.
template <class T>
void addGroups(T& layer, std::span<const SpriteGroup<T>> groups) {
    for (const SpriteGroup<T>& g : groups) {
        std::span<ve::Sprite*> slots = g.sprites(layer);
        for (size_t i = 0; i < g.points.size() && i < slots.size(); ++i)
            slots[i] = addSprite(layer, g.picture, g.points[i], g.z, g.look, g.scale);
    }
}
template <class T, size_t N>
void nameGroups(T& layer, const SpriteGroup<T> (&groups)[N]) {
    nameGroups(layer, std::span<const SpriteGroup<T>>(groups, N));
}
template <class T, size_t N>
void addGroups(T& layer, const SpriteGroup<T> (&groups)[N]) {
    addGroups(layer, std::span<const SpriteGroup<T>>(groups, N));
}

// ---- hit tests ----------------------------------------------------------------------------------
// Bounding-box tests in the parent's space; hidden nodes count, parked ones are out of reach.
inline bool hit(const ve::Node* n, ve::Vec2 p) { return n && n->boundingBox().containsPoint(p); }
inline bool overlaps(const ve::Node* a, const ve::Node* b) {
    return a && b && a->boundingBox().intersectsRect(b->boundingBox());
}

// ---- pictures and frames ------------------------------------------------------------------------
// `pattern` with its one %d replaced by n ("makup_hair_%d.png", 3 -> "makup_hair_3.png").
std::string numbered(const char* pattern, int n);
// A frame animation over whole pictures, `delay` seconds a frame; ends on its last frame.
ve::Animate* frames(std::initializer_list<const char*> files, float delay);
ve::Animate* numberedFrames(const char* pattern, int first, int last, float delay);
// Swaps the picture only: the sprite keeps its texture rectangle, position, scale and z.
void swapPicture(ve::Sprite* s, const std::string& file);

// ---- opacity ------------------------------------------------------------------------------------
// Opacity + delta, clamped to lo..hi (a rub step up to a cap, a wipe down to a floor). Returns the
// new opacity.
int stepOpacity(ve::Node* n, int delta, int lo = 0, int hi = 255);
// A fade that finishes on its own near the end: the opacity moves by `step` (up when positive,
// down when negative), but once it has reached `snapFrom` (at or above it going up, at or below it
// going down) the step goes straight to `end` instead. A rub that fills up near full, a wipe that
// clears a faint smear.
struct OpacityStep {
    int step;
    int snapFrom;
    int end;
};
inline constexpr OpacityStep fadeIn(int step, int fullFrom) { return {step, fullFrom, 255}; }
inline constexpr OpacityStep fadeOut(int step, int goneAtOrBelow) { return {-step, goneAtOrBelow, 0}; }
// Applies one step of the rule; returns the new opacity. A layer that follows another gives that
// one as `judgedBy`: whether it snaps is decided by the other's opacity.
int stepOpacity(ve::Node* n, const OpacityStep& rule, const ve::Node* judgedBy = nullptr);

// ---- paging -------------------------------------------------------------------------------------
// page += delta. If that leaves lo..hi, the page is set to the bound it crossed and the turn is
// refused (false): the caller then does nothing else.
bool turnPage(int& page, int delta, int lo, int hi);
// The press pulse of a paging button: scale to peak x base in `half` s, then back to base.
void pulse(ve::Node* n, float base, float peak = 1.5f, float half = 0.1f);
// A move by `by` in `seconds`, from wherever the node is now; a move still running is not stopped,
// so a press during a move computes its target from the momentary position.
void slideBy(ve::Node* n, ve::Vec2 by, float seconds = 1.0f);

// How a scene's paging buttons answer a press. The scenes differ in when the button pulses and
// when a press is logged, and each keeps its own way: the rule is the scene's data.
enum class When { Always, OnTurn, Never };
struct PageRule {
    int lo, hi;                   // the pages that can be reached
    When pulse = When::OnTurn;    // Always: even a press at the last page pulses
    const char* log = nullptr;    // a line with the page asked for (%d), or none
    When logged = When::Never;    // Always: before the bound is checked
};
// One press: turns `page` by `step` within the rule's bounds; when it turned, every node of
// `moved` slides by `byPerStep` x step from where it is now. Returns whether the page turned.
bool pressPage(int& page, int step, const PageRule& rule, ve::Node* button, float buttonScale,
               std::initializer_list<ve::Node*> moved, ve::Vec2 byPerStep);
bool pressPage(int& page, int step, const PageRule& rule, ve::Node* button, float buttonScale,
               std::span<ve::Node* const> moved, ve::Vec2 byPerStep);

// A lone button: an image item at the centre of its own menu, the menu at a design point, added
// to the layer with z. The paging arrows are such buttons.
void addButton(GameLayer& layer, ve::ImageItem*& item, ve::Menu*& menu, const char* picture, ve::Vec2 spot, int z,
               ve::ImageItem::Callback action);

// ---- drag tools ---------------------------------------------------------------------------------
// One tool of a scene's dispatch order and what it does in each touch phase (null: nothing). A
// tool takes the phase while its flag is set (non-zero while the tool is in hand or selected);
// a scene that keeps the tool in hand as one code in one field gives each tool its `code`, and
// the tool takes the phase while the field holds exactly that code. A tool without a flag takes
// a touch that is on its sprite (a shelf button, a tool lying on the shelf). The table's order
// is the scene's fixed priority order: the first tool that takes the phase has it, the rest do
// not see it.
template <class T, class Flag = int>
struct DragTool {
    const char* name;
    Flag T::*active;
    void (T::*began)(ve::Vec2) = nullptr;
    void (T::*moved)(ve::Vec2) = nullptr;
    void (T::*ended)(ve::Vec2) = nullptr;
    Slot<T> touched = nullptr;  // with no flag: the sprite a touch must be on
    Flag code{};                // when set: the value of the flag that means this tool
};

template <class T, class Flag>
bool takesPhase(T& layer, const DragTool<T, Flag>& tool, ve::Vec2 p) {
    if (!tool.active) return tool.touched && hit(tool.touched(layer), p);
    const Flag now = layer.*tool.active;
    return tool.code != Flag{} ? now == tool.code : bool(now);
}

// Runs the phase on the first tool that takes it; returns that tool (null when none does).
template <class T, class Flag>
const DragTool<T, Flag>* dispatchTools(T& layer, std::span<const DragTool<T, Flag>> tools, ve::TouchPhase phase,
                                       ve::Vec2 p) {
    for (const auto& tool : tools) {
        if (!takesPhase(layer, tool, p)) continue;
        void (T::*fn)(ve::Vec2) = phase == ve::TouchPhase::Began   ? tool.began
                                  : phase == ve::TouchPhase::Moved ? tool.moved
                                                                   : tool.ended;
        if (fn) (layer.*fn)(p);
        return &tool;
    }
    return nullptr;
}
template <class T, class Flag, size_t N>
const DragTool<T, Flag>* dispatchTools(T& layer, const DragTool<T, Flag> (&tools)[N], ve::TouchPhase phase,
                                       ve::Vec2 p) {
    return dispatchTools(layer, std::span<const DragTool<T, Flag>>(tools, N), phase, p);
}
// The end of a touch: a tool picked by a panel item during this very touch stays in hand (the
// picking tap); otherwise the first active tool's end runs. Says which of the three it was.
enum class TouchEnd { PickingTap, Tool, NoTool };
template <class T, class Flag, size_t N>
TouchEnd endTools(T& layer, const DragTool<T, Flag> (&tools)[N], ve::Vec2 p, PickingTap& picking) {
    if (picking.consume()) return TouchEnd::PickingTap;
    return dispatchTools(layer, tools, ve::TouchPhase::Ended, p) ? TouchEnd::Tool : TouchEnd::NoTool;
}

// A tool held in hand: its sprite follows the finger, and so does its hit dot (the point that does
// the work, where that is not the sprite itself) at a fixed offset from the finger. Put back, the
// sprite waits at its home, hidden or in sight, and its shelf button shows again.
enum class AtHome { Hidden, Shown };
struct HeldTool {
    ve::Sprite* sprite = nullptr;
    ve::Node* button = nullptr;   // may be null (tools whose panel item the scene looks after)
    ve::Node* dot = nullptr;      // may be null
    ve::Vec2 dotOffset{};         // from the finger, window units
    AtHome atHome = AtHome::Hidden;
    // Takes the tool: the sprite shows at `at`, the button hides.
    void take(ve::Vec2 at) const;
    // The sprite at `at`, the dot at `at` + dotOffset.
    void follow(ve::Vec2 at) const;
    // Puts it back: the sprite waits at `home` (hidden unless atHome says Shown), the button shows
    // again. The dot stays where it was.
    void putBack(ve::Vec2 home) const;
};

// A held tool as a row of a scene's tool table: the slots of its sprite and its hit dot (null:
// none), the dot's offset from the finger and the sprite's home, both in design units, and
// whether the sprite hides at home. `in` gives the tool in the layer's window, with the button
// the scene shows and hides for it.
template <class T>
struct HeldToolRow {
    Slot<T> sprite;
    Slot<T> dot = nullptr;
    ve::Vec2 dotOffset{};
    ve::Vec2 home{};
    AtHome atHome = AtHome::Hidden;
    HeldTool in(T& layer, ve::Node* button = nullptr) const {
        return {sprite(layer), button, dot ? dot(layer) : nullptr, layer.at(dotOffset.x, dotOffset.y), atHome};
    }
    ve::Vec2 homeIn(const T& layer) const { return layer.at(home.x, home.y); }
};

// The panel of items a held tool is picked from. While the tool is in hand no item takes a tap and
// the tool's own item hides; once it is back every item and the panel take taps again and its own
// item shows.
struct ToolShelf {
    ve::Menu* panel = nullptr;
    std::span<ve::ImageItem* const> items;  // null entries are skipped
    void lock(ve::Node* own) const;
    void unlock(ve::Node* own) const;
    void setItemsEnabled(bool enabled) const;
    // A move with `tool` in hand (its button is its item here): the shelf locked, the tool at `at`.
    void hold(const HeldTool& tool, ve::Vec2 at) const;
    // The end of it: the shelf unlocked, the tool put back at `home`.
    void putBack(const HeldTool& tool, ve::Vec2 home) const;
};

// One step of `rule` for every sprite of `sprites` that `tool` overlaps (a brush raising foam, a
// towel wiping drops); the others keep their opacity.
void stepOverlapped(std::span<ve::Sprite* const> sprites, const ve::Node* tool, const OpacityStep& rule);

// ---- the look ----------------------------------------------------------------------------------
// The look globals (lips_id, blush_id, ...) outlive the scenes; a scene that shows the look walks
// one table of rows, a row per global, instead of writing the same shows and tints per global.
//
// The ids a row answers to: lo..hi, without 0 where `butZero` (0 is "none chosen").
struct Ids {
    int lo = INT_MIN, hi = INT_MAX;
    bool butZero = false;
    constexpr bool has(int id) const { return id >= lo && id <= hi && !(butZero && id == 0); }
};
inline constexpr Ids kAnyButZero{INT_MIN, INT_MAX, true};
inline constexpr Ids kNoIds{1, 0};
inline constexpr Ids idsFrom(int lo) { return {lo}; }
inline constexpr Ids ids(int lo, int hi) { return {lo, hi}; }

// One look global and what it does to the scene's sprites. While the id is one of `active`, the
// `shows` sprites show, the `hides` sprites hide and `swapped` takes `picture` (or the picture
// `numberedPicture` numbered by the id). For an id of `tinted`, the `tints` sprites take palette
// entry id - shift (an id the palette has no entry for leaves their colour as it is), or
// `oddColour` for the id `oddId`; `derived` then takes what `derive` makes of that colour (a
// second layer in a shade of the first). Sprites a scene did not build (null) are skipped.
template <class T>
struct LookRow {
    const int* id;
    Ids active = kNoIds;
    std::span<const Slot<T>> shows = {};
    std::span<const Slot<T>> hides = {};
    Slot<T> swapped = nullptr;
    const char* picture = nullptr;
    const char* numberedPicture = nullptr;
    Ids tinted = kNoIds;
    std::span<const Slot<T>> tints = {};
    const Palette* palette = nullptr;
    int shift = 0;
    int oddId = 0;
    const ve::Rgb* oddColour = nullptr;  // null: no id is odd
    Slot<T> derived = nullptr;
    ve::Rgb (*derive)(ve::Rgb colour, int id) = nullptr;
};

// Applies the rows in order, each with the current value of its global.
template <class T>
void applyLook(T& layer, std::span<const LookRow<T>> rows) {
    for (const LookRow<T>& r : rows) {
        const int id = *r.id;
        if (r.active.has(id)) {
            for (Slot<T> s : r.shows)
                if (ve::Sprite* sprite = s(layer)) sprite->setVisible(true);
            for (Slot<T> s : r.hides)
                if (ve::Sprite* sprite = s(layer)) sprite->setVisible(false);
            if (ve::Sprite* sprite = r.swapped ? r.swapped(layer) : nullptr) {
                if (r.picture) swapPicture(sprite, r.picture);
                else if (r.numberedPicture) swapPicture(sprite, numbered(r.numberedPicture, id));
            }
        }
        if (!r.tinted.has(id)) continue;
        const ve::Rgb* c = r.oddColour && id == r.oddId ? r.oddColour : r.palette ? r.palette->entry(id - r.shift)
                                                                                   : nullptr;
        if (!c) continue;
        for (Slot<T> s : r.tints)
            if (ve::Sprite* sprite = s(layer)) sprite->setColor(*c);
        if (ve::Sprite* sprite = r.derived && r.derive ? r.derived(layer) : nullptr) sprite->setColor(r.derive(*c, id));
    }
}
template <class T, size_t N>
void applyLook(T& layer, const LookRow<T> (&rows)[N]) {
    applyLook(layer, std::span<const LookRow<T>>(rows, N));
}

// ---- shower spray ------------------------------------------------------------------------------
// The galaxy particle system a shower sprays: `count` particles of `picture`, scaled, at a design
// point (parked far outside the window until the shower runs), added with z.
ve::ParticleSystem* addSpray(GameLayer& layer, int count, const char* picture, float scale, ve::Vec2 spot, int z);

// ---- face snapshot ------------------------------------------------------------------------------
// A full-window render texture centred in the window at z (2 in the scenes that have one), its
// sprite blending source-alpha / one-minus-source-alpha; kept in `slot` and registered as the
// field `faceSnapshot`.
ve::RenderTexture* addFaceSnapshot(GameLayer& layer, ve::RenderTexture*& slot, int z = 2);
// Clears it to opaque black and draws the given nodes into it, in order, at their current state
// (null entries are skipped; hidden nodes draw nothing). Later changes to those nodes do not show
// in the snapshot until it is redrawn.
void redrawSnapshot(ve::RenderTexture* snapshot, std::initializer_list<ve::Node*> nodes);
void redrawSnapshot(ve::RenderTexture* snapshot, std::span<ve::Node* const> nodes);

}  // namespace kit
