// The Awareness window ("Awareness"): the thirteen trait sliders with their behave switches, the ten
// idea texts, the ideas-only switch, the list of awareness profiles with LOAD, SAVE (over the chosen
// one), SAVE AS and DELETE, the randomizers and the Schitzo mode, and the way to the sequencer. The
// controls' handlers keep the program's values and the engine in step with what the window shows,
// also while the window is loaded but hidden (the sequencer applies profiles through it).
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>
#include <string>
#include <functional>

#include "awareness/awareness_traits.h"
#include "awareness/randomizer.h"
#include "controls/number_box.h"
#include "controls/slider.h"
#include "platform/form.h"
#include "platform/handed_in.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

class AwarenessWindow : public zv::Form, public zv::awareness::TraitControls, public zv::awareness::RandomizerHost {
    Q_OBJECT
public:
    AwarenessWindow();
    std::array<zv::Slider*, zv::awareness::kTraitCount> traitSliders;     // Love, Ego, Horny, ideas 1..10
    std::array<QCheckBox*, zv::awareness::kTraitCount> behaveChecks;      // the same order
    std::array<QLineEdit*, zv::awareness::kIdeaCount> ideaBoxes;
    QCheckBox* ideasOnlyCheck;
    zv::PictureArea* ideasOnlyHelpButton;  // "?"
    QListWidget* profileList;
    zv::PictureArea* loadButton;
    zv::PictureArea* saveOverButton;
    zv::PictureArea* saveAsButton;
    zv::PictureArea* deleteButton;
    zv::PictureArea* randomizeButton;
    QLabel* header;  // the band above the trait sliders
    QLabel* brainPicture;
    QCheckBox* universeCodeCheck;
    QLineEdit* universeCountBox;    // draws of a Universe Code run, less four
    QCheckBox* schitzoCheck;
    QLineEdit* schitzoIntervalBox;  // the draws' interval, ms
    zv::PictureArea* sequencerButton;
    zv::Timer* randomTimer;         // the Universe Code run's and the Schitzo mode's draws
    zv::awareness::Randomizer randomizer;

    // The brain picture's four frames.
    static QImage brainFrame(int frame);
    // The random numbers of the draws, in [0, 1) (tests replace them).
    static std::function<double()>& randomSource();

    void onTraitSliderChanged(int trait);
    void onIdeaTextChanged(int idea);
    void onBehaveSwitchToggled(int trait);
    void onIdeasOnlyToggled();
    void onLoadClicked();
    void onSaveOverClicked();
    void onSaveAsClicked();
    void onDeleteClicked();
    void onIdeasOnlyHelpClicked();
    void onSequencerClicked();
    void onRandomizeClicked();
    void onRandomTick();
    void onSchitzoIntervalChanged();
    void onSchitzoToggled();
    // Ends a running Schitzo mode as unticking its box does.
    void endSchitzoMode();

    // The controls as the profile loader and the randomizers set them.
    void setSlider(int trait, int32_t value) override;
    int32_t slider(int trait) override;
    void setIdeaBox(int idea, const std::string& text) override;
    std::string ideaBox(int idea) override;
    void setSwitchBox(int trait, bool ticked) override;
    bool switchBox(int trait) override;

    bool universeCodeTicked() override;
    std::string countBoxText() override;
    void setTimerOn(bool on) override;
    void showBrainFrame(int frame) override;
    void message(const std::string& text) override;
    zv::awareness::TraitControls& controls() override { return *this; }

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    // The draws' interval, in use as typed (also while the draws run); 100 as the box first shows.
    zv::TypedNumberBox schitzoInterval_{{"Schitzo interval", true, 0, 32767}, 100};
    // While the program puts a text into an idea box (a profile read from its file, the values at
    // load): that text is kept as the file holds it, a lone CR inside it included.
    bool puttingIdea_ = false;
    std::string chosenName() const;
    // Tells that the named row's record is gone and takes the row off.
    void takeGoneRow(const std::string& name);
};

AwarenessWindow& awarenessWindow();
// Shows the sequencer's window (the Sequencer button). The shell, which knows both windows, makes
// it (shell/window_openers.cpp).
inline constinit zv::HandedIn<void()> showSequencerWindow{"showSequencerWindow"};

// Ends the Schitzo mode when it runs, bringing back the awareness of before (at exit, before the
// settings are saved).
void endSchitzoMode();

// Applies the named profile of Data\Profile.dat to the program, the engine and the Awareness window
// (loaded hidden when it is not loaded); a name without a record changes nothing (false).
bool applyAwarenessProfile(const std::string& name);

// Where the sequencer names an awareness profile, in words ("" when nowhere): DELETE asks before
// such a profile goes. The shell, which knows the sequencer, makes it (shell/sequencer_wiring.cpp).
inline constinit zv::HandedIn<std::string(const std::string& profile)> awarenessProfileUse{"awarenessProfileUse"};
