/*
 * Builds the sprites, buttons, sprays and face snapshots of the scenes and makes the small changes
 * that follow: opacity steps, page turns, picture swaps and tools carried by the finger. No
 * function keeps state between calls; pages, slots and opacities stay with the scene or its nodes
 * and are read afresh. A page press runs through pressPage, which lets turnPage decide before
 * anything slides. A tool in hand runs through ToolShelf, which locks or frees the items and
 * leaves the moving to HeldTool.
 */
#include "game/kit/kit.h"

#include <algorithm>
#include <cstdio>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace kit {

// Full opacity and a white tint are skipped, not written, so calling this on a sprite that is
// already faded or tinted does not restore it.
void setLook(ve::Sprite* s, const Look& look) {
    s->setVisible(look.visible);
    if (look.opacity != 255) s->setOpacity(look.opacity);
    if (!(look.tint == ve::Rgb{255, 255, 255})) s->setColor(look.tint);
}

namespace {
float measure(const GameLayer& layer, Measure m) {
    return m == Measure::X ? layer.scaleX : m == Measure::Y ? layer.scaleY : (layer.scaleX + layer.scaleY) / 2;
}
}  // namespace

// With scaleX 1.5 and scaleY 1.0, itemScale(2) gives 2 x 1.25 = 2.5 across and 2 x 1.5 = 3.0 up.
ve::Vec2 scaleFor(const GameLayer& layer, const Scale& scale) {
    return {scale.acrossTimes * measure(layer, scale.across) + scale.acrossPlus,
            scale.upTimes * measure(layer, scale.up) + scale.upPlus};
}

void applyScale(const GameLayer& layer, ve::Node* n, const Scale& scale) {
    const ve::Vec2 s = scaleFor(layer, scale);
    n->setScaleX(s.x);
    n->setScaleY(s.y);
}

ve::Sprite* addSprite(GameLayer& layer, const char* picture, ve::Vec2 at, int z, const Look& look, const Scale& scale) {
    ve::Sprite* s = layer.addSprite(picture, at.x, at.y, z);
    applyScale(layer, s, scale);
    setLook(s, look);
    return s;
}

std::string indexed(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }

const char* girlPicture(const ByGirl& pictures, int girl, const char* otherwise) {
    if (isGirl(girl)) return pictures[size_t(girl - 1)];
    return otherwise ? otherwise : pictures[0];
}

