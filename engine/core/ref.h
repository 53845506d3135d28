#pragma once
// Weak handles to scene objects and components: a pointer plus a shared token that the owner
// clears when it destroys the target, so a Ref reads as empty from then on.
#include <cxxabi.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&)            = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { token_->alive = false; }

    bool alive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& life_token() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

std::string readable_type_name(const std::type_info& type);

// Thrown when an empty Ref is dereferenced; the engine catches it where it calls a component.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& type)
        : std::runtime_error("missing reference to a " + type) {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), token_(target ? target->life_token() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.get() ? other.token() : nullptr) {}

    explicit operator bool() const { return token_ && token_->alive; }
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<LifeToken>& token() const { return token_; }

private:
    T& checked() const {
        if (!*this) throw MissingReference(readable_type_name(typeid(T)));
        return *ptr_;
    }

    T*                         ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
