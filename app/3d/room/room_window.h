// The 3D room's window: the engine's view over the whole client area, a text box the user types
// into that lies outside the window (the room draws the line over the view), the level editor's
// panel, the menu of the dressing rooms and the room's six timers. A thin window: the room's
// rules (room.h) do the work.
#pragma once

#include <QPlainTextEdit>
#include <functional>

#include "3d/engine/input_state.h"
#include "3d/room/room_scene.h"
#include "3d/shared/typed_box_keys.h"
#include "3d/shared/view_context.h"
#include "controls/keys_pressed_here.h"
#include "platform/form.h"
#include "platform/timer.h"

class QAction;
class QTabWidget;

namespace zv::three_d {
class OgreView;
}
namespace zv::world {
class LevelEditorPages;
}

class RoomWindow : public zv::Form, public zv::room::RoomControls {
    Q_OBJECT
public:
    explicit RoomWindow(zv::three_d::ViewContext views);
    ~RoomWindow() override;

    zv::three_d::OgreView* view;
    QPlainTextEdit* typedBox;    // where the user types; never on screen
    QTabWidget* levelEditor = nullptr;  // the level editor's tabs
    zv::world::LevelEditorPages* levelEditorPages;
    QAction* companionDressingRoomItem;
    QAction* userDressingRoomItem;
    zv::Timer* activityTimer;    // 1 s: the eyebrow's quiet count
    zv::Timer* expressionTimer;        // 100 ms: blink and smile starts
    zv::Timer* blinkTimer;       // 20 ms: one blink
    zv::Timer* sendTimer;        // 1 ms: the chat turn's send step
    zv::Timer* fadeTimer;        // 75 ms: the sent line fades
    zv::Timer* caretTimer;       // 500 ms: the caret blinks

    // What the dressing-room items open; an item without one stays disabled.
    void setDressingRoomOpeners(std::function<void()> companion, std::function<void()> user);

    // RoomControls
    float innerWidth() override;
    void showLevelEditor(bool shown) override;
    float coveredLeft() override;
    std::string typedBoxText() override;
    void clearTypedBox() override;
    int caretPosition() override;
    void setCaretPosition(int position) override;
    void setTimer(Timer timer, bool on) override;
    bool timerOn(Timer timer) override;

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    zv::Timer* timerOf(Timer timer);
    void onTypedBoxChanged();
    // A letter the files have no place for taken back out of the typed box; the words that say so,
    // "" when the change stands.
    std::string takeBackUnstorableLetter();
    void onTypedBoxKeyReleased(int keyCode);
    std::function<void()> openCompanionDressingRoom_;
    std::function<void()> openUserDressingRoom_;
    zv::KeysPressedHere typedKeys_;
    // The edit-mode keys the typed box fed into the engine's keyboard, let go when it loses the keyboard.
    zv::three_d::PressesOfOneWindow typedBoxPresses_;
    zv::three_d::ViewContext views_;
};
