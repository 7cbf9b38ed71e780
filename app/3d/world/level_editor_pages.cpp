/*
 * Builds the level editor's tab pages and carries traffic both ways between their controls and the
 * editor. The constructor runs the page builders, which create the controls, place them and
 * connect the ones in use. A user's action goes from a Qt signal through handle() to the editor,
 * or is dropped while no editor is set. In the other direction the editor calls the view methods,
 * which write straight into the controls the builders stored. Writing a new text or tick emits the
 * same signal as a user's change, so the editor hears of its own writes to the connected boxes.
 */
#include "3d/world/level_editor_pages.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include "3d/world/level_editor_panel.h"
#include "3d/world/object_panel.h"
#include "controls/number_box.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/qttext.h"

namespace zv::world {

namespace {

constexpr const char* kOwner = "RoomWindow";
// The tab strip's places count from its top, above the two rows of tabs; a page starts below them.
constexpr int kTabRowsLayoutUnits = 600;

// Only the top moves: 900 in the strip becomes 300 on the page, and anything under 600 stops at 0.
// Controls inside a group box count from that box, so they take layoutRect directly.
QRect onPage(int left, int top, int width, int height) {
    return layoutRect(left, std::max(0, top - kTabRowsLayoutUnits), width, height);
}

// Hands the widget back in its own type, so a control can be created, placed and stored in one
// expression. The place is relative to the parent the widget was created with.
template <typename W>
W* placed(W* widget, const QRect& place) {
    widget->setGeometry(place);
    return widget;
}

QPushButton* button(QWidget* parent, const char* caption, const QRect& place) {
    return placed(new QPushButton(caption, parent), place);
}

QLabel* label(QWidget* parent, const char* caption, const QRect& place) {
    return placed(new QLabel(caption, parent), place);
}

QCheckBox* checkBox(QWidget* parent, const char* caption, const QRect& place) {
    return placed(new QCheckBox(caption, parent), place);
}

// A page in a strip lower than its controls reach (a room opened smaller than its full size) scrolls,
// so every control stays whole and in reach; in a strip tall enough it shows as it is.
QScrollArea* scrolling(QWidget* page) {
    // Covers the page's direct children as they stand now, so the page must be completely built
    // before it comes here; a control added later would not widen the scrolled area.
    const QRect controls = page->childrenRect();
    // QRect's right and bottom are the last pixels inside, hence the + 1: a control at x 10 and
    // 100 wide has right 109 and needs a page 110 wide. Measuring from the page's origin keeps the
    // margin to the left and above.
    page->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page grows with the strip but never below the minimum set above; that minimum is what
    // makes the scroll bars appear.
    area->setWidgetResizable(true);
    // The area takes ownership of the page and deletes it with itself.
    area->setWidget(page);
    return area;
}

// A control no handler serves: shown as the panel has it, but not to be used.
template <typename W>
W* inert(W* widget) {
    // Qt disables a widget's children along with it, so one call on a group box or a bare
    // container covers whatever is inside.
    widget->setEnabled(false);
    return widget;
}

}  // namespace

// One chooser is shared by every instance and handed out by reference, so an assignment through it
// replaces the dialog for the whole program until another is assigned.
LevelEditorPages::FileChooser& LevelEditorPages::fileChooser() {
    static FileChooser chooser = [](const std::string& folder, const std::string& filter) -> std::optional<std::string> {
        const QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(folder),
                                                            QString::fromStdString(filter));
        // Qt answers a cancelled dialog with an empty string; it becomes nullopt here, so this
        // chooser never returns an empty path.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.toStdString();
    };
    return chooser;
}

// Qt reads the patterns from the brackets in the caption, so the part after the first bar is
// dropped; without a bar the whole text is used. Each semicolon in the caption turns into a space,
// also one outside the brackets.
std::string LevelEditorPages::qtFilter(const char* filter) {
    std::string text(filter);
    const size_t bar = text.find('|');
    std::string caption = bar == std::string::npos ? text : text.substr(0, bar);
    for (char& c : caption)
        if (c == ';') c = ' ';
    return caption;
}

