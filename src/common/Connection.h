#pragma once
// A call from a lower folder into a higher one, which the lower folder may not
// include. The lower side declares what it needs and what it gets while
// nobody answers; the folder that answers connects a plain function once at
// start-up (its Connect… function, called from app::RegisterAllTypes). Until
// then the call does what a missing part does: nothing, or the fallback.
//
//   // flow: the state machine asks whether the starting light is green
//   Connection<bool()> IsGameReady{false};
//   // arena, at start-up
//   WorldController::Links().IsGameReady.Connect([] { ... });
//
// Plain function pointers: a call costs what a virtual call costs and
// connecting allocates nothing.

#include <type_traits>
#include <utility>

namespace game {

template <class Signature> class Connection;

template <class R, class... Args> class Connection<R(Args...)> {
    struct NoValue {};

public:
    using Function = R (*)(Args...);
    // What the call gives while nothing is connected (nothing for a void call).
    using Fallback = std::conditional_t<std::is_void_v<R>, NoValue, std::remove_cvref_t<R>>;

    constexpr Connection() = default;
    constexpr explicit Connection(Fallback fallback) : _fallback(fallback) {}

    void Connect(Function function) { _function = function; }
    void Disconnect() { _function = nullptr; }
    Function Target() const { return _function; }

    R operator()(Args... args) const {
        if (_function != nullptr) {
            return _function(std::forward<Args>(args)...);
        }
        if constexpr (!std::is_void_v<R>) {
            return _fallback;
        }
    }

private:
    Function _function = nullptr;
    [[no_unique_address]] Fallback _fallback{};
};

} // namespace game
