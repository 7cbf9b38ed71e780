/*
 * Shows the awareness and lets the user change it, load and store it as profiles, or have it drawn
 * at random. A changed slider, text or tick box signals its handler, which updates the program's
 * value and, except for a behave switch, the engine. The profile loader and the randomizer reach
 * the same controls through the TraitControls methods, so the same handlers run for them. One
 * timer serves both the counted Universe Code run and the Schitzo mode, which keeps the awareness
 * in the profile file before it starts and puts it back when it ends.
 */
#include "awareness/awareness_window.h"

#include <QScopedValueRollback>

#include <QLinearGradient>
#include <QPainter>
#include <QSignalBlocker>

#include "awareness/awareness_profiles.h"
#include "awareness/save_awareness_profile_window.h"
#include "controls/save_as_window.h"
#include "controls/storable_text.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "zv/random.h"

namespace {
constexpr const char* kAwarenessWindowName = "AwarenessWindow";
constexpr const char* kIdeasOnlyHelp =
    "Selecting this options will bypass ALL other Awareness modifications. This Option works great with the "
    "Sequencer - especially with AutoChat on.";
constexpr const char* kSchitzoEnded =
    "Schitzo is now Off and her awareness is as it was before. If you wish to keep Schitzo on while you talk "
    "you must leave this window Open or Minimize it.";

using zv::layoutRect;
namespace aw = zv::awareness;

QLabel* caption(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

QCheckBox* checkAt(QWidget* parent, int left, int top) {
    auto* box = new QCheckBox(parent);
    box->setGeometry(layoutRect(left, top, 210, 210));
    return box;
}

zv::Slider* traitSlider(QWidget* parent, int left, int top, int height) {
    auto* s = new zv::Slider(parent);
    // The upper limit of 10 is also the highest number drawTraits draws, so the two have to change
    // together.
    s->readProperties({{"Min", 0}, {"Max", 10}, {"Value", 0}, {"Orientation", 0}});
    s->placeAt(left, top, 1755, height);
    return s;
}

std::string profileFile() { return zv::dataPath(aw::kProfileFile); }

// A successful outcome has an empty problem text and shows nothing, so callers pass an outcome on
// without testing it first.
void tell(zv::records::FileOutcome outcome) {
    const std::string problem = zv::records::problemMessage(outcome, profileFile());
    if (!problem.empty()) zv::showMessage(problem);
}

// The band above the three trait sliders: the window's name and what it is for, in the program's
// night colours.
QPixmap headerPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, size.width(), size.height());
    shade.setColorAt(0, QColor(0x3A, 0x2E, 0x6E));
    shade.setColorAt(1, QColor(0x1C, 0x16, 0x38));
    p.fillRect(image.rect(), shade);
    QFont title = p.font();
    title.setPointSize(18);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(14, 8, size.width() - 28, 36), Qt::AlignLeft | Qt::AlignVCenter, "Awareness");
    // This font starts as a copy of the title's, so bold has to be switched off again.
    QFont line = p.font();
    line.setPointSize(9);
    line.setBold(false);
    line.setItalic(true);
    p.setFont(line);
    p.setPen(QColor(0xC8, 0xB8, 0xF0));
    p.drawText(QRect(16, 46, size.width() - 32, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               "What is on her mind, how strongly, and whether it shows in how she behaves.");
    return QPixmap::fromImage(image);
}

// Tops of the ten idea rows in layout units, indexed by idea 0 to 9. The steps between rows are
// uneven, and the box, slider and tick box of a row each have their own top (idea 1: 3420, 3440
// and 3480), so moving a row means changing all three tables.
constexpr int kIdeaTops[10] = {3060, 3420, 3780, 4160, 4540, 4920, 5280, 5640, 6040, 6400};
constexpr int kIdeaSliderTops[10] = {3080, 3440, 3800, 4180, 4580, 4920, 5300, 5660, 6040, 6400};
constexpr int kIdeaCheckTops[10] = {3120, 3480, 3840, 4230, 4605, 4965, 5340, 5700, 6085, 6450};
}  // namespace

AwarenessWindow& awarenessWindow() { return zv::form<AwarenessWindow>(); }