// The tab widget becomes this object's QObject parent and deletes it, so the object has to be
// created with new and not deleted by a second owner. Every control pointer the view methods use
// is set by the page builders called here.
LevelEditorPages::LevelEditorPages(QTabWidget* tabWidget) : QObject(tabWidget), tabs(tabWidget) {
    QFont font = tabs->font();
    font.setPointSize(8);
    tabs->setFont(font);
    // Six tabs side by side in the strip's width, none behind a scroll arrow.
    tabs->tabBar()->setStyleSheet("QTabBar::tab { padding: 3px 5px; }");
    tabs->setUsesScrollButtons(false);
    tabs->addTab(scrolling(buildLandscapePage()), "Landscape");
    tabs->addTab(scrolling(buildModelsPage()), "Models");
    tabs->addTab(scrolling(buildActorsPage()), "Actors");
    tabs->addTab(scrolling(buildTreesPage()), "Trees");
    tabs->addTab(scrolling(buildGrassPage()), "Grass");
    tabs->addTab(scrolling(buildLightsPage()), "Lights");
    // Tabs count from 0 in the order added above, so 4 is "Grass"; adding or moving a page before
    // it changes which one opens.
    tabs->setCurrentIndex(4);
}

// Each connected signal passes through here, so this one test covers the time before an editor is
// set: the event is dropped and not repeated later. The name goes to guarded together with kOwner
// to tell which handler was running.
void LevelEditorPages::handle(const char* name, const std::function<void(LevelEditor&)>& handler) {
    if (!editor_) return;
    zv::guarded(kOwner, name, [&] { handler(*editor_); });
}

QWidget* LevelEditorPages::buildLandscapePage() {
    auto* page = new QWidget;
    auto* frame = placed(new QGroupBox("Landscape Height and Scale", page), onPage(195, 900, 4815, 2925));
    label(frame, "Size", layoutRect(2235, 345, 540, 240));
    size8Button = button(frame, "8x8", layoutRect(480, 690, 930, 420));
    size16Button = button(frame, "16x16", layoutRect(1950, 705, 930, 420));
    size32Button = button(frame, "32x32", layoutRect(3480, 705, 930, 420));
    label(frame, "HeightTexture Value", layoutRect(345, 1425, 1680, 300));
    heightBox = placed(new QLineEdit(frame), layoutRect(2025, 1395, 510, 285));
    label(frame, "Landscape Scale", layoutRect(450, 1800, 1500, 300));
    scaleBox = placed(new QLineEdit(frame), layoutRect(2010, 1710, 510, 285));
    setScaleButton = button(frame, "Set", layoutRect(2625, 1485, 720, 375));
    heightMapButton = button(frame, "Load HeightMap", layoutRect(1875, 2295, 1515, 450));
    colorMapButton = button(page, "Load ColorMap", onPage(285, 3945, 1515, 495));
    skyButton = button(page, "Load Sky Texture", onPage(255, 4680, 1545, 495));

    // Every change of the text is passed on, whether typed or written by setLandscapeScaleText.
    // The "Set" button below sends no text of its own, so the editor has to learn the values from
    // this connection and the height box's.
    connect(scaleBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        handle("onScaleBoxChanged", [&](LevelEditor& e) { e.landscape().scaleBoxChanged(numberBoxText(text)); });
    });
    connect(heightBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        handle("onHeightBoxChanged", [&](LevelEditor& e) { e.landscape().heightBoxChanged(numberBoxText(text)); });
    });
    // The chunk count is captured by value because the click comes long after this builder has
    // returned.
    const auto sizeButton = [this](QPushButton* b, int chunks) {
        connect(b, &QPushButton::clicked, this, [this, chunks] {
            handle("onSizeClicked", [&](LevelEditor& e) { e.landscape().setSize(chunks); });
        });
    };
    sizeButton(size8Button, 8);
    sizeButton(size16Button, 16);
    sizeButton(size32Button, 32);
    connect(setScaleButton, &QPushButton::clicked, this,
            [this] { handle("onSetScaleClicked", [](LevelEditor& e) { e.landscape().setScaleAndHeight(); }); });
    connect(heightMapButton, &QPushButton::clicked, this,
            [this] { handle("onLoadHeightMapClicked", [](LevelEditor& e) { e.landscape().loadHeightMap(); }); });
    connect(colorMapButton, &QPushButton::clicked, this,
            [this] { handle("onLoadColorMapClicked", [](LevelEditor& e) { e.landscape().loadColorMap(); }); });
    connect(skyButton, &QPushButton::clicked, this,
            [this] { handle("onLoadSkyTextureClicked", [](LevelEditor& e) { e.landscape().loadSkyTexture(); }); });
    return page;
}

