/*
 * Keeps a flat list of observers and calls those matching a posted name synchronously, in
 * subscription order.
 */
#include "engine/notification.h"

#include <algorithm>

namespace ve {

NoticeBoard& NoticeBoard::instance() {
    // Never deleted, so static destructors can still use it.
    static NoticeBoard* c = new NoticeBoard();
    return *c;
}

void NoticeBoard::subscribe(const void* who, const std::string& name, std::function<void(Ref*)> fn) {
    // A repeated pair keeps its first callback; the new fn is dropped.
    for (auto& o : observers_)
        if (o.who == who && o.name == name) return;
    observers_.push_back({who, name, std::move(fn)});
}

void NoticeBoard::unsubscribe(const void* who, const std::string& name) {
    std::erase_if(observers_, [&](auto& o) { return o.who == who && o.name == name; });
}

void NoticeBoard::unsubscribeAll(const void* who) {
    std::erase_if(observers_, [&](auto& o) { return o.who == who; });
}

void NoticeBoard::post(const std::string& name, Ref* object) {
    posted_.push_back(name);
    // Subscriptions made by a callback first hear a later post.
    auto copy = observers_;  // observers may remove themselves
    for (auto& o : copy)
        if (o.name == name) o.fn(object);
}

}  // namespace ve
