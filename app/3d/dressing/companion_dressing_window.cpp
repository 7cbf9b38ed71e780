/*
 * Builds the companion's dressing room from buttons, sliders, check boxes and lists, and ties them
 * to the rules object the window owns. The constructor lays out the controls and makes the
 * connections but fills in no values; onLoad then loads the rules, fills the two lists and calls
 * refresh. From there a change by the user runs from the widget through a guarded slot into the
 * rules, while refresh carries values the other way with signals blocked, so showing a value does
 * not send it back as a change. The colour buttons go round the rules and open the shared colour
 * picker.
 */
#include "3d/dressing/companion_dressing_window.h"

#include <QEvent>
#include <QGroupBox>

#include "3d/dressing/dressing_rooms.h"
#include "3d/dressing/dressing_widgets.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/qttext.h"

using zv::dressing::BodyShape;
using zv::dressing::captionedSlider;
using zv::dressing::CompanionGarment;
using zv::dressing::connectChoiceLists;
using zv::dressing::fillList;
using zv::dressing::SeeThrough;
using zv::dressing::setQuietly;

namespace {

// Names both the form and its guarded slots, so a throw in a handler is reported under this
// window.
constexpr const char* kCompanionDressingRoomWindowName = "CompanionDressingRoomWindow";
// The constructor divides these by 15, which gives a fixed client area of 416 by 559.
constexpr int kCompanionClientWidth = 6240, kCompanionClientHeight = 8385;  // layout units

// The order is that of ColorPart, because the button's index is cast to it: two captions swapped
// here would each open the picker for the other's part.
constexpr const char* kColorCaptions[6] = {"Bra", "Panties", "Finger Nails", "Toe Nails", "Necklace String",
                                           "Necklace Beads"};
// Runs parallel to kCompanionGarmentRow: the same index picks the caption here and the garment in
// the handler and in refresh, so both must be reordered together.
constexpr const char* kCompanionGarmentCaptions[5] = {" Jeans", "Sneakers", "Sweater", "Marriage Ring", "Horns"};
constexpr const char* kHairStyleCaptions[3] = {"Long Hair", "Bobbed", "Curly Hair"};

}  // namespace