QWidget* LevelEditorPages::buildModelsPage() {
    auto* page = new QWidget;
    currentObjectLabel = label(page, kNoCurrentObject, onPage(90, 915, 4980, 435));
    auto* transforms = placed(new QGroupBox("Transforms", page), onPage(165, 1335, 1440, 1365));
    QFont bold = transforms->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    // The three options exclude one another because they share the group box as parent. None is
    // ticked here; choosePositionAndAllAxes ticks "Position".
    positionOption = placed(new QRadioButton("Position", transforms), layoutRect(90, 270, 1320, 330));
    rotationOption = placed(new QRadioButton("Rotation", transforms), layoutRect(90, 630, 1320, 330));
    scaleOption = placed(new QRadioButton("Scale", transforms), layoutRect(90, 990, 1320, 330));
    // The bold font goes on the options alone, so the group box's title keeps the font it had.
    for (QRadioButton* option : {positionOption, rotationOption, scaleOption}) option->setFont(bold);
    const char* captions[3] = {"PositionX", "PositionY", "PositionZ"};
    const int labelTops[3] = {1405, 1690, 1975};
    const char* axes[3] = {"X", "Y", "Z"};
    const int axisLefts[3] = {150, 645, 1185};
    const int boxTops[3] = {2290, 2650, 3025};
    const int setTops[3] = {2260, 2680, 3040};
    // Index i stands for X, Y and Z in that order in all the arrays here, and the cast to Axis
    // further down relies on the same order.
    for (int i = 0; i < 3; ++i) {
        transformLabels[i] = label(page, captions[i], onPage(1710, labelTops[i], 3300, 285));
        axisBoxes[i] = checkBox(page, axes[i], onPage(axisLefts[i], 2655, 480, 300));
        // Ticked before its toggled signal is connected, so the starting state sends nothing to
        // the editor.
        axisBoxes[i]->setChecked(true);
        typedBoxes[i] = placed(new QLineEdit(page), onPage(2970, boxTops[i], 1215, 300));
        typedSetButtons[i] = button(page, "Set", onPage(4290, setTops[i], 720, 330));
    }
    label(page, "Objects Available", onPage(450, 3180, 1800, 300));
    modelList = placed(new QListWidget(page), onPage(90, 3585, 2685, 1425));
    loadMeshButton = button(page, "Load Object As Mesh", onPage(2880, 3555, 2205, 495));
    inert(button(page, "Load Object As Actor", onPage(2880, 4170, 2205, 495)));
    currentIdLabel = label(page, kNoCurrentId, onPage(3120, 4995, 1710, 270));
    label(page, "Objects in Scene", onPage(675, 5190, 1800, 270));
    objectList = placed(new QListWidget(page), onPage(105, 5515, 2685, 2790));
    deleteButton = button(page, "Delete Object", onPage(2925, 5520, 1305, 345));
    inert(button(page, "Clone Object", onPage(2925, 5940, 1305, 345)));
    alphaFlagBox = checkBox(page, "Alpha Flag", onPage(3015, 6330, 1665, 435));
    // Disabling the group box also disables the check box and button put into it next.
    auto* water = inert(placed(new QGroupBox("Water Objects", page), onPage(2880, 6735, 2160, 1170)));
    checkBox(water, "Is a Water Object", layoutRect(120, 300, 1980, 300));
    button(water, "Load Alpha Map", layoutRect(120, 690, 1500, 375));
    inert(checkBox(page, "Is Invisible", onPage(3015, 7965, 1665, 345)));
    label(page, "Particles", onPage(720, 8330, 1320, 270));
    particleList = placed(new QListWidget(page), onPage(105, 8565, 2655, 1425));
    inert(button(page, "Load TVP File", onPage(3375, 8730, 1305, 375)));
    inert(button(page, "CloneTVP", onPage(3375, 9165, 1305, 375)));
    inert(button(page, "Delete TVP", onPage(3390, 9600, 1305, 375)));

    // When the choice moves, toggled fires twice: off for the old option and on for the new one.
    // Only the second is passed on, so the editor gets one setMode for each change. The name is
    // kept as a bare pointer, which holds because the callers pass string literals.
    const auto option = [this](QRadioButton* b, TransformMode mode, const char* name) {
        connect(b, &QRadioButton::toggled, this, [this, mode, name](bool on) {
            if (on) handle(name, [&](LevelEditor& e) { e.transforms().setMode(mode); });
        });
    };
    option(positionOption, TransformMode::Position, "onPositionModeChosen");
    option(rotationOption, TransformMode::Rotation, "onRotationModeChosen");
    option(scaleOption, TransformMode::Scale, "onScaleModeChosen");
    for (int i = 0; i < 3; ++i) {
        const auto axis = static_cast<Axis>(i);
        connect(axisBoxes[i], &QCheckBox::toggled, this, [this, axis](bool on) {
            handle("onAxisBoxClicked", [&](LevelEditor& e) { e.transforms().setAxisBox(axis, on ? 1 : 0); });
        });
        // The typed boxes have no connection of their own: their text is read at the click, so
        // half-typed values never reach the editor.
        connect(typedSetButtons[i], &QPushButton::clicked, this, [this, axis, i] {
            const std::string text = numberBoxText(typedBoxes[i]->text());
            handle("onSetTypedValueClicked", [&](LevelEditor& e) { e.setTypedValue(axis, text); });
        });
    }
    connect(loadMeshButton, &QPushButton::clicked, this, [this] {
        // A list can have a current item that is not selected. Such a row counts as no choice, and
        // the handler then runs with an empty string.
        const QListWidgetItem* item = modelList->currentItem();
        const std::string row = item && item->isSelected() ? fromQt(item->text()) : std::string();
        handle("onLoadAsMeshClicked", [&](LevelEditor& e) { e.objects().loadAsMesh(row); });
    });
    // itemClicked comes from the user's click only. chooseObjectRow and removeObjectRow also move
    // the selection, but they do not emit it and so do not call back into chooseRow.
    connect(objectList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const std::string row = fromQt(item->text());
        handle("onModelRowChosen", [&](LevelEditor& e) { e.objects().chooseRow(row); });
    });
    connect(deleteButton, &QPushButton::clicked, this,
            [this] { handle("onDeleteObjectClicked", [](LevelEditor& e) { e.objects().deleteChosen(); }); });
    // Also fires when setAlphaFlagTicked changes the tick, so alphaFlagChanged must cope with
    // being called while the editor is updating the view.
    connect(alphaFlagBox, &QCheckBox::toggled, this, [this](bool on) {
        handle("onAlphaFlagClicked", [&](LevelEditor& e) { e.objects().alphaFlagChanged(on); });
    });
    return page;
}

