// The one error report of the program and the guard every event handler runs in.
//
// A failing handler shows four lines: "Error " + number, the description,
// "Location: QUELLISA.<owner>.<handler>" and "Line " + number, with Abort, Retry and Ignore:
// Abort saves what the user keeps (platform/abort_saves.h) and ends the program, Retry runs the
// handler again, Ignore returns from it. The owner is the window's class name (or the part of the
// program the handler belongs to), the handler the method's own name.
#pragma once

#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zv {

// A failure with the error number the report shows. line is the source line that raised it.
class AppError : public std::runtime_error {
public:
    AppError(int number, const std::string& description, int line = 0)
        : std::runtime_error(description), number_(number), line_(line) {}
    int number() const { return number_; }
    int line() const { return line_; }

private:
    int number_;
    int line_;
};

// Raises an AppError that carries the line where it was raised.
#define ZV_RAISE(number, description) throw ::zv::AppError((number), (description), __LINE__)

// Error numbers the program raises itself.
inline constexpr int kErrOutOfMemory = 7;
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrPathNotFound = 76;
inline constexpr int kErrFileAccess = 75;
inline constexpr int kErrDllLoad = 48;
inline constexpr int kErrDllEntry = 453;
inline constexpr int kErrGeneral = 5;

struct ErrorDetails {
    int number = 0;
    std::string description;
    int line = 0;
};

// The error details of the exception being handled (call only inside a catch block).
ErrorDetails currentErrorDetails();
// The four report lines joined by CR LF.
std::string errorReportText(const ErrorDetails& error, std::string_view owner,
                            std::string_view handlerName);

// Runs handler; a failure shows the report. Abort makes the saves the shell handed in as
// savesBeforeAbort and ends the program (zv::endProgram), Retry runs the handler again, Ignore
// returns. Returns true when the handler finally ran without failure.
bool guarded(std::string_view owner, std::string_view handlerName,
             const std::function<void()>& handler);

// Runs one step whose failure is skipped without a message box (the start-up load, the exit
// script, a redraw). The failure is written to the program's trace (platform/trace.h) with the
// error and where the step stands in the source (the caller's file, line and function), for
// whoever looks after the program. Returns true when the step ran without failure.
bool quietly(const std::function<void()>& step, std::source_location where = std::source_location::current());
// The same for a named step, whose failure the trace names by the step's name.
bool quietly(std::string_view stepName, const std::function<void()>& step);

// A Qt slot that runs f inside the guard; f may take the signal's arguments or none.
//   connect(box, &QCheckBox::toggled, this, zv::guardedSlot("OptionsWindow", "onTalkativeToggled",
//           [this] { onTalkativeToggled(); }));
template <class F>
auto guardedSlot(const char* owner, const char* handlerName, F f) {
    return [owner, handlerName, f](auto&&... args) {
        guarded(owner, handlerName, [&] {
            if constexpr (std::is_invocable_v<F, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

}  // namespace zv