// Returns the stored function by reference, so assigning to the result replaces the source for
// each later click and tick. The default scales an integer by 32768: 16384 gives 0.5.
std::function<double()>& AwarenessWindow::randomSource() {
    static std::function<double()> source = [] { return zv::randomInt() / 32768.0; };
    return source;
}

QImage AwarenessWindow::brainFrame(int frame) {
    QImage picture(61, 63, QImage::Format_RGB32);
    picture.fill(QColor(24, 24, 48));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 40, 90), 2));
    painter.setBrush(QColor(236, 150, 190));
    painter.drawEllipse(QRectF(6, 10, 49, 40));
    painter.drawLine(QPointF(30.5, 12), QPointF(30.5, 48));
    // One lobe lights up in turn.
    static constexpr QPointF kSpots[aw::kBrainFrames] = {{18, 22}, {43, 22}, {43, 38}, {18, 38}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 250, 140));
    painter.drawEllipse(kSpots[frame % aw::kBrainFrames], 7, 6);
    return picture;
}

AwarenessWindow::AwarenessWindow()
    : zv::Form(kAwarenessWindowName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Awareness");
    // Layout units go 15 to the pixel, so the window is 424 by 488 pixels.
    setFixedSize(6360 / 15, 7320 / 15);

    header = new QLabel(this);
    header->setGeometry(0, 0, width(), 84);
    header->setPixmap(headerPicture(header->size()));

    const int topLefts[3] = {120, 2120, 4140};
    const int topChecks[3] = {870, 2940, 4935};
    // This loop fills entries 0 to 2 of the slider and tick box arrays, and the idea loop below
    // fills 3 to 12. The connecting loop further down uses all thirteen, so none may be left out.
    for (int t = 0; t < 3; ++t) {
        caption(this, zv::toQt(aw::traitName(t)), layoutRect(topLefts[t], 1380, 1755, 255))->setAlignment(Qt::AlignHCenter);
        traitSliders[t] = traitSlider(this, topLefts[t], 1635, 390);
        behaveChecks[t] = checkAt(this, topChecks[t], 2190);
        caption(this, "Behave", layoutRect(topChecks[t] + 255, 2160, 900, 270));
    }
    caption(this, "Ideas", layoutRect(120, 2790, 1455, 255));
    caption(this, "Strength", layoutRect(1660, 2790, 1200, 255));
    caption(this, "Behave", layoutRect(3150, 2790, 810, 255));
    caption(this, "Profiles", layoutRect(3960, 2790, 1455, 255));
    for (int i = 0; i < aw::kIdeaCount; ++i) {
        ideaBoxes[i] = new QLineEdit(this);
        ideaBoxes[i]->setGeometry(layoutRect(i == 6 ? 105 : 120, kIdeaTops[i], 1455, 285));
        ideaBoxes[i]->setMaxLength(32767);
        traitSliders[aw::ideaTrait(i)] = traitSlider(this, i == 1 ? 1665 : 1660, kIdeaSliderTops[i], 270);
        behaveChecks[aw::ideaTrait(i)] = checkAt(this, 3600, kIdeaCheckTops[i]);
        behaveChecks[aw::ideaTrait(i)]->setToolTip(zv::toQt("Behave: " + aw::traitName(aw::ideaTrait(i))));
    }

    profileList = new QListWidget(this);
    profileList->setGeometry(layoutRect(3960, 3060, 1425, 2985));
    loadButton = zv::raisedButton(this, "LOAD", layoutRect(5430, 3075, 900, 330));
    saveOverButton = zv::raisedButton(this, "SAVE", layoutRect(5430, 3440, 900, 280));
    saveAsButton = zv::raisedButton(this, "SAVE AS", layoutRect(5430, 3735, 900, 280));
    deleteButton = zv::raisedButton(this, "DELETE", layoutRect(5430, 4540, 900, 280));
    randomizeButton = zv::raisedButton(this, "Randomize", layoutRect(5280, 5100, 1050, 365));
    brainPicture = new QLabel(this);
    // Its place reaches a pixel past the window's right edge, so it is cut to the window.
    brainPicture->setGeometry(layoutRect(5460, 5470, 920, 930).intersected(rect()));
    brainPicture->setPixmap(QPixmap::fromImage(brainFrame(0)));

    universeCodeCheck = checkAt(this, 4080, 6360);
    caption(this, "Universe", layoutRect(4335, 6330, 960, 270));
    // With the 3 shown here a Universe Code run makes seven draws: onTick stops the timer on the
    // first tick whose count is above 3 + 3, and that tick still draws.
    universeCountBox = new QLineEdit("3", this);
    universeCountBox->setGeometry(layoutRect(5320, 6420, 600, 285));
    schitzoCheck = checkAt(this, 3990, 6870);
    caption(this, "Schitzo (ms)", layoutRect(4245, 6840, 1560, 270));
    // The same 100 stands in AwarenessState::schitzoInterval, in schitzoInterval_ and in the timer
    // made below; they have to agree, because this text is set before its handler is connected.
    schitzoIntervalBox = new QLineEdit("100", this);
    schitzoIntervalBox->setGeometry(layoutRect(5835, 6855, 480, 285));
    ideasOnlyCheck = checkAt(this, 240, 6885);
    caption(this, "Ideas Only", layoutRect(495, 6855, 1100, 270));
    sequencerButton = zv::raisedButton(this, "Sequencer", layoutRect(1635, 6795, 1305, 330));
    ideasOnlyHelpButton = zv::raisedButton(this, "?", layoutRect(3165, 6825, 255, 270));
    ideasOnlyHelpButton->setFrameShape(QFrame::Box);
    randomTimer = new zv::Timer(this, kAwarenessWindowName, "onRandomTick", 100, false);
    randomTimer->setTickHandler([this] { onRandomTick(); });

    // The handlers are connected only now, after the controls have their first values, so building
    // the window changes neither the settings nor the engine. Each lambda copies its trait or idea
    // number, since the loop variable is gone when the signal comes.
    for (int t = 0; t < aw::kTraitCount; ++t) {
        connect(traitSliders[t], &zv::Slider::valueChanged, this,
                zv::guardedSlot(kAwarenessWindowName, "onTraitSliderChanged", [this, t] { onTraitSliderChanged(t); }));
        connect(behaveChecks[t], &QCheckBox::toggled, this,
                zv::guardedSlot(kAwarenessWindowName, "onBehaveSwitchToggled", [this, t] { onBehaveSwitchToggled(t); }));
    }
    for (int i = 0; i < aw::kIdeaCount; ++i) {
        connect(ideaBoxes[i], &QLineEdit::textChanged, this,
                zv::guardedSlot(kAwarenessWindowName, "onIdeaTextChanged", [this, i] { onIdeaTextChanged(i); }));
    }
    connect(ideasOnlyCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kAwarenessWindowName, "onIdeasOnlyToggled", [this] { onIdeasOnlyToggled(); }));
    connect(schitzoCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kAwarenessWindowName, "onSchitzoToggled", [this] { onSchitzoToggled(); }));
    connect(schitzoIntervalBox, &QLineEdit::textChanged, this,
            zv::guardedSlot(kAwarenessWindowName, "onSchitzoIntervalChanged", [this] { onSchitzoIntervalChanged(); }));
    // The picture buttons take a function in onClicked instead of a Qt signal. The handler's name
    // is passed along with the member function and has to be kept in step with it by hand.
    const auto click = [this](zv::PictureArea* button, const char* handler, void (AwarenessWindow::*fn)()) {
        button->onClicked = zv::guardedSlot(kAwarenessWindowName, handler, [this, fn] { (this->*fn)(); });
    };
    click(loadButton, "onLoadClicked", &AwarenessWindow::onLoadClicked);
    click(saveOverButton, "onSaveOverClicked", &AwarenessWindow::onSaveOverClicked);
    click(saveAsButton, "onSaveAsClicked", &AwarenessWindow::onSaveAsClicked);
    click(deleteButton, "onDeleteClicked", &AwarenessWindow::onDeleteClicked);
    click(randomizeButton, "onRandomizeClicked", &AwarenessWindow::onRandomizeClicked);
    click(ideasOnlyHelpButton, "onIdeasOnlyHelpClicked", &AwarenessWindow::onIdeasOnlyHelpClicked);
    click(sequencerButton, "onSequencerClicked", &AwarenessWindow::onSequencerClicked);
}

