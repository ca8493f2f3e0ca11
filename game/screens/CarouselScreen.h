// The frame the girl selection and the activity chooser share: background, decoration, the
// carousel picture, next and previous arrows and a back button, all plain sprites at z 1 that
// are hit-tested by their bounding boxes (visible or not), and the one-step moves of the
// carousel index with its clamping at both ends.
#pragma once
#include "game/shell/GameLayer.h"

class CarouselScreen : public GameLayer {
public:
    ve::Sprite *background = nullptr, *carSprite = nullptr, *nextArrow = nullptr, *prevArrow = nullptr,
               *backButton = nullptr;
    int carouselIndex = 0;

    // The start both screens share: the host told (greetHost), the back key on, the look cleared,
    // the carousel at index 1, touches on, the frame built and the screen view reported.
    bool init() override;


protected:
    // lastIndex: the highest carousel index (the lowest is always 1); screenName: the name the
    // screen view is reported under.
    CarouselScreen(const char* className, int lastIndex, const char* screenName);

    // What the screen tells the host first when it starts.
    virtual void greetHost() = 0;

    // The carousel picture's field of the concrete screen (girlPicture, activityPicture).
    virtual ve::Sprite*& carouselPicture() = 0;
    // The picture file the carousel shows at `index` (1..lastIndex).
    virtual const char* pictureFor(int index) const = 0;

    // Adds the six sprites (z 1, in layout order, scaled), the carousel picture showing
    // pictureFor(carouselIndex), and hides the previous arrow.
    void buildFrame();
    // The 0.1 s + 0.1 s press pulse of an arrow: to 1.5 and back to 1.0 at the design size.
    void pulse(ve::Node* arrow);
    // One step forward / back, clamped at the ends (the arrow at an end is hidden), then the
    // carousel picture's texture is swapped (its size stays).
    void stepNext();
    void stepPrev();
    // A touch on an arrow steps the carousel that way; false when the touch is on neither.
    bool stepByArrows();
    bool hit(ve::Node* n) const { return n && n->boundingBox().containsPoint(touchPoint); }

private:
    void showIndexPicture();
    int lastIndex_;
    const char* screenName_;
};
