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
template <class T, class Init>
T* makeInitialized(Init&& init);

// Lets the two create() bodies below reach a class's non-public constructors, so that only
// create() is public: every object starts in the autorelease pool or does not exist at all.
#define VE_CREATABLE                                      \
    template <class VeT, class... VeArgs>                 \
    friend VeT* ::ve::makeAutoreleased(VeArgs&&...);      \
    template <class VeT, class VeInit>                    \
    friend VeT* ::ve::makeInitialized(VeInit&&);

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
    // Takes over the reference a fresh `new` holds, instead of adding one.
    static RefPtr adopt(T* fresh) {
        RefPtr r;
        r.p_ = fresh;
        return r;
    }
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

// The common `create()` body of a class whose constructor does all the work: construct and hand
// the creator's reference to the pool.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* t = new T(std::forward<Args>(args)...);
    t->autorelease();
    return t;
}

// The common `create()` body of a class with an init step: construct, run `init(object)`, and
// either hand the object to the pool or destroy it and return null when init fails.
template <class T, class Init>
T* makeInitialized(Init&& init) {
    T* t = new T();
    if (!std::forward<Init>(init)(*t)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

}  // namespace ve
