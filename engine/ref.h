// Intrusive reference counting. A new object starts with one reference held by its creator;
// `autorelease()` hands that reference to the pool, which the director drains at the end of
// every frame. Parents retain their children. `RefPtr` is the owning handle for references
// held outside the node tree (a pending HTTP request holding its reporter, a test fixture).
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace ve {

template <class T, class... Args>
T* makeAutoreleased(Args&&... args);

// Lets `makeAutoreleased` reach a class's non-public constructors, so that only create() is public.
#define VE_CREATABLE                                \
    template <class VeT, class... VeArgs>           \
    friend VeT* ::ve::makeAutoreleased(VeArgs&&...);

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    unsigned refCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* r) { objects_.push_back(r); }
    // Releases every object handed over so far; objects autoreleased while draining wait
    // for the next drain.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    void reset() { if (p_) std::exchange(p_, nullptr)->release(); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The common `create()` body: construct, run the init function, autorelease or destroy.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* t = new T(std::forward<Args>(args)...);
    t->autorelease();
    return t;
}

}  // namespace ve
