#pragma once
// A value of a user-interface component that the drawing depends on (a text, a colour, an
// anchor). Writing a different value tells the user interface that its draw list is out of date;
// writing the same value again costs a comparison and changes nothing. Reads are as the value.
// To change a part of it (one coordinate), read it, change the copy and write the copy back.
#include <concepts>
#include <ostream>
#include <utility>

namespace engine {

class Component;

// Tells the owner's user interface (or, for a component not yet live, the current one) that what
// it draws has changed.
void ui_look_changed(const Component& owner);

template <class T>
class UiField {
public:
    UiField(Component& owner, T value) : owner_(owner), value_(std::move(value)) {}
    UiField(const UiField&) = delete;

    UiField& operator=(const UiField& other) { return *this = other.value_; }
    UiField& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            ui_look_changed(owner_);
        }
        return *this;
    }
    UiField& operator=(T&& value) {
        if (!(value_ == value)) {
            value_ = std::move(value);
            ui_look_changed(owner_);
        }
        return *this;
    }
    template <class U>
    UiField& operator+=(const U& more) {
        T changed = value_;
        changed += more;
        return *this = std::move(changed);
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }
    template <class U>
        requires(!std::same_as<U, T>) && requires(const T& v) { static_cast<U>(v); }
    explicit operator U() const {
        return static_cast<U>(value_);
    }

    template <class U>
        requires(!std::same_as<U, UiField>) && requires(const T& a, const U& b) { a == b; }
    friend bool operator==(const UiField& a, const U& b) {
        return a.value_ == b;
    }
    friend bool operator==(const UiField& a, const UiField& b) { return a.value_ == b.value_; }

    // Arithmetic as on the value, so that placements read as formulas.
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator+(const UiField& a, const U& b) -> decltype(a.get() + b) {
        return a.value_ + b;
    }
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator+(const U& a, const UiField& b) -> decltype(a + b.get()) {
        return a + b.value_;
    }
    template <class V = T>
        requires requires(const V& x) { x + x; }
    friend auto operator+(const UiField& a, const UiField& b) {
        return a.value_ + b.value_;
    }
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator-(const UiField& a, const U& b) -> decltype(a.get() - b) {
        return a.value_ - b;
    }
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator-(const U& a, const UiField& b) -> decltype(a - b.get()) {
        return a - b.value_;
    }
    template <class V = T>
        requires requires(const V& x) { x - x; }
    friend auto operator-(const UiField& a, const UiField& b) {
        return a.value_ - b.value_;
    }
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator*(const UiField& a, const U& b) -> decltype(a.get() * b) {
        return a.value_ * b;
    }
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator*(const U& a, const UiField& b) -> decltype(a * b.get()) {
        return a * b.value_;
    }
    template <class V = T>
        requires requires(const V& x) { x * x; }
    friend auto operator*(const UiField& a, const UiField& b) {
        return a.value_ * b.value_;
    }
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator/(const UiField& a, const U& b) -> decltype(a.get() / b) {
        return a.value_ / b;
    }
    template <class U>
        requires(!std::same_as<U, UiField>)
    friend auto operator/(const U& a, const UiField& b) -> decltype(a / b.get()) {
        return a / b.value_;
    }
    template <class V = T>
        requires requires(const V& x) { x / x; }
    friend auto operator/(const UiField& a, const UiField& b) {
        return a.value_ / b.value_;
    }

    friend std::ostream& operator<<(std::ostream& out, const UiField& f)
        requires requires(std::ostream& o, const T& v) { o << v; }
    {
        return out << f.value_;
    }

private:
    Component& owner_;
    T          value_;
};

}  // namespace engine
