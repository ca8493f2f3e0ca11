/*
 * Destroys objects when their count reaches zero, with the pool deferring one release per add.
 */
#include "engine/ref.h"

namespace ve {

void Ref::release() {
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Swapping first keeps the loop's iterators valid when a destructor autoreleases.
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

}  // namespace ve