CompanionDressingRoomWindow::CompanionDressingRoomWindow()
    : zv::Form(kCompanionDressingRoomWindowName, nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      rules_(std::make_unique<zv::dressing::CompanionDressingRoom>(zv::dressing::dressingActions())) {
    using zv::layoutRect;
    setWindowTitle("Dressing Room Zuva");
    setFixedSize(kCompanionClientWidth / 15, kCompanionClientHeight / 15);

    auto* colors = new QGroupBox("Change Color", this);
    colors->setGeometry(layoutRect(120, 60, 3240, 1560));
    for (int i = 0; i < 6; ++i) {
        colorButtons[i] = new QPushButton(kColorCaptions[i], colors);
        // Two columns and three rows: button 3 has column 1 and row 1, so it lies at left 120 +
        // 1530 = 1650 and top 330 + 420 = 750.
        colorButtons[i]->setGeometry(layoutRect(120 + (i % 2) * 1530, 330 + (i / 2) * 420, 1440, 375));
        const auto part = static_cast<zv::dressing::ColorPart>(i);
        // The part is copied into the handler, so each button keeps its own after the loop has
        // moved on.
        connect(colorButtons[i], &QPushButton::clicked, this, zv::guardedSlot(kCompanionDressingRoomWindowName, "onColorButtonClicked", [part] {
                    zv::dressing::openColorPicker(zv::dressing::colorPartKey(part));
                }));
    }
    auto* seeThrough = new QGroupBox("Transparency", this);
    seeThrough->setGeometry(layoutRect(3480, 60, 2640, 1560));
    braSeeThroughSlider = captionedSlider(seeThrough, "Bra", 120, 300, 2400);
    pantiesSeeThroughSlider = captionedSlider(seeThrough, "Panties", 120, 930, 2400);

    for (int i = 0; i < 5; ++i) {
        garmentBoxes[i] = new QCheckBox(kCompanionGarmentCaptions[i], this);
        // "Marriage Ring" is the longest caption: it takes the rest of the row.
        constexpr int kLefts[4] = {120, 1380, 2640, 3900};
        // Box 3 starts at 3900 and is 2220 wide, so it ends at 6120, level with the right edge of
        // the groups below. Box 4 no longer fits and starts a second row at 2040.
        garmentBoxes[i]->setGeometry(i < 4 ? layoutRect(kLefts[i], 1710, i < 3 ? 1260 : 2220, 300) : layoutRect(120, 2040, 1260, 300));
    }

    auto* skirt = new QGroupBox("Skirt", this);
    skirt->setGeometry(layoutRect(120, 2400, 6000, 1560));
    skirtBox = new QCheckBox("Skirt On", skirt);
    skirtBox->setGeometry(layoutRect(120, 330, 1500, 300));
    skirtHueSlider = captionedSlider(skirt, "Hue", 1800, 300, 4000);
    skirtSeeThroughSlider = captionedSlider(skirt, "Transparency", 1800, 930, 4000);

    auto* girl = new QGroupBox("Girl", this);
    girl->setGeometry(layoutRect(120, 4080, 6000, 2400));
    skinSetList = new QListWidget(girl);
    skinSetList->setGeometry(layoutRect(120, 330, 2400, 1950));
    hairColorList = new QListWidget(girl);
    hairColorList->setGeometry(layoutRect(2640, 330, 1560, 1950));
    for (int i = 0; i < 3; ++i) {
        hairStyleBoxes[i] = new QCheckBox(kHairStyleCaptions[i], girl);
        hairStyleBoxes[i]->setGeometry(layoutRect(4380, 390 + i * 450, 1560, 300));
    }

    bustSlider = captionedSlider(this, "Breast Size", 120, 6600, 2880);
    faceSlider = captionedSlider(this, "Sorvela Face Morph", 3240, 6600, 2880);
    hipsSlider = captionedSlider(this, "Butt Size", 120, 7380, 2880);
    elfEarsSlider = captionedSlider(this, "Elf Ears", 3240, 7380, 2880);
    // The top of 8400 is past the client height of 8385, and the fixed size keeps the user from
    // stretching the window down to it.
    wildSlider = captionedSlider(this, "Wild Face", 120, 8400, 2880);

    // This helper is gone when the constructor returns, so the slot it connects copies the window
    // pointer and the material instead of referring to the helper's parameters.
    auto onSeeThrough = [this](QSlider* s, SeeThrough m) {
        connect(s, &QSlider::valueChanged, this,
                zv::guardedSlot(kCompanionDressingRoomWindowName, "onSeeThroughMoved", [this, m](int v) { rules().onSeeThroughMoved(m, v); }));
    };
    onSeeThrough(braSeeThroughSlider, SeeThrough::Bra);
    onSeeThrough(pantiesSeeThroughSlider, SeeThrough::Panties);
    onSeeThrough(skirtSeeThroughSlider, SeeThrough::Skirt);
    auto onShape = [this](QSlider* s, BodyShape shape) {
        connect(s, &QSlider::valueChanged, this,
                zv::guardedSlot(kCompanionDressingRoomWindowName, "onShapeMoved", [this, shape](int v) { rules().onShapeMoved(shape, v); }));
    };
    onShape(bustSlider, BodyShape::Bust);
    onShape(faceSlider, BodyShape::Face);
    onShape(hipsSlider, BodyShape::Hips);
    onShape(elfEarsSlider, BodyShape::ElfEars);
    onShape(wildSlider, BodyShape::Wild);
    connect(skirtHueSlider, &QSlider::valueChanged, this,
            zv::guardedSlot(kCompanionDressingRoomWindowName, "onSkirtHueMoved", [this](int v) { rules().onSkirtHueMoved(v); }));
    // Dragging reaches the rules through valueChanged; the end of a drag is caught separately as a
    // mouse release in eventFilter.
    skirtHueSlider->installEventFilter(this);

    for (int i = 0; i < 5; ++i) {
        const CompanionGarment g = zv::dressing::kCompanionGarmentRow[i];
        connect(garmentBoxes[i], &QCheckBox::toggled, this,
                zv::guardedSlot(kCompanionDressingRoomWindowName, "onGarmentToggled", [this, g](bool on) { rules().onGarmentToggled(g, on); }));
    }
    // The skirt has its own box outside the garment row, so it is connected by name here and set
    // by name in refresh.
    connect(skirtBox, &QCheckBox::toggled, this, zv::guardedSlot(kCompanionDressingRoomWindowName, "onGarmentToggled", [this](bool on) {
                rules().onGarmentToggled(CompanionGarment::Skirt, on);
            }));
    for (int i = 0; i < 3; ++i)
        connect(hairStyleBoxes[i], &QCheckBox::toggled, this,
                zv::guardedSlot(kCompanionDressingRoomWindowName, "onHairStyleToggled", [this, i](bool on) {
                    // Hair types count from 1 while the boxes count from 0: the "Curly Hair" box,
                    // index 2, sends type 3.
                    rules().onHairStyleToggled(i + 1, on);
                    // The three styles are independent check boxes, so the others are set again
                    // from what the rules now hold. The quiet setters keep this from calling the
                    // handler anew.
                    refresh();
                }));
    // The handlers keep a reference to the rules, not a copy, so the object in rules_ must not be
    // replaced once this has run.
    connectChoiceLists(this, kCompanionDressingRoomWindowName, skinSetList, hairColorList, rules());
}

// The order matters: load provides the entries, the lists must hold them before refresh can find
// the chosen ones, and refresh comes last.
void CompanionDressingRoomWindow::onLoad() {
    rules().load();
    fillList(skinSetList, rules().controls().skinSets);
    fillList(hairColorList, rules().controls().hairColors);
    refresh();
}

// Leaves the lists' entries as onLoad filled them; only the values and the chosen entries are set
// again.
void CompanionDressingRoomWindow::showLook() {
    rules().update();
    refresh();
}

// Sees the release before the slider does, and passes it on to the base class so that the slider
// can still end its drag. A hue changed with the keyboard brings no mouse release, so it reaches
// the rules only through onSkirtHueMoved.
bool CompanionDressingRoomWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == skirtHueSlider && event->type() == QEvent::MouseButtonRelease)
        zv::guarded(kCompanionDressingRoomWindowName, "onSkirtHueReleased", [this] { rules().onSkirtHueReleased(); });
    return zv::Form::eventFilter(watched, event);
}