// Only the current actor label is stored, for showCurrentActor to write to. The other controls
// that could be used are inert and show fixed starting values.
QWidget* LevelEditorPages::buildActorsPage() {
    auto* page = new QWidget;
    auto* frame = placed(new QGroupBox("Actor Settings", page), onPage(90, 900, 5085, 2400));
    currentActorLabel = label(frame, kNoCurrentActor, layoutRect(150, 300, 4800, 285));
    inert(checkBox(frame, "Has Animation", layoutRect(150, 660, 2000, 300)));
    const char* captions[3] = {"Start Frame", "End Frame", "Speed"};
    const char* values[3] = {"0", "100", "0.001"};
    for (int i = 0; i < 3; ++i) {
        // Columns stand 1500 units apart, giving lefts of 150, 1650 and 3150; each box sits 300
        // units under its caption.
        label(frame, captions[i], layoutRect(150 + i * 1500, 1080, 1400, 285));
        inert(placed(new QLineEdit(values[i], frame), layoutRect(150 + i * 1500, 1380, 1200, 300)));
    }
    inert(button(frame, "Set", layoutRect(150, 1800, 720, 375)));
    inert(placed(new QListWidget(page), onPage(90, 3420, 5085, 2000)));
    return page;
}

QWidget* LevelEditorPages::buildTreesPage() {
    auto* page = new QWidget;
    // The frame is disabled before it has any children; a widget created inside a disabled parent
    // starts disabled too, so none of the controls below needs inert.
    auto* frame = inert(placed(new QGroupBox("Tree Options", page), onPage(90, 900, 5085, 2400)));
    checkBox(frame, "Populate Trees Automatically", layoutRect(150, 300, 3300, 300));
    checkBox(frame, "Tropical", layoutRect(150, 660, 1500, 300));
    checkBox(frame, "Deciduous", layoutRect(1650, 660, 1500, 300));
    checkBox(frame, "Pine", layoutRect(3150, 660, 1500, 300));
    button(frame, "Load Tree Placement Texture", layoutRect(150, 1080, 3300, 420));
    label(frame, "Tree Amount", layoutRect(150, 1650, 1200, 285));
    placed(new QLineEdit("50", frame), layoutRect(1400, 1620, 855, 315));
    button(frame, "Recompute", layoutRect(2400, 1590, 1200, 375));
    return page;
}

