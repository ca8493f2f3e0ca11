#include "engine/render_queue.h"

#include <algorithm>

namespace ve {

unsigned RenderQueue::drawCalls() const {
    unsigned calls = 0;
    for (size_t i = 0; i < quads_.size(); ++i) {
        if (i == 0 || quads_[i].texture != quads_[i - 1].texture || !(quads_[i].blend == quads_[i - 1].blend)) ++calls;
    }
    return calls;
}

double RenderQueue::coveredPixels(Size window) const {
    double total = 0;
    Rect win(0, 0, window.width, window.height);
    for (auto& q : quads_) {
        Rect r = q.world.applyRect(Rect(0, 0, q.w, q.h));
        float x0 = std::max(r.minX(), win.minX()), x1 = std::min(r.maxX(), win.maxX());
        float y0 = std::max(r.minY(), win.minY()), y1 = std::min(r.maxY(), win.maxY());
        if (x1 > x0 && y1 > y0) total += double(x1 - x0) * double(y1 - y0);
    }
    return total;
}

}  // namespace ve
