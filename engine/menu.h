// Menus and menu items. A Menu is a layer holding items; it registers as a targeted handler at
// priority -128 and swallows. It claims a touch that begins on a visible, enabled item of a
// visible, enabled menu whose ancestors are all visible (items are hit-tested in their own space).
// While tracking, the item under the finger is the selected one; on end the item still under the
// finger is activated. Disabled and hidden items are never hit.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/layer.h"
#include "engine/sprite.h"

namespace ve {

class MenuItem : public Node {
public:
    VE_CREATABLE
    using Callback = std::function<void(Ref* sender)>;
    static MenuItem* create(Callback cb);
    const char* typeName() const override { return "MenuItem"; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const;  // bounding box in the parent's space
    // Picture shown in the dump ("" for plain items).
    virtual std::string pictureName() const { return ""; }

protected:
    explicit MenuItem(Callback cb);
    Callback callback_;
    bool selected_ = false, enabled_ = true;
};

// An item drawn by a normal, a selected and an optional disabled image (each a node, usually a
// Sprite). Its content size is the normal image's size.
class ImageItem : public MenuItem {
public:
    VE_CREATABLE
    static ImageItem* create(const std::string& normal, const std::string& selected, Callback cb = nullptr);
    static ImageItem* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback cb);
    static ImageItem* createFromNodes(Node* normal, Node* selected, Node* disabled, Callback cb);
    const char* typeName() const override { return "MenuItem"; }

    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_img_; }
    Node* getDisabledImage() const { return disabled_; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    std::string pictureName() const override;

private:
    explicit ImageItem(Callback cb) : MenuItem(std::move(cb)) {}
    void showImagesForState();
    Node *normal_ = nullptr, *selected_img_ = nullptr, *disabled_ = nullptr;
};

class Menu : public Layer {
public:
    VE_CREATABLE
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    const char* typeName() const override { return "Menu"; }
    bool initItems(const std::vector<MenuItem*>& items);

    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    void arrangeInColumn() { arrangeInColumn(5); }
    void arrangeInColumn(float padding);
    void arrangeInRow() { arrangeInRow(5); }
    void arrangeInRow(float padding);

    void registerForTouches() override;
    void unregisterForTouches() override;
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;
    void onExit() override;

    void touchAreas(std::vector<TouchArea>& out) const override;
    MenuItem* itemForTouch(Touch* t) const;
    MenuItem* selectedItem() const { return selectedItem_; }
    std::vector<MenuItem*> items() const;

protected:
    Menu() = default;

    MenuItem* itemAt(Vec2 world) const;
    // A touch beginning now can be claimed: not tracking one, the menu and its ancestors shown.
    bool takesNewTouches() const;
    // Every visible, enabled item as the area of its content rectangle, in hit-test order.
    void itemAreas(std::vector<TouchArea>& out) const;
    bool enabled_ = true, tracking_ = false;
    MenuItem* selectedItem_ = nullptr;
};

}  // namespace ve
