#include "engine/notification.h"

#include <algorithm>

namespace ve {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter* c = new NotificationCenter();
    return *c;
}

void NotificationCenter::addObserver(const void* who, const std::string& name, std::function<void(Ref*)> fn) {
    for (auto& o : observers_)
        if (o.who == who && o.name == name) return;
    observers_.push_back({who, name, std::move(fn)});
}

void NotificationCenter::removeObserver(const void* who, const std::string& name) {
    std::erase_if(observers_, [&](auto& o) { return o.who == who && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* who) {
    std::erase_if(observers_, [&](auto& o) { return o.who == who; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    posted_.push_back(name);
    auto copy = observers_;  // observers may remove themselves
    for (auto& o : copy)
        if (o.name == name) o.fn(object);
}

}  // namespace ve
