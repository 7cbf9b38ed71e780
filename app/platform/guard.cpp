#include "platform/guard.h"

#include <exception>
#include <new>

#include "platform/abort_saves.h"
#include "platform/engine.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "platform/trace.h"

namespace zv {

ErrorDetails currentErrorDetails() {
    try {
        throw;
    } catch (const AppError& e) {
        return {e.number(), e.what(), e.line()};
    } catch (const EngineBindingError& e) {
        int number = e.kind() == EngineBindingError::Kind::MissingLibrary ? kErrDllLoad : kErrDllEntry;
        return {number, e.what(), 0};
    } catch (const std::bad_alloc&) {
        return {kErrOutOfMemory, "Out of memory", 0};
    } catch (const std::exception& e) {
        return {kErrGeneral, e.what(), 0};
    } catch (...) {
        return {kErrGeneral, "Unknown error", 0};
    }
}

std::string errorReportText(const ErrorDetails& error, std::string_view owner,
                            std::string_view handlerName) {
    std::string text = "Error " + std::to_string(error.number) + "\r\n";
    text += error.description + "\r\n";
    text += "Location: QUELLISA.";
    text.append(owner);
    text += ".";
    text.append(handlerName);
    text += "\r\nLine " + std::to_string(error.line);
    return text;
}

namespace {
bool savingBeforeEnd = false;

// Abort ends the program, but first makes the saves the shell handed in.
void endAfterSaves() {
    if (savesBeforeAbort.handedIn()) {
        savingBeforeEnd = true;
        try {
            savesBeforeAbort();
        } catch (...) {
        }
        savingBeforeEnd = false;
    }
    endProgram(1);
}
}  // namespace

bool guarded(std::string_view owner, std::string_view handlerName,
             const std::function<void()>& handler) {
    for (;;) {
        ErrorDetails error;
        try {
            handler();
            return true;
        } catch (...) {
            error = currentErrorDetails();
        }
        MessageResult answer = showMessage(errorReportText(error, owner, handlerName),
                                           MessageButtons::AbortRetryIgnore, kProgramTitle,
                                           MessageIcon::Critical);
        if (answer == MessageResult::Retry) continue;
        // Abort in a report raised while those saves are made passes over the failing step, as
        // Ignore does: every other save is still made before the program ends.
        if (answer == MessageResult::Abort && !savingBeforeEnd) endAfterSaves();
        return false;
    }
}

namespace {

// Runs step; a failure is traced as skipped, under the name `where` gives it (made only then).
bool runTracingFailure(const std::function<void()>& step, const std::function<std::string()>& where) {
    try {
        step();
        return true;
    } catch (...) {
        const ErrorDetails error = currentErrorDetails();
        std::string line = "Skipped " + where();
        line += ": Error " + std::to_string(error.number) + ": " + error.description;
        if (error.line != 0) line += " (line " + std::to_string(error.line) + ")";
        traceLine(line);
        return false;
    }
}

// The source file from the tree's top folder down ("app/chat/chat_window.cpp"), not where the
// build happened to stand.
std::string_view sourceFileName(std::string_view file) {
    std::size_t top = std::string_view::npos;
    for (std::string_view folder : {std::string_view("/app/"), std::string_view("/tests/")}) {
        if (const std::size_t at = file.find(folder); at < top) top = at;
    }
    return top == std::string_view::npos ? file : file.substr(top + 1);
}

}  // namespace

bool quietly(const std::function<void()>& step, std::source_location where) {
    return runTracingFailure(step, [&] {
        return "a step at " + std::string(sourceFileName(where.file_name())) + ":" + std::to_string(where.line()) +
               " (" + where.function_name() + ")";
    });
}

bool quietly(std::string_view stepName, const std::function<void()>& step) {
    return runTracingFailure(step, [&] { return "\"" + std::string(stepName) + "\""; });
}

}  // namespace zv