QWidget* LevelEditorPages::buildGrassPage() {
    auto* page = new QWidget;
    auto* frame = placed(new QGroupBox("Grass Options", page), onPage(90, 1075, 5085, 1485 + 450));
    grassBox = checkBox(frame, "Populate Grass Automatically", layoutRect(150, 255, 2850, 495));
    // Caption and place given here are replaced just below by the two-line caption and a taller
    // button that has room for it.
    bladeButton = button(frame, "Load Grass Blade Texture", layoutRect(2955, 255, 2040, 495));
    // The long captions wrap inside their buttons rather than being cut.
    bladeButton->setText("Load Grass Blade\nTexture");
    bladeButton->setGeometry(layoutRect(2955, 195, 2040, 600));
    // The visible caption now holds a line break, so the accessible name gives the caption again
    // in one line.
    bladeButton->setAccessibleName("Load Grass Blade Texture");
    label(frame, "Grass Amount", layoutRect(150, 1020, 1230, 240));
    grassCountBox = placed(new QLineEdit(frame), layoutRect(1410, 975, 855, 315));
    setGrassCountButton = button(frame, "Set", layoutRect(2355, 945, 600, 375));
    placementButton = button(frame, "Load Grass Placement Texture", layoutRect(2955, 885, 2040, 495));
    placementButton->setText("Load Grass Placement\nTexture");
    placementButton->setGeometry(layoutRect(2955, 855, 2040, 600));
    placementButton->setAccessibleName("Load Grass Placement Texture");

    // setGrassBoxTicked reaches this too, but only when it changes the tick: ticking a box that is
    // already on sends nothing.
    connect(grassBox, &QCheckBox::toggled, this, [this](bool on) {
        handle("onGrassBoxClicked", [&](LevelEditor& e) { e.landscape().grassBoxChanged(on); });
    });
    connect(bladeButton, &QPushButton::clicked, this,
            [this] { handle("onLoadGrassBladeClicked", [](LevelEditor& e) { e.landscape().loadGrassBlade(); }); });
    connect(placementButton, &QPushButton::clicked, this,
            [this] { handle("onLoadGrassPlacementClicked", [](LevelEditor& e) { e.landscape().loadGrassPlacement(); }); });
    // As with the scale box, each change is passed on at once, and the "Set" click afterwards
    // carries no number.
    connect(grassCountBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        handle("onGrassAmountChanged", [&](LevelEditor& e) { e.landscape().grassCountBoxChanged(numberBoxText(text)); });
    });
    connect(setGrassCountButton, &QPushButton::clicked, this,
            [this] { handle("onSetGrassAmountClicked", [](LevelEditor& e) { e.landscape().setGrassCount(); }); });
    return page;
}

