/*
 * Runs a one-picture carousel whose concrete screen supplies the picture field, the picture file
 * for an index and the host greeting. init sets the index to 1 and places the sprites from a
 * table; after that stepByArrows, called for a touch, moves carouselIndex and swaps the texture of
 * the same sprite. carouselIndex is the shared state: stepNext and stepPrev keep it within 1 to
 * lastIndex_ and set the arrows' visibility to match.
 */
#include "game/screens/CarouselScreen.h"

#include "engine/action.h"
#include "engine/texture.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"

namespace {
struct FrameRow {
    ve::Sprite* CarouselScreen::*member;  // null: the screen's carousel picture
    const char* picture;                  // null: the picture of the current index
    float x, y;
};
// Added in this order, all at z 1, so the picture and the arrows draw over the decoration.
const FrameRow kFrame[] = {
    {&CarouselScreen::background, "level_bg.png", 384, 512},
    {&CarouselScreen::carSprite, "level_car.png", 540, 340},
    {nullptr, nullptr, 240, 362},
    {&CarouselScreen::nextArrow, "level_next.png", 431, 373},
    {&CarouselScreen::prevArrow, "level_pre.png", 66, 373},
    {&CarouselScreen::backButton, "btn_back.png", 37, 525},
};
constexpr float kPulseSeconds = 0.1f;
}  // namespace

CarouselScreen::CarouselScreen(const char* className, int lastIndex, const char* screenName)
    : GameLayer(className), lastIndex_(lastIndex), screenName_(screenName) {
    field("background", background);
    field("carSprite", carSprite);
    field("nextArrow", nextArrow);
    field("prevArrow", prevArrow);
    field("backButton", backButton);
    field("carouselIndex", carouselIndex);
}

bool CarouselScreen::init() {
    if (!GameLayer::init()) return false;
    greetHost();
    setBackKeyInput(true);
    resetLook();
    // Set before buildFrame, which asks pictureFor for the picture of this index.
    carouselIndex = 1;
    setTouchInput(true);
    readWinSize();
    buildFrame();
    reportScreenView(this, screenName_);
    return true;
}

void CarouselScreen::buildFrame() {
    for (const FrameRow& row : kFrame) {
        ve::Sprite* s = scaled(addSprite(row.picture ? row.picture : pictureFor(carouselIndex), row.x, row.y, 1));
        (row.member ? this->*row.member : carouselPicture()) = s;
    }
    prevArrow->setVisible(false);
}

// Uses the mean of the two scales, so scaleX 1.0 and scaleY 0.8 swell the arrow to 1.35 and settle
// it at 0.9.
void CarouselScreen::pulse(ve::Node* arrow) {
    float normal = (scaleX + scaleY) * 0.5f;
    arrow->runAction(ve::Sequence::create({ve::ScaleTo::create(kPulseSeconds, normal * 1.5f),
                                           ve::ScaleTo::create(kPulseSeconds, normal)}));
}

void CarouselScreen::stepNext() {
    pulse(nextArrow);
    carouselIndex += 1;
    nextArrow->setVisible(true);
    prevArrow->setVisible(true);
    // With lastIndex_ 5, a step from 4 gives 5 and hides the arrow. hit ignores visibility, so a
    // touch on the hidden arrow gives 6 and is pulled back to 5.
    if (carouselIndex > lastIndex_ - 1) {
        carouselIndex = lastIndex_;
        nextArrow->setVisible(false);
    }
    showIndexPicture();
}

void CarouselScreen::stepPrev() {
    pulse(prevArrow);
    nextArrow->setVisible(true);
    prevArrow->setVisible(true);
    carouselIndex -= 1;
    if (carouselIndex <= 1) {
        carouselIndex = 1;
        prevArrow->setVisible(false);
    }
    showIndexPicture();
}

void CarouselScreen::showIndexPicture() {
    carouselPicture()->setTexture(ve::TextureCache::instance().load(pictureFor(carouselIndex)));
}

// An arrow hidden at its end still returns true here, so the caller treats the touch as used.
bool CarouselScreen::stepByArrows() {
    if (hit(nextArrow)) {
        stepNext();
        return true;
    }
    if (hit(prevArrow)) {
        stepPrev();
        return true;
    }
    return false;
}
