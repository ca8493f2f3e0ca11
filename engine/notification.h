// Named notifications with observers (the GL reload path posts "event_come_to_foreground").
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ve {

class Ref;

class NoticeBoard {
public:
    static NoticeBoard& instance();
    void subscribe(const void* observer, const std::string& name, std::function<void(Ref*)> fn);
    void unsubscribe(const void* observer, const std::string& name);
    void unsubscribeAll(const void* observer);
    void post(const std::string& name, Ref* object = nullptr);
    // Every name posted since the last clear, in order (tests and the dump read it).
    const std::vector<std::string>& posted() const { return posted_; }
    void clear() { observers_.clear(); posted_.clear(); }

private:
    struct Obs { const void* who; std::string name; std::function<void(Ref*)> fn; };
    std::vector<Obs> observers_;
    std::vector<std::string> posted_;
};

}  // namespace ve
