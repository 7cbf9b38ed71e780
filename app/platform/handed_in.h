// A function a feature needs but only the shell can make: a service over other features, a window
// the shell owns, the program's one chat turn. The feature declares it in its own header as a
// HandedIn, calls it like the function it stands for, and never links against the shell; the
// shell hands its function in as the program starts, beside the function's definition:
//
//   // chat/chat_turn.h
//   inline constinit zv::HandedIn<ChatTurn&()> chatTurn{"chatTurn"};
//   // shell/chat_wiring.cpp
//   [[maybe_unused]] const bool chatTurnHandedIn = chatTurn.handIn([]() -> ChatTurn& { return program().turn; });
//
// A HandedIn is set before main() runs (it is constant-initialised, so no order of start-up can
// find it half made); calling one the shell never handed in raises a clear error. Tests may hand
// in their own.
#pragma once

#include <string>
#include <utility>

#include "platform/guard.h"

namespace zv {

template <class Signature>
class HandedIn;

template <class R, class... Args>
class HandedIn<R(Args...)> {
public:
    using Function = R (*)(Args...);

    constexpr explicit HandedIn(const char* name) : name_(name) {}
    HandedIn(const HandedIn&) = delete;
    HandedIn& operator=(const HandedIn&) = delete;

    // Returns true, so that the shell can hand a function in as it initialises a constant.
    bool handIn(Function function) {
        function_ = function;
        return true;
    }
    Function handedIn() const { return function_; }

    R operator()(Args... args) const {
        if (!function_) ZV_RAISE(kErrGeneral, std::string(name_) + " was not handed in by the shell");
        return function_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    Function function_ = nullptr;
};

}  // namespace zv
