// The window base. Each window is one class (MainWindow, OptionsWindow, ...) with one accessor:
//
//   class OptionsWindow : public zv::Form { ... };
//   OptionsWindow& optionsWindow();                                        // in the header
//   OptionsWindow& optionsWindow() { return zv::form<OptionsWindow>(); }   // in the .cpp
//
// The first call creates the window hidden and runs its onLoad (inside the handler guard);
// later calls return the same window until it is unloaded, after which the next call creates a
// new one. Unloading runs onUnload, which may keep the window loaded; the platform's close command
// unloads too.
// Windows are found by their type (form<T>, formIfLoaded<T>) and kept in load order for
// unloadAllForms.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

class Form : public QWidget {
    Q_OBJECT
public:
    // reportName is the window's class name ("OptionsWindow"): the error report names a failing
    // handler of the window with it, and it is the widget's object name.
    explicit Form(std::string reportName, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Form() override;

    const std::string& reportName() const { return reportName_; }
    bool isLoaded() const { return loaded_; }

    // Runs onUnload; unless it cancels, the window is hidden, its timers stop, the accessor
    // forgets it and it is deleted once control returns to the event loop. False when cancelled.
    bool unload();

    // The window is placed again by its rules (window_placement.h) the next time it shows, as at
    // its first show.
    void placeAtNextShow() {
        placedAtShow_ = false;
        hiddenAt_.reset();
    }

    // Used by form<T>() only.
    void attachAccessor(std::function<void()> forget);
    void runLoad();

protected:
    // The window opens in the middle of the screen the first time it is shown (off the main
    // window's Menu row: window_placement.h).
    void openCentred() { opensCentred_ = true; }
    void showEvent(QShowEvent* event) override;
    // Closed (hidden), the window is placed afresh when it is opened again: beside where its opener
    // stands then, not where it stood, which a main window moved meanwhile may now be under.
    void hideEvent(QHideEvent* event) override;
    // Enter and Space run `action` (reported as `handlerName`), as they press a window's default button.
    void setDefaultAction(std::string handlerName, std::function<void()> action);
    void keyPressEvent(QKeyEvent* event) override;

    virtual void onLoad() {}
    // keepLoaded starts false; set it to keep the window loaded (the unload is called off).
    virtual void onUnload(bool& keepLoaded) { (void)keepLoaded; }

    void closeEvent(QCloseEvent* event) override;
    // Raised, the window raises after it the windows it owns (its dialogs), which belong over it: a
    // window manager keeps them there, and without one nothing else would.
    bool event(QEvent* event) override;

private:
    void release();

    std::string reportName_;
    bool loaded_ = false;
    bool unloading_ = false;
    bool opensCentred_ = false;
    std::string defaultActionName_;
    std::function<void()> defaultAction_;
    bool placedAtShow_ = false;
    // Where it stood as it was hidden: moved from there before it shows again, it stays where it
    // was put.
    std::optional<QPoint> hiddenAt_;
    std::function<void()> forget_;
};

// The keys a user types now reach `box`: its window is the one the windowing system gives the
// keyboard to, and the box is that window's focus. Whether the toolkit also counts the window as
// active does not matter to the keys: a window shown again right after it was hidden may hold the
// keyboard while the toolkit still counts none as active.
bool keysReach(const QWidget& box);

// The program's window the keyboard was in last before it came to `leaving`'s window: one that
// shows and is not minimised, by the order the windows had the keyboard; nullptr when none.
Form* windowKeyboardWasInBefore(const QWidget& leaving);

// Keys the window system still hands to one of the program's windows once it is hidden (typed as
// it closed, or while the program set up what follows it, before the window manager handed the
// keyboard on) go on to `next(hidden)`, the box that takes the keyboard after it, instead of being
// lost in a window no longer shown. Installed once on `app`; a later call changes `next` only.
void passOnKeysOfHiddenWindows(QCoreApplication& app, std::function<QWidget*(const QWidget& hidden)> next);

// From now until it shows again, keys the window system hands to `window` go on as they go from a
// hidden window: the user clicked what makes it give way, and types on while the program sets up
// what follows it.
void passKeysOnFrom(QWidget& window);

// `key` goes on to `box`, which takes the keyboard: a key the user typed elsewhere that belongs to it.
void passKeyOn(QWidget& box, const QKeyEvent& key);

// Shows the window in front and active, restored when it was minimised (a maximised window stays
// maximised): what a user means by asking for a window that is already open.
void bringForward(QWidget& window);

// Windows loaded now, in load order.
std::vector<Form*> loadedForms();
// Unloads every loaded window in load order (each may stay loaded).
void unloadAllForms();
// The same, keeping the given window loaded (nullptr keeps none).
void unloadAllFormsExcept(const Form* keep);
// The same, keeping the loaded window of type Keep.
template <class Keep>
void unloadAllFormsExcept();
// Deletes every window without running unload handlers (tests, between cases).
void destroyAllFormsForTests();

namespace detail {
void registerLoaded(Form* form);
}

namespace detail {
template <class T>
T*& formInstance() {
    static T* instance = nullptr;
    return instance;
}
}  // namespace detail

// The arguments go to the window's constructor when this call makes it; once it is loaded they are
// not used.
template <class T, class... Args>
T& form(Args&&... args) {
    T*& instance = detail::formInstance<T>();
    if (!instance) {
        T* created = new T(std::forward<Args>(args)...);
        instance = created;
        created->attachAccessor([] { detail::formInstance<T>() = nullptr; });
        detail::registerLoaded(created);
        created->runLoad();
    }
    return *instance;
}

// The window when it is loaded, without loading it.
template <class T>
T* formIfLoaded() {
    for (Form* f : loadedForms())
        if (auto* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
}

// The window is loaded and shown (asking never loads it).
template <class T>
bool formShown() {
    T* window = formIfLoaded<T>();
    return window && window->isVisible();
}

template <class Keep>
void unloadAllFormsExcept() {
    unloadAllFormsExcept(formIfLoaded<Keep>());
}

}  // namespace zv
