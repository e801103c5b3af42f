#pragma once

#include <utility>

namespace orvane::gtk {

// One reference to a reference-counted boxed value (WebKitScriptDialog, WebKitScriptMessageReply),
// taken with Ref and dropped with Unref. Copies add a reference, moves hand it over.
template <class T, T* (*Ref)(T*), void (*Unref)(T*)>
class BoxedRef {
public:
    BoxedRef() = default;
    explicit BoxedRef(T* value) : value_(value ? Ref(value) : nullptr) {}
    BoxedRef(const BoxedRef& other) : BoxedRef(other.value_) {}
    BoxedRef(BoxedRef&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    BoxedRef& operator=(BoxedRef other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    ~BoxedRef() {
        if (value_) Unref(value_);
    }

    T* get() const { return value_; }

private:
    T* value_ = nullptr;
};

}  // namespace orvane::gtk
