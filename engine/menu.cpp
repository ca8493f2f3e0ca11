/*
 * Turns touches into item selection and activation, and lays items out around the menu's origin. A
 * touch is claimed in onTouchBegan, which sets tracking_ and selectedItem_; moves shift the
 * selection, and the end or a cancel clears both. Hit tests and the areas reported to the router
 * come from the same list, built by itemAreas, so they agree on what can be touched. Image items
 * keep up to three child nodes and switch their visibility whenever their state or pictures
 * change.
 */
#include "engine/menu.h"

#include "engine/director.h"

namespace ve {

// --- MenuItem ------------------------------------------------------------------------------------

MenuItem::MenuItem(Callback cb) : callback_(std::move(cb)) { anchor_ = {0.5f, 0.5f}; }

MenuItem* MenuItem::create(Callback cb) { return makeAutoreleased<MenuItem>(std::move(cb)); }

// Does nothing when the item is disabled or has no callback.
void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<Node> keep(this);  // the callback may remove the item's menu
    // A copy is called because the callback may set a new one on this item, which would destroy
    // the function while it runs.
    Callback cb = callback_;
    cb(this);
}

Rect MenuItem::rect() const { return boundingBox(); }

// --- ImageItem -------------------------------------------------------------------------------

ImageItem* ImageItem::create(const std::string& normal, const std::string& selected, Callback cb) {
    return createFromNodes(Sprite::create(normal), selected.empty() ? nullptr : Sprite::create(selected), nullptr,
                             std::move(cb));
}

ImageItem* ImageItem::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    return createFromNodes(Sprite::create(normal), selected.empty() ? nullptr : Sprite::create(selected),
                             disabled.empty() ? nullptr : Sprite::create(disabled), std::move(cb));
}

ImageItem* ImageItem::createFromNodes(Node* normal, Node* selected, Node* disabled, Callback cb) {
    auto* item = makeAutoreleased<ImageItem>(std::move(cb));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

namespace {
// Swaps the child held in a slot; null just empties it. Setting the same node again returns early,
// so it is not removed and cleaned up. The image's corner sits on the item's origin, which lines
// the normal image up with the item's content rectangle.
void replaceImage(Node* self, Node*& slot, Node* img, int z) {
    if (img == slot) return;
    if (slot) self->removeChild(slot, true);
    slot = img;
    if (img) {
        img->setAnchorPoint({0, 0});
        img->setPosition(0, 0);
        self->addChild(img, z);
    }
}
}  // namespace

void ImageItem::setNormalImage(Node* n) {
    replaceImage(this, normal_, n, 0);
    // Without a normal image the item keeps its previous content size, and so its touch area.
    if (normal_) setContentSize(normal_->getContentSize());
    showImagesForState();
}
void ImageItem::setSelectedImage(Node* n) {
    replaceImage(this, selected_img_, n, 0);
    showImagesForState();
}
void ImageItem::setDisabledImage(Node* n) {
    replaceImage(this, disabled_, n, 0);
    showImagesForState();
}

void ImageItem::selected() {
    MenuItem::selected();
    showImagesForState();
}
void ImageItem::unselected() {
    MenuItem::unselected();
    showImagesForState();
}
void ImageItem::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    showImagesForState();
}

// Shows one image at a time. A disabled item without a disabled image falls back to the normal
// one, and the selected image appears only while the item is enabled.
void ImageItem::showImagesForState() {
    Node* show = normal_;
    if (!enabled_ && disabled_) show = disabled_;
    else if (enabled_ && selected_ && selected_img_) show = selected_img_;
    for (Node* n : {normal_, selected_img_, disabled_})
        if (n) n->setVisible(n == show);
}

std::string ImageItem::pictureName() const {
    if (auto* s = dynamic_cast<Sprite*>(normal_)) return s->pictureName();
    return {};
}

// --- Menu ------------------------------------------------------------------------------------------

Menu* Menu::create() { return createWithItems({}); }
Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithItems(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return makeInitialized<Menu>([&](Menu& m) { return m.initItems(items); });
}

bool Menu::initItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    touchInput_ = true;
    enabled_ = true;
    // The position is half the window size and marks the menu's corner, so an item at (0, 0)
    // appears at the window's centre. In a 960x640 window the menu sits at (480, 320).
    Size s = Director::instance().windowSize();
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = s;
    position_ = {s.width / 2, s.height / 2};
    // Null entries are skipped without using up a z value: {A, null, B} gives A z 0 and B z 1.
    int z = 0;
    for (MenuItem* it : items)
        if (it) addChild(it, z++);
    selectedItem_ = nullptr;
    tracking_ = false;
    return true;
}