// The result is cut at 127 characters, and the pattern must hold exactly one int conversion.
std::string numbered(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

ve::Animate* frames(std::initializer_list<const char*> files, float delay) {
    ve::Animation* a = ve::Animation::create(delay);
    for (const char* f : files) a->addFrameFile(f);
    return ve::Animate::create(a);
}

// Both ends are included: 1 to 3 adds three frames, and a first above last adds none.
ve::Animate* numberedFrames(const char* pattern, int first, int last, float delay) {
    ve::Animation* a = ve::Animation::create(delay);
    for (int i = first; i <= last; ++i) a->addFrameFile(numbered(pattern, i).c_str());
    return ve::Animate::create(a);
}

void swapPicture(ve::Sprite* s, const std::string& file) {
    if (!s) return;
    // When the load gives no texture, the sprite keeps the picture it has.
    if (ve::Texture* t = ve::TextureCache::instance().load(file)) s->setTexture(t);
}

int stepOpacity(ve::Node* n, int delta, int lo, int hi) {
    // The sum is made as an int, so 250 + 20 is clamped to 255 instead of wrapping round in eight
    // bits. The bounds must lie within 0..255, with lo not above hi.
    const int v = std::clamp(int(n->getOpacity()) + delta, lo, hi);
    n->setOpacity(uint8_t(v));
    return v;
}

int stepOpacity(ve::Node* n, const OpacityStep& rule, const ve::Node* judgedBy) {
    const int now = (judgedBy ? judgedBy : n)->getOpacity();
    // The test looks at the opacity before the step. With fadeOut(20, 30), 60 goes to 40, then to
    // 20, and only the next call snaps to 0. With judgedBy, the plain step still starts from the
    // node's own opacity.
    const bool snaps = rule.step > 0 ? now >= rule.snapFrom : now <= rule.snapFrom;
    if (snaps) {
        n->setOpacity(uint8_t(rule.end));
        return rule.end;
    }
    return stepOpacity(n, rule.step);
}

bool pressPage(int& page, int step, const PageRule& rule, ve::Node* button, float buttonScale,
               std::span<ve::Node* const> moved, ve::Vec2 byPerStep) {
    // Kept apart because turnPage clamps the page: a press for page 8 where 7 is the last logs 8
    // but leaves the page at 7.
    const int asked = page + step;
    if (rule.log && rule.logged == When::Always) ve::log(rule.log, asked);
    if (button && rule.pulse == When::Always) pulse(button, buttonScale);
    if (!turnPage(page, step, rule.lo, rule.hi)) return false;
    if (rule.log && rule.logged == When::OnTurn) ve::log(rule.log, asked);
    if (button && rule.pulse == When::OnTurn) pulse(button, buttonScale);
    for (ve::Node* n : moved)
        if (n) slideBy(n, byPerStep * float(step));
    return true;
}

bool pressPage(int& page, int step, const PageRule& rule, ve::Node* button, float buttonScale,
               std::initializer_list<ve::Node*> moved, ve::Vec2 byPerStep) {
    return pressPage(page, step, rule, button, buttonScale, std::span<ve::Node* const>(moved.begin(), moved.size()),
                     byPerStep);
}

void addButton(GameLayer& layer, ve::ImageItem*& item, ve::Menu*& menu, const char* picture, ve::Vec2 spot, int z,
               ve::ImageItem::Callback action) {
    item = layer.scaled(ve::ImageItem::create(picture, picture, std::move(action)));
    item->setPosition(0, 0);
    menu = ve::Menu::create({item});
    menu->setPosition(layer.at(spot.x, spot.y));
    layer.addChild(menu, z);
}

ve::ParticleSystem* addSpray(GameLayer& layer, int count, const char* picture, float scale, ve::Vec2 spot, int z) {
    ve::ParticleSystem* spray = ve::ParticleSystem::createGalaxy(count);
    spray->setTexture(ve::TextureCache::instance().load(picture));
    spray->setScale(scale);
    spray->setPosition(layer.at(spot.x, spot.y));
    layer.addChild(spray, z);
    return spray;
}

// With bounds 0..7, 7 + 1 is refused and stays 7. A larger step can be refused and still change
// the page: 6 + 2 ends at 7 and returns false.
bool turnPage(int& page, int delta, int lo, int hi) {
    page += delta;
    if (page > hi) {
        page = hi;
        return false;
    }
    if (page < lo) {
        page = lo;
        return false;
    }
    return true;
}

// The caller passes the resting scale because the node may be in the middle of an earlier pulse. A
// base of 0.8 with the default peak grows to 1.2 and returns to 0.8.
void pulse(ve::Node* n, float base, float peak, float half) {
    n->runAction(ve::Sequence::create({ve::ScaleTo::create(half, peak * base), ve::ScaleTo::create(half, base)}));
}

void slideBy(ve::Node* n, ve::Vec2 by, float seconds) {
    const ve::Vec2 p = n->getPosition();
    n->runAction(ve::MoveTo::create(seconds, {p.x + by.x, p.y + by.y}));
}

// The hit dot is not moved here; it keeps its last position until the first follow.
void HeldTool::take(ve::Vec2 at) const {
    if (sprite) {
        sprite->setPosition(at);
        sprite->setVisible(true);
    }
    if (button) button->setVisible(false);
}

// Visibility is left alone, so a tool that hides at home must be shown by take first.
void HeldTool::follow(ve::Vec2 at) const {
    if (sprite) sprite->setPosition(at);
    if (dot) dot->setPosition(at + dotOffset);
}

void HeldTool::putBack(ve::Vec2 home) const {
    if (sprite) {
        if (atHome == AtHome::Hidden) sprite->setVisible(false);
        sprite->setPosition(home);
    }
    if (button) button->setVisible(true);
}

void ToolShelf::setItemsEnabled(bool enabled) const {
    for (ve::ImageItem* item : items)
        if (item) item->setEnabled(enabled);
}

void ToolShelf::lock(ve::Node* own) const {
    setItemsEnabled(false);
    if (own) own->setVisible(false);
}

// Every item is enabled, even one the scene had disabled for its own reasons, so such an item must
// be disabled again afterwards.
void ToolShelf::unlock(ve::Node* own) const {
    setItemsEnabled(true);
    if (panel) panel->setEnabled(true);
    if (own) own->setVisible(true);
}

// Can run on each move, since locking a locked shelf changes nothing.
void ToolShelf::hold(const HeldTool& tool, ve::Vec2 at) const {
    lock(tool.button);
    tool.follow(at);
}

void ToolShelf::putBack(const HeldTool& tool, ve::Vec2 home) const {
    unlock(tool.button);
    tool.putBack(home);
}

// Hidden sprites are stepped too, because the overlap test ignores visibility.
void stepOverlapped(std::span<ve::Sprite* const> sprites, const ve::Node* tool, const OpacityStep& rule) {
    for (ve::Sprite* s : sprites)
        if (overlaps(tool, s)) stepOpacity(s, rule);
}

// Nothing is drawn into the texture here; the face appears in it only after redrawSnapshot.
ve::RenderTexture* addFaceSnapshot(GameLayer& layer, ve::RenderTexture*& slot, int z) {
    const ve::Size w = ve::Director::instance().windowSize();
    ve::RenderTexture* rt = ve::RenderTexture::create(int(w.width), int(w.height));
    rt->setPosition(w.width / 2, w.height / 2);
    rt->getSprite()->setBlendFunc({ve::BlendFactor::SrcAlpha, ve::BlendFactor::OneMinusSrcAlpha});
    layer.addChild(rt, z);
    slot = rt;
    layer.field("faceSnapshot", slot);
    return rt;
}

void redrawSnapshot(ve::RenderTexture* snapshot, std::span<ve::Node* const> nodes) {
    if (!snapshot) return;
    // Cleared first so that layers since moved, faded or hidden leave no trace of the previous
    // drawing.
    snapshot->clear(0, 0, 0, 1);
    snapshot->begin();
    for (ve::Node* n : nodes)
        if (n) snapshot->visitNode(n);
    snapshot->end();
}

void redrawSnapshot(ve::RenderTexture* snapshot, std::initializer_list<ve::Node*> nodes) {
    redrawSnapshot(snapshot, std::span<ve::Node* const>(nodes.begin(), nodes.size()));
}

}  // namespace kit