QWidget* LevelEditorPages::buildLightsPage() {
    auto* page = new QWidget;
    // One disabled container holds the whole page, so everything placed in it is disabled as well.
    // It is the page's only direct child, which makes its size the one that scrolling() measures.
    auto* all = inert(new QWidget(page));
    // A top of 600 comes out as 0 on the page. The height is provisional and is cut down at the
    // end of this method.
    all->setGeometry(onPage(0, 600, 5430, 9500));
    placed(new QListWidget(all), layoutRect(90, 150, 2400, 1500));
    const char* buttons[5] = {"Add Directional Light", "Add Point Light", "Add Spot Light", "Delete Light",
                              "Move Camera to Light Position"};
    // Tops run 150, 570, 990, 1410 and 1830, so the last button ends at 2205, clear of the groups
    // that start at 2400.
    for (int i = 0; i < 5; ++i) button(all, buttons[i], layoutRect(2600, 150 + i * 420, 2700, 375));
    auto* transforms = placed(new QGroupBox("Transforms", all), layoutRect(90, 2400, 2400, 900));
    placed(new QRadioButton("Position", transforms), layoutRect(120, 270, 1800, 285))->setChecked(true);
    placed(new QRadioButton("Rotation", transforms), layoutRect(120, 570, 1800, 285));
    auto* vector = placed(new QGroupBox("Directional Light Vector Values", all), layoutRect(90, 3400, 5200, 1300));
    auto* light = placed(new QGroupBox("Current Light Properties", all), layoutRect(90, 4800, 5200, 3700));
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) label(vector, axes[i], layoutRect(150, 300 + i * 300, 300, 285));
    label(light, "Current Light:", layoutRect(150, 300, 4800, 285));
    const char* colours[3] = {"RED Intensity:", "GREEN Intensity:", "BLUE Intensity:"};
    for (int i = 0; i < 3; ++i) label(light, colours[i], layoutRect(150, 660 + i * 360, 2400, 285));
    const char* names[3] = {"Light Name", "Radius", "Specular"};
    const char* values[3] = {"Light", "5000", "1"};
    // Lefts are 150, 1800 and 3450; the last box ends at 4850, inside the group's width of 5200.
    for (int i = 0; i < 3; ++i) {
        label(light, names[i], layoutRect(150 + i * 1650, 1860, 1500, 285));
        placed(new QLineEdit(values[i], light), layoutRect(150 + i * 1650, 2160, 1400, 300));
    }
    checkBox(light, "Cast Shadow", layoutRect(150, 2640, 2000, 300));
    button(light, "Record to Level File", layoutRect(150, 3060, 2400, 420));
    // As large as its controls reach, so the page scrolls no further than they do.
    const QRect controls = all->childrenRect();
    all->resize(controls.right() + 1, controls.bottom() + 1);
    return page;
}