// A new control needs a line here as well as its connection, or it will not follow the look when
// showLook runs.
void CompanionDressingRoomWindow::refresh() {
    const zv::dressing::CompanionControls& c = rules().controls();
    setQuietly(braSeeThroughSlider, c.braSeeThrough);
    setQuietly(pantiesSeeThroughSlider, c.pantiesSeeThrough);
    setQuietly(skirtSeeThroughSlider, c.skirtSeeThrough);
    setQuietly(skirtHueSlider, c.skirtHue);
    setQuietly(bustSlider, c.bust);
    setQuietly(faceSlider, c.face);
    setQuietly(hipsSlider, c.hips);
    setQuietly(elfEarsSlider, c.elfEars);
    setQuietly(wildSlider, c.wild);
    for (int i = 0; i < 5; ++i) setQuietly(garmentBoxes[i], rules().garmentTicked(zv::dressing::kCompanionGarmentRow[i]));
    setQuietly(skirtBox, rules().garmentTicked(CompanionGarment::Skirt));
    for (int i = 0; i < 3; ++i) setQuietly(hairStyleBoxes[i], c.hairStyles[i]);
    // These need the entry exactly as the list spells it; a text the list lacks leaves nothing
    // chosen.
    zv::dressing::showChosen(skinSetList, c.skinSetChosen);
    zv::dressing::showChosen(hairColorList, c.hairColorChosen);
}

// Opening the room goes through this call, whereas updateCompanionDressingRoom asks for the window
// only if it is loaded, so that applying a look does not create it.
CompanionDressingRoomWindow& companionDressingRoomWindow() { return zv::form<CompanionDressingRoomWindow>(); }

bool companionDressingRoomWindowVisible() { return zv::formShown<CompanionDressingRoomWindow>(); }