// Anything else, null included, is dropped silently and stays without a parent.
void Menu::addChild(Node* child, int z, int tag) {
    // Only menu items belong in a menu.
    if (!dynamic_cast<MenuItem*>(child)) return;
    Layer::addChild(child, z, tag);
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> v;
    for (Node* c : getChildren())
        if (auto* i = dynamic_cast<MenuItem*>(c)) v.push_back(i);
    return v;
}

void Menu::registerForTouches() {
    Director::instance().touchRouter().addHandler(this, TouchRouter::kMenuPriority, true);
    registered_ = true;
}

void Menu::unregisterForTouches() { Layer::unregisterForTouches(); }

// Checks just the item's own visibility; that of the menu and its ancestors is left to
// takesNewTouches.
void Menu::itemAreas(std::vector<TouchArea>& out) const {
    for (Node* c : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(c);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Size sz = item->getContentSize();
        out.push_back({item, item->fromWorldTransform(), Rect(0, 0, sz.width, sz.height)});
    }
}

MenuItem* Menu::itemAt(Vec2 world) const {
    std::vector<TouchArea> areas;
    itemAreas(areas);
    // The point is taken into each item's own space, so scaled or rotated items are tested against
    // their plain content rectangle. Where items overlap, the first in (z, arrival) order wins.
    // The casts hold because itemAreas lists nothing but menu items.
    for (const TouchArea& a : areas)
        if (a.rect.containsPoint(a.toArea.apply(world))) return const_cast<MenuItem*>(static_cast<const MenuItem*>(a.node));
    return nullptr;
}

MenuItem* Menu::itemForTouch(Touch* t) const { return itemAt(t->getLocation()); }

// One touch is tracked at a time, so a second finger is refused until the first ends or is
// cancelled. Moves and ends look at tracking_ alone.
bool Menu::takesNewTouches() const {
    if (tracking_ || !visible_ || !enabled_) return false;
    for (Node* p = parent_; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void Menu::touchAreas(std::vector<TouchArea>& out) const {
    if (takesNewTouches()) itemAreas(out);
}

bool Menu::onTouchBegan(Touch* t) {
    if (!takesNewTouches()) return false;
    selectedItem_ = itemForTouch(t);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

// Off all items, current is null and nothing is selected, but tracking goes on, so sliding back
// onto an item, even a different one, selects it.
void Menu::onTouchMoved(Touch* t) {
    if (!tracking_) return;
    MenuItem* current = itemForTouch(t);
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* t) {
    if (!tracking_) return;
    onTouchMoved(t);  // the item must still be under the finger where the touch ends
    // The touch state is cleared before the callback runs, so a callback that makes the menu exit
    // finds no touch left to cancel.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        // Holds the menu until activate returns, since the callback may remove it from the scene.
        RefPtr<Menu> keep(this);
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

// Leaving mid-touch would otherwise keep tracking_ set, and the menu would refuse new touches when
// it enters again. The null touch is fine because onTouchCancelled ignores its argument.
void Menu::onExit() {
    if (tracking_) onTouchCancelled(nullptr);
    Layer::onExit();
}

// Centres the row on x = 0 using scaled widths. Starting at -padding cancels the one gap too many.
// Widths 100 and 60 with padding 10 total 170, so x starts at -85 and the items land at -35 and
// 55. These are item centres, which relies on the (0.5, 0.5) anchor set in MenuItem's constructor.
void Menu::arrangeInRow(float padding) {
    auto list = items();
    float width = -padding;
    for (auto* i : list) width += i->getContentSize().width * i->getScaleX() + padding;
    float x = -width / 2.0f;
    for (auto* i : list) {
        float w = i->getContentSize().width * i->getScaleX();
        i->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

// Works downwards from the top, so the first item gets the highest y. Heights 40 and 20 with
// padding 5 total 65: y starts at 32.5 and the items land at 12.5 and -22.5.
void Menu::arrangeInColumn(float padding) {
    auto list = items();
    float height = -padding;
    for (auto* i : list) height += i->getContentSize().height * i->getScaleY() + padding;
    float y = height / 2.0f;
    for (auto* i : list) {
        float h = i->getContentSize().height * i->getScaleY();
        i->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

}  // namespace ve
