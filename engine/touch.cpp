/*
 * Routes touches to registered handlers and converts touch positions from view to scene
 * coordinates. A dispatch offers each touch to the targeted handlers in list order, takes
 * swallowed touches out of a working set, then hands what remains to the all-touches handlers.
 * While it runs, locked_ makes registration calls queue in pending_, and removals also null the
 * handler pointer so the loops skip it. The queue is replayed through apply() once the loops
 * finish. handlers() and reachAt() answer from the same lists without delivering anything.
 */
#include "engine/touch.h"

#include <algorithm>

#include "engine/director.h"

namespace ve {

Vec2 Touch::getLocation() const { return Director::instance().viewToScene(view_); }
Vec2 Touch::getPreviousLocation() const { return Director::instance().viewToScene(prevView_); }
Vec2 Touch::getStartLocation() const { return Director::instance().viewToScene(startView_); }

void TouchRouter::addHandler(TouchHandler* d, int priority, bool swallows) {
    Pending p{Pending::AddT, d, nullptr, priority, swallows};
    // Inserting during a dispatch would shift the indexes it loops over and invalidate its
    // reference into targeted_, so the change waits in the queue.
    if (locked_) pending_.push_back(p); else apply(p);
}

void TouchRouter::addAllTouchesHandler(AllTouchesHandler* d, int priority) {
    Pending p{Pending::AddS, nullptr, d, priority, false};
    if (locked_) pending_.push_back(p); else apply(p);
}

void TouchRouter::removeHandler(TouchHandler* d) {
    Pending p{Pending::RemoveT, d, nullptr, 0, false};
    if (locked_) {
        pending_.push_back(p);
        // A handler that goes away mid-dispatch (its node was destroyed) must not be called again.
        for (auto& h : targeted_) if (h.d == d) h.d = nullptr;
    } else {
        apply(p);
    }
}

void TouchRouter::removeHandler(AllTouchesHandler* d) {
    Pending p{Pending::RemoveS, nullptr, d, 0, false};
    if (locked_) {
        pending_.push_back(p);
        for (auto& h : standard_) if (h.d == d) h.d = nullptr;
    } else {
        apply(p);
    }
}

void TouchRouter::removeAllHandlers() {
    if (locked_) {
        // The pointer is cleared after queueing, so the rest of the running dispatch skips this
        // entry while the vector keeps its size.
        for (auto& h : targeted_) pending_.push_back({Pending::RemoveT, h.d, nullptr, 0, false}), h.d = nullptr;
        for (auto& h : standard_) pending_.push_back({Pending::RemoveS, nullptr, h.d, 0, false}), h.d = nullptr;
        return;
    }
    targeted_.clear();
    standard_.clear();
}

void TouchRouter::apply(const Pending& p) {
    switch (p.kind) {
        case Pending::AddT: {
            // A handler already in the list keeps its first priority and swallow setting; to
            // change them, remove it and add it again.
            if (std::any_of(targeted_.begin(), targeted_.end(), [&](auto& h) { return h.d == p.t; })) return;
            // Insert before every handler of equal or higher priority number: among equal
            // priorities the later registration runs first.
            auto pos = std::find_if(targeted_.begin(), targeted_.end(), [&](auto& h) { return h.priority >= p.priority; });
            // With priorities -128, 0, 0 in the list, a new 0 goes in at index 1, ahead of both
            // zeros, and a new 5 goes at the end.
            targeted_.insert(pos, Targeted{p.t, p.priority, p.swallows, {}});
            break;
        }
        case Pending::AddS: {
            if (std::any_of(standard_.begin(), standard_.end(), [&](auto& h) { return h.d == p.s; })) return;
            auto pos = std::find_if(standard_.begin(), standard_.end(), [&](auto& h) { return h.priority >= p.priority; });
            standard_.insert(pos, Standard{p.s, p.priority});
            break;
        }
        case Pending::RemoveT:
            // Null entries go too: a removal queued during a dispatch has already cleared h.d, so
            // comparing with p.t alone would miss it.
            std::erase_if(targeted_, [&](auto& h) { return h.d == p.t || h.d == nullptr; });
            break;
        case Pending::RemoveS:
            std::erase_if(standard_, [&](auto& h) { return h.d == p.s || h.d == nullptr; });
            break;
    }
}

std::vector<TouchRouter::HandlerView> TouchRouter::handlers() const {
    std::vector<HandlerView> out;
    for (const auto& h : targeted_) {
        if (!h.d) continue;
        HandlerView v;
        v.targeted = true;
        v.priority = h.priority;
        v.swallows = h.swallows;
        h.d->touchAreas(v.areas);
        out.push_back(std::move(v));
    }
    for (const auto& h : standard_) {
        if (!h.d) continue;
        HandlerView v;
        v.priority = h.priority;
        v.node = h.d->touchNode();
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<TouchReach> TouchRouter::reachAt(Vec2 p) const {
    std::vector<TouchReach> out;
    for (const HandlerView& h : handlers()) {
        if (!h.targeted) {
            out.push_back({h.node, h.priority, false, false});
            continue;
        }
        for (const TouchArea& a : h.areas) {
            if (!a.rect.containsPoint(a.toArea.apply(p))) continue;
            out.push_back({a.node, h.priority, true, h.swallows});
            break;
        }
        // Targeted handlers come first in handlers(), so stopping here also leaves out the
        // all-touches ones.
        if (!out.empty() && out.back().swallows) break;
    }
    return out;
}

void TouchRouter::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (touches.empty()) return;
    locked_ = true;
    TouchSet remaining = touches;
    for (size_t i = 0; i < targeted_.size(); ++i) {
        // Loops over a copy because swallowing erases from remaining inside the loop.
        for (Touch* t : TouchSet(remaining)) {
            Targeted& h = targeted_[i];
            if (!h.d) break;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                claimed = h.d->onTouchBegan(t);
                // The callback may have removed its own handler, so the pointer is checked again
                // before the claim is stored.
                if (claimed && targeted_[i].d) targeted_[i].claimed.insert(t);
            } else if (h.claimed.count(t)) {
                claimed = true;
                if (phase == TouchPhase::Moved) {
                    h.d->onTouchMoved(t);
                } else {
                    h.claimed.erase(t);
                    if (phase == TouchPhase::Ended) h.d->onTouchEnded(t); else h.d->onTouchCancelled(t);
                }
            }
            // Runs in every phase: if a swallowing handler claimed touch 1 of touches 1 and 2,
            // later handlers get only touch 2, for its moves and end as well.
            if (claimed && targeted_[i].swallows) std::erase(remaining, t);
        }
    }
    if (!remaining.empty()) {
        for (size_t i = 0; i < standard_.size(); ++i) {
            AllTouchesHandler* d = standard_[i].d;
            if (!d) continue;
            switch (phase) {
                case TouchPhase::Began: d->onTouchesBegan(remaining); break;
                case TouchPhase::Moved: d->onTouchesMoved(remaining); break;
                case TouchPhase::Ended: d->onTouchesEnded(remaining); break;
                case TouchPhase::Cancelled: d->onTouchesCancelled(remaining); break;
            }
        }
    }
    locked_ = false;
    std::vector<Pending> p;
    p.swap(pending_);
    // Replayed in the order requested, so a handler removed and then added again during the
    // dispatch ends up registered.
    for (auto& x : p) apply(x);
    std::erase_if(targeted_, [](auto& h) { return h.d == nullptr; });
    std::erase_if(standard_, [](auto& h) { return h.d == nullptr; });
}

}  // namespace ve
