// Named fields of a scene layer, for the state dump, the `@NAME` points of scripts and tests.
// A layer registers each field once with one line (`field("carouselIndex", carouselIndex)`);
// the table keeps the address of the member, so it always reads the current value.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/base.h"

namespace ve {

class Node;

class FieldTable {
public:
    struct Entry {
        std::string name;
        std::variant<int*, float*, bool*, Vec2*, Size*, Node**, const char**, Rect*> ptr;
    };
    void add(std::string name, int& v) { entries_.push_back({std::move(name), &v}); }
    void add(std::string name, float& v) { entries_.push_back({std::move(name), &v}); }
    void add(std::string name, bool& v) { entries_.push_back({std::move(name), &v}); }
    void add(std::string name, Vec2& v) { entries_.push_back({std::move(name), &v}); }
    void add(std::string name, Size& v) { entries_.push_back({std::move(name), &v}); }
    void add(std::string name, Rect& v) { entries_.push_back({std::move(name), &v}); }
    template <class T>
    void add(std::string name, T*& node) {
        entries_.push_back({std::move(name), reinterpret_cast<Node**>(&node)});
    }
    // Arrays are listed as name[0], name[1], ...
    template <class T, size_t N>
    void add(const std::string& name, T (&arr)[N]) {
        for (size_t i = 0; i < N; ++i) add(name + "[" + std::to_string(i) + "]", arr[i]);
    }
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(const std::string& name) const {
        for (auto& e : entries_) if (e.name == name) return &e;
        return nullptr;
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace ve