// ---- LevelEditorView

void LevelEditorPages::setLandscapeScaleText(const std::string& text) { scaleBox->setText(toQt(text)); }
// setText emits textChanged when the text differs, so the editor's heightBoxChanged runs before
// this call returns. The scale and grass count setters act in the same way.
void LevelEditorPages::setLandscapeHeightText(const std::string& text) { heightBox->setText(toQt(text)); }
void LevelEditorPages::setGrassCountText(const std::string& text) { grassCountBox->setText(toQt(text)); }
void LevelEditorPages::setGrassBoxTicked(bool ticked) { grassBox->setChecked(ticked); }

// Replaces the whole list. Clearing also drops the selection, so "Load Object As Mesh" sends an
// empty row until the user picks again.
void LevelEditorPages::setModelRows(const std::vector<std::string>& rows) {
    modelList->clear();
    for (const std::string& row : rows) modelList->addItem(toQt(row));
}

void LevelEditorPages::clearParticleRows() { particleList->clear(); }

// The row goes to the end of the list. Row numbers used by the methods below count from 0 in this
// order, and a removal moves the later ones up by one.
void LevelEditorPages::addObjectRow(const std::string& row) { objectList->addItem(toQt(row)); }

void LevelEditorPages::removeObjectRow(int row) {
    // takeItem only detaches the item and leaves it to the caller to delete. For a row out of
    // range it returns null, and deleting null does nothing.
    delete objectList->takeItem(row);
    // Qt makes a neighbouring row current after a removal. Both steps clear that, so
    // chosenObjectRow answers -1 and a second "Delete Object" does not find the neighbour chosen.
    objectList->clearSelection();
    objectList->setCurrentRow(-1);
}

void LevelEditorPages::chooseObjectRow(int row) {
    objectList->setCurrentRow(row);
    // chosenObjectRow asks for a row that is both current and selected, so the selection is set
    // explicitly. A row out of range has no item and selects nothing.
    if (QListWidgetItem* item = objectList->item(row)) item->setSelected(true);
}

// Returns -1 when there is no current row or when the current one is not selected, the same test
// the mesh button applies to its list.
int LevelEditorPages::chosenObjectRow() {
    const QListWidgetItem* item = objectList->currentItem();
    return item && item->isSelected() ? objectList->row(item) : -1;
}

void LevelEditorPages::showCurrentObject(const std::string& text) { currentObjectLabel->setText(toQt(text)); }
void LevelEditorPages::showCurrentId(const std::string& text) { currentIdLabel->setText(toQt(text)); }
void LevelEditorPages::showCurrentActor(const std::string& text) { currentActorLabel->setText(toQt(text)); }

void LevelEditorPages::showTransformLabels(const TransformLabels& labels) {
    transformLabels[0]->setText(toQt(labels.x));
    transformLabels[1]->setText(toQt(labels.y));
    transformLabels[2]->setText(toQt(labels.z));
}

bool LevelEditorPages::alphaFlagTicked() { return alphaFlagBox->isChecked(); }
void LevelEditorPages::setAlphaFlagTicked(bool ticked) { alphaFlagBox->setChecked(ticked); }

// Only boxes that were off emit toggled, and likewise the option. If everything already stands
// this way the editor hears nothing, so this call cannot be relied on to reset its transforms;
// LevelEditor::populate sets those directly.
void LevelEditorPages::choosePositionAndAllAxes() {
    for (QCheckBox* box : axisBoxes) box->setChecked(true);
    positionOption->setChecked(true);
}

// Goes through the shared chooser, so a replacement put there serves this too. A cancelled dialog
// comes back as nullopt.
std::optional<std::string> LevelEditorPages::chooseFile(const char* filter) {
    return fileChooser()(levelsFolder_, qtFilter(filter));
}

}  // namespace zv::world
