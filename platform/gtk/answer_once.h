#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace orvane::gtk {

// Wraps the answer to an engine request so that the engine hears exactly once: the first call
// answers, later calls do nothing, and when the last copy goes away without a call `unanswered`
// runs instead, so that no request is left pending.
template <class... Args>
std::function<void(Args...)> answerOnce(std::type_identity_t<std::function<void(Args...)>> answer,
                                        std::function<void()> unanswered) {
    struct State {
        std::function<void(Args...)> answer;
        std::function<void()> unanswered;
        bool done = false;
        ~State() {
            if (!done && unanswered) unanswered();
        }
    };
    auto state = std::make_shared<State>();
    state->answer = std::move(answer);
    state->unanswered = std::move(unanswered);
    return [state](Args... args) {
        if (std::exchange(state->done, true)) return;
        state->answer(std::forward<Args>(args)...);
    };
}

}  // namespace orvane::gtk
