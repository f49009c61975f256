#pragma once

#include <memory>

namespace slots {

class OwnerRef;

// The lifetime token of anything that starts timed work (a screen, a popup, a node). Embed one as a
// member; every task and tween bound to it ends, without firing, when the member is destroyed. Put
// it last among the members so it goes first, before the state its callbacks touch.
//
// Neither copyable nor movable: callbacks capture `this`, so work must not follow a moved object.
class Owner {
  public:
    Owner() : token_(std::make_shared<Token>()) {}
    ~Owner() = default;
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    Owner(Owner&&) = delete;
    Owner& operator=(Owner&&) = delete;

    [[nodiscard]] OwnerRef ref() const;

    // Ends all work bound so far, as if the owner had been destroyed, and keeps the owner usable for
    // new work. A screen that is reused calls this when it is left.
    void endAll() { token_ = std::make_shared<Token>(); }

  private:
    friend class OwnerRef;
    struct Token {};
    std::shared_ptr<Token> token_;
};

// The weak side of an Owner, held by the scheduler and the tweens. It never extends the owner's life
// and never points at the owning object itself.
class OwnerRef {
  public:
    OwnerRef() = default;

    [[nodiscard]] bool alive() const { return !token_.expired(); }
    // True while this reference still belongs to the owner's current work (see Owner::endAll).
    [[nodiscard]] bool belongsTo(const Owner& owner) const {
        return !token_.owner_before(owner.token_) && !owner.token_.owner_before(token_);
    }

  private:
    friend class Owner;
    explicit OwnerRef(const std::shared_ptr<Owner::Token>& token) : token_(token) {}
    std::weak_ptr<Owner::Token> token_;
};

inline OwnerRef Owner::ref() const {
    return OwnerRef(token_);
}

// An owner that lives for the whole run, for the services that never go away (start-up, the global
// overlay, the ad manager).
Owner& processOwner();

}  // namespace slots
