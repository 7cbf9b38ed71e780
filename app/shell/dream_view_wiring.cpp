// The program's dream feed (the engine library's learner, the dream window, the personality's
// memory and a 200 ms timer of its own) and the program's dream frame.
#include "shell/dream_view_wiring.h"

#include <QCoreApplication>
#include <array>
#include <cstring>

#include "3d/dream/dream_feed.h"
#include "3d/dream/dream_frame.h"
#include "3d/dream/dream_options_window.h"
#include "3d/dream/dream_view_window.h"
#include "shell/three_d_views_wiring.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/engine.h"
#include "platform/qttext.h"
#include "platform/timer.h"
#include "program/program_state.h"
#include "web/news_state.h"

namespace zv::dream {
namespace {

// The exports give at most 799 characters and the terminating zero.
constexpr std::size_t kEngineTextBuffer = 800;

// The search for the zero stops at the buffer's end, so a text that filled all 800 bytes would
// still be read within bounds. The callers hand in a zero-filled array, so a call that writes
// nothing gives an empty string.
std::string textFromBuffer(const std::array<char, kEngineTextBuffer>& buffer) {
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

class LibraryDreamEngine final : public DreamEngine {
public:
    std::string rawReply() override {
        std::array<char, kEngineTextBuffer> buffer{};
        engine().GetRawOutMessage(buffer.data());
        return textFromBuffer(buffer);
    }
    void forgetLearnt() override { engine().NiallRemove(); }
    void teach(const std::string& text) override { engine().NiallInput(text.c_str()); }
    std::string sentence() override {
        std::array<char, kEngineTextBuffer> buffer{};
        engine().NiallOutput(buffer.data());
        return textFromBuffer(buffer);
    }
};

// Gives the feed its window, timer, memory text and dream text. The window is looked up again at
// each call and no pointer to it is kept, so it may come and go between calls.
class ProgramDreamHost final : public DreamHost {
public:
    bool dreamViewVisible() override { return dreamViewWindowVisible(); }
    void setTimer(bool on) override { timer().setEnabled(on); }
    const std::string& memoryText() override { return memoryCopy(); }
    std::string userName() override { return programState().userName; }
    // The box is the dream window's; before that window exists the text waits here.
    void setSentenceBox(const std::string& text) override {
        // Writing and reading choose the place by the same test. While the window is loaded its
        // box holds the sentence and sentence_ is left as it was.
        if (DreamViewWindow* window = formIfLoaded<DreamViewWindow>()) window->sentenceBox->setText(toQt(text));
        else sentence_ = text;
    }
    std::string sentenceBox() override {
        if (DreamViewWindow* window = formIfLoaded<DreamViewWindow>()) return fromQt(window->sentenceBox->text());
        return sentence_;
    }
    void setDreamText(const std::string& text) override { dreamTextState().dreamText = text; }
    std::string dreamText() override { return dreamTextState().dreamText; }
    void drawDreamFrame() override { three_d::drawViewWhenDue(ViewRole::Dream, [] { drawProgramDreamFrame(); }); }

private:
    Timer& timer() {
        // Made at the first setTimer call, with the application object handed in, so
        // QCoreApplication must exist by then. Later calls only switch the same timer on or off.
        if (!timer_) {
            timer_ = new Timer(QCoreApplication::instance(), "DreamFeed", "onDreamTick", kDreamTickMs, false);
            timer_->setTickHandler([] { programDreamFeed().onTick(); });
        }
        return *timer_;
    }
    Timer* timer_ = nullptr;
    std::string sentence_;
};

}  // namespace

// The three objects are built at the first call, in this order, because the feed is given the
// other two. At program end they go in reverse, so the feed goes before the engine and host it was
// given.
DreamFeed& programDreamFeed() {
    static LibraryDreamEngine engine;
    static ProgramDreamHost host;
    static DreamFeed feed(engine, host);
    return feed;
}

void dreamAfterTurn() { programDreamFeed().onTurnEnded(); }

void drawProgramDreamFrame() {
    if (!dreamViewWindowVisible()) return;
    three_d::ThreeDContext& context = three_d::programThreeD();
    const DreamFrameTarget target{three_d::ensureViewport(context, ViewRole::Dream), context.state.dreamBackground};
    // Without a viewport there is nothing to draw on, so neither the font nor the frame is
    // touched.
    if (!target.viewport) return;
    // The engine set-up makes the font; a frame drawn before it would write nothing.
    const DreamFontSpec& font = programState().dreamViewFont;
    // The font setting is used for creation only while the engine has no font of this name. Later
    // frames find the font there and skip this.
    if (!context.engine.fontByName(kDreamFontName)) context.engine.createFont(kDreamFontName, dreamFontStyle(font));
    // The callback empties the sentence box through a fresh lookup, so it does nothing when the
    // window is not loaded.
    drawDreamFrame(context.engine, target, dreamTextState(), font, [] {
        if (DreamViewWindow* window = zv::formIfLoaded<DreamViewWindow>()) window->sentenceBox->clear();
    });
}

}  // namespace zv::dream

// Runs during static initialisation but only hands over the function. The window, and the program
// state it reads, are reached when that function is called.
[[maybe_unused]] const bool dreamViewWindowHandedIn = dreamViewWindow.handIn([]() -> DreamViewWindow& {
    return zv::form<DreamViewWindow>(zv::three_d::programViews(), [] { return zv::web::newsState().avatarPanelOpen; });
});

[[maybe_unused]] const bool dreamOptionsWindowHandedIn = dreamOptionsWindow.handIn([]() -> DreamOptionsWindow& { return zv::form<DreamOptionsWindow>(zv::three_d::programViews()); });
