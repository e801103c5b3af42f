#pragma once

#include <cstddef>
#include <utility>

#include <glib-object.h>

namespace orvane::gtk {

// Holds one reference to a GObject and drops it on destruction.
//   GObjectPtr<T>::adopt(p)   takes over a reference the caller owns (transfer full);
//   GObjectPtr<T>::ref(p)     adds a reference of its own (transfer none);
//   GObjectPtr<T>::refSink(p) sinks a floating reference or adds one (widgets, initially unowned objects).
// Copies add a reference, moves hand it over.
template <class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    GObjectPtr(std::nullptr_t) {}

    static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
    static GObjectPtr ref(T* object) { return GObjectPtr(object ? static_cast<T*>(g_object_ref(object)) : nullptr); }
    static GObjectPtr refSink(T* object) {
        return GObjectPtr(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr);
    }

    GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
        if (object_) g_object_ref(object_);
    }
    GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GObjectPtr() { reset(); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Gives up the reference without dropping it; the caller owns it afterwards.
    [[nodiscard]] T* release() { return std::exchange(object_, nullptr); }
    void reset() {
        if (T* old = std::exchange(object_, nullptr)) g_object_unref(old);
    }

    friend bool operator==(const GObjectPtr& a, const GObjectPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const GObjectPtr& a, std::nullptr_t) { return a.object_ == nullptr; }

private:
    explicit GObjectPtr(T* object) : object_(object) {}
    T* object_ = nullptr;
};

}  // namespace orvane::gtk