// Every control starts empty, at 0 and cleared, so each value that differs runs its handler:
// the engine is given the awareness again, and a running Schitzo mode keeps the awareness anew.
void AwarenessWindow::onLoad() {
    zv::quietly([&] {
        // An unreadable file counts as empty text here and gives no message; onLoadClicked reads
        // the file again and does report it.
        std::string text = zv::records::readFile(profileFile()).value_or(std::string());
        for (const std::string& name : aw::profileNames(text)) profileList->addItem(zv::toQt(name));
    });
    auto& v = zv::programState();
    for (int i = 0; i < aw::kIdeaCount; ++i) zv::quietly([&] { setIdeaBox(i, aw::ideaText(v, i)); });
    for (int t = 0; t < aw::kTraitCount; ++t) {
        zv::quietly([&] {
            int32_t value = 0;
            // Text that holds no whole number leaves the slider at 0. A number beyond the range is
            // cut by the slider: "25" moves it from 0 to 10, and its handler then writes "10" back
            // into the settings.
            if (aw::sliderValueOf(aw::traitValue(v, t), value)) setSlider(t, value);
        });
    }
    // Only switches that are on are set, since the boxes start cleared. The numbers 3 to 12 are
    // the traits of the ten ideas.
    for (int t : {int(aw::kHorny), int(aw::kEgo), int(aw::kLove), 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        if (aw::behaveSwitch(v, t)) zv::quietly([&] { setSwitchBox(t, true); });
    const aw::AwarenessState& state = aw::awarenessState();
    // The box shows the interval in use, the one its emptied text falls back to.
    zv::quietly([&] { schitzoIntervalBox->setText(QString::number(state.schitzoInterval)); });
    if (state.schitzoOn) {
        zv::quietly([&] {
            randomTimer->setEnabled(true);
            // Ticking the box runs onSchitzoToggled, so the sliders, texts and switches must be
            // filled in before this point: what is kept there is what comes back when the mode
            // ends.
            schitzoCheck->setChecked(true);
            randomTimer->setInterval(state.schitzoInterval);
        });
    }
    if (state.ideasOnly) zv::quietly([&] { ideasOnlyCheck->setChecked(true); });
}

// Closing ends the Schitzo mode as unticking does: her awareness of before comes back and the
// working record leaves the file, so no random draw outlives the window that shows it.
void AwarenessWindow::onUnload(bool&) {
    // Done before the test of schitzoOn, so the interval box is closed whether or not the mode
    // runs.
    zv::closeTypedNumberBox(schitzoIntervalBox, schitzoInterval_);
    if (!aw::awarenessState().schitzoOn) return;
    // The controls must still exist here, because the kept awareness is put back through them and
    // their handlers.
    endSchitzoMode();
    // At exit the advice to keep the window open would come too late to follow.
    if (!zv::programState().shuttingDown) zv::showNoticeAsWindowCloses(kSchitzoEnded, this);
}

void AwarenessWindow::endSchitzoMode() {
    if (schitzoCheck->isChecked()) schitzoCheck->setChecked(false);
    else if (aw::awarenessState().schitzoOn) onSchitzoToggled();
}

void AwarenessWindow::onTraitSliderChanged(int trait) {
    // Passes on the slider's own value, not the one asked for, so the settings and the engine get
    // the number after it was cut to the range.
    aw::onSliderChanged(zv::programState(), zv::engine(), trait, traitSliders[trait]->value());
}

void AwarenessWindow::onIdeaTextChanged(int idea) {
    // A refusal returns before anything is stored, so the settings and the engine keep the last
    // accepted text. That text is what is handed to both checks.
    if (zv::refuseUnstorableLetter(ideaBoxes[idea], aw::ideaText(zv::programState(), idea), "idea")) return;
    // The idea is a line of the settings file: a line break typed or pasted would end it there.
    if (!puttingIdea_ &&
        zv::refuseRecordBreak(ideaBoxes[idea], aw::ideaText(zv::programState(), idea), "idea", "", "the settings file"))
        return;
    aw::onIdeaTextChanged(zv::programState(), zv::engine(), idea, zv::fromQt(ideaBoxes[idea]->text()));
}

void AwarenessWindow::onBehaveSwitchToggled(int trait) {
    aw::onSwitchToggled(zv::programState(), trait, behaveChecks[trait]->isChecked());
}

void AwarenessWindow::onIdeasOnlyToggled() {
    aw::onIdeasOnlyToggled(aw::awarenessState(), zv::engine(), ideasOnlyCheck->isChecked());
}

// An empty name stands for no chosen row, and the callers test for that.
std::string AwarenessWindow::chosenName() const {
    const QListWidgetItem* item = zv::chosenItem(profileList);
    return item ? zv::fromQt(item->text()) : std::string();
}

void AwarenessWindow::onLoadClicked() {
    const std::string name = chosenName();
    if (name.empty()) return;
    // The file is read anew at each LOAD, so changes made since the list was filled count. A
    // listed name may therefore have no record any more, in which case its row is taken off.
    const std::optional<std::string> text = zv::records::readFile(profileFile());
    if (!text) return tell(zv::records::FileOutcome::Unreadable);
    const std::optional<aw::ProfileFields> fields = aw::readProfile(*text, name);
    if (!fields) return takeGoneRow(name);
    aw::putProfile(*fields, zv::programState(), [this]() -> aw::TraitControls& { return *this; }, nullptr);
}

void AwarenessWindow::onSaveOverClicked() {
    const std::string name = chosenName();
    if (!name.empty()) {
        // Checked before the file is touched: values that cannot be stored leave the old record as
        // it was.
        const std::string problem = aw::storeProblem(name, zv::programState());
        if (!problem.empty()) {
            zv::showMessage(problem);
            return;
        }
        // A record that went from the file since it was listed is stored anew, so nothing is lost.
        return tell(zv::records::store(profileFile(), name, aw::profileBody(name, zv::programState(), *this)));
    }
    // With no row chosen, saveOver gets no name and an empty body, and its outcome is told like
    // any other.
    tell(zv::records::saveOver(profileFile(), std::nullopt, {}));
}

void AwarenessWindow::onSaveAsClicked() {
    SaveAwarenessProfileWindow& dialog = saveAwarenessProfileWindow();
    // The call returns at once, without waiting for the user to save. Raising brings the dialog
    // forward when it is already open behind another window.
    dialog.show();
    dialog.raise();
}

void AwarenessWindow::onDeleteClicked() {
    QListWidgetItem* item = zv::chosenItem(profileList);
    const std::string name = item ? zv::fromQt(item->text()) : std::string();
    if (name.empty()) return;
    // A row of the sequencer that names a profile no longer there applies nothing: the user decides.
    if (const std::string use = awarenessProfileUse(name); !use.empty()) {
        const zv::MessageResult answer = zv::showMessage(
            "The awareness profile \"" + name + "\" is used by " + use + ". A row whose profile is gone goes on with "
            "the awareness as it is. Delete \"" + name + "\" all the same?",
            zv::MessageButtons::YesNo, "Delete Profile?");
        if (answer != zv::MessageResult::Yes) return;
    }
    // The file is changed first and the list follows its outcome. Whether the row goes is the
    // removal's own answer, while the change event is sent only when the file was really written.
    const zv::records::RowRemoval removal = zv::records::removeRow(profileFile(), name);
    if (removal.outcome == zv::records::FileOutcome::NotFound) return takeGoneRow(name);
    tell(removal.outcome);
    if (removal.rowGoes) zv::takeRow(profileList, item);
    if (removal.outcome == zv::records::FileOutcome::Written) zv::programEvents().awarenessProfilesChanged();
}

void AwarenessWindow::takeGoneRow(const std::string& name) {
    zv::showMessage(zv::records::goneMessage("profile", name, aw::kProfileFile));
    // The row is looked up by name because the callers pass only the name, not the list item.
    zv::takeRow(profileList, zv::rowNamed(profileList, name));
}

void AwarenessWindow::onIdeasOnlyHelpClicked() { zv::showMessage(kIdeasOnlyHelp); }

void AwarenessWindow::onSequencerClicked() { showSequencerWindow(); }

void AwarenessWindow::onRandomizeClicked() {
    randomizer.onRandomizeClicked(*this, zv::programState(), randomSource());
}

void AwarenessWindow::onRandomTick() {
    // The mode's state is passed at each tick, so a timer started for the Schitzo mode goes on,
    // while one that serves neither use is stopped by onTick.
    randomizer.onTick(*this, zv::programState(), randomSource(), aw::awarenessState().schitzoOn);
}

void AwarenessWindow::onSchitzoIntervalChanged() {
    // The box takes 0 to 32767, so the number fits 16 bits.
    const auto interval = static_cast<int16_t>(zv::typedNumberBoxChanged(schitzoIntervalBox, schitzoInterval_));
    aw::awarenessState().schitzoInterval = interval;
    randomTimer->setInterval(interval);
}

// Runs for both directions and goes by the box's present state. Starting keeps the awareness in
// the file before the first draw can change it; ending stops the draws before putting it back.
void AwarenessWindow::onSchitzoToggled() {
    aw::AwarenessState& state = aw::awarenessState();
    auto& v = zv::programState();
    if (schitzoCheck->isChecked()) {
        // The awareness must be kept whole to come back: without that the mode does not start.
        std::string problem = aw::storeProblem(aw::kTemporaryProfile, v);
        if (problem.empty()) {
            // Reached only when the values can be stored, so a refusal leaves the file alone. An
            // empty problem after this line means the record was written.
            problem = zv::records::problemMessage(aw::keepAwareness(profileFile(), v, *this), profileFile());
        }
        if (!problem.empty()) {
            zv::showMessage(problem);
            // Without the blocker, clearing the box would call this handler again, and its ending
            // branch would try to restore an awareness that was never kept.
            const QSignalBlocker quiet(schitzoCheck);
            schitzoCheck->setChecked(false);
            return;
        }
        // With Universe Code unticked, a tick that finds this false stops the timer, so the mode
        // would end after one draw.
        state.schitzoOn = true;
        randomTimer->setEnabled(true);
        return;
    }
    state.schitzoOn = false;
    randomTimer->setEnabled(false);
    // The mode's ticks go into the same counter as those of a Universe Code run. Left at 40, it
    // would end the next run of 3 on its first tick, since 41 is above 6.
    randomizer.ticksCounted = 0;
    // The awareness is put back through the controls, so their handlers bring the settings and the
    // engine back too.
    tell(aw::restoreAwareness(profileFile(), v, *this));
}

void AwarenessWindow::setSlider(int trait, int32_t value) { traitSliders[trait]->setValue(value); }
int32_t AwarenessWindow::slider(int trait) { return traitSliders[trait]->value(); }
void AwarenessWindow::setIdeaBox(int idea, const std::string& text) {
    const QString shown = zv::toQt(text);
    // An unchanged text is left alone, so the box is not rewritten and its handler does not run.
    if (ideaBoxes[idea]->text() == shown) return;
    // The handler runs inside setText, so the flag has to be set before it. The rollback gives the
    // old value back on leaving, also when an exception passes through.
    const QScopedValueRollback putting(puttingIdea_, true);
    ideaBoxes[idea]->setText(shown);
}
std::string AwarenessWindow::ideaBox(int idea) { return zv::fromQt(ideaBoxes[idea]->text()); }
void AwarenessWindow::setSwitchBox(int trait, bool ticked) { behaveChecks[trait]->setChecked(ticked); }
bool AwarenessWindow::switchBox(int trait) { return behaveChecks[trait]->isChecked(); }

bool AwarenessWindow::universeCodeTicked() { return universeCodeCheck->isChecked(); }
std::string AwarenessWindow::countBoxText() { return zv::numberBoxText(universeCountBox->text()); }
void AwarenessWindow::setTimerOn(bool on) { randomTimer->setEnabled(on); }
void AwarenessWindow::showBrainFrame(int frame) { brainPicture->setPixmap(QPixmap::fromImage(brainFrame(frame))); }
void AwarenessWindow::message(const std::string& text) { zv::showMessage(text); }

void endSchitzoMode() {
    // Only a loaded window is asked, so ending the mode at exit does not create one.
    if (AwarenessWindow* window = zv::formIfLoaded<AwarenessWindow>()) window->endSchitzoMode();
}

bool applyAwarenessProfile(const std::string& name) {
    // An unreadable file is treated as empty text, so this function shows no message of its own
    // about it.
    std::string text = zv::records::readFile(profileFile()).value_or(std::string());
    return aw::applyProfile(text, name, zv::programState(), zv::engine(),
                            []() -> aw::TraitControls& { return awarenessWindow(); });
}
