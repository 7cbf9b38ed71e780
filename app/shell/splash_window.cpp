#include "shell/splash_window.h"

#include <QCloseEvent>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "chat/chat_window.h"
#include "shell/main_window.h"
#include "platform/datafolder.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "platform/qttext.h"
#include "platform/single_instance.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "skins/window_shape.h"
#include "shell/intro_window.h"
#include "shell/startup_load.h"
#include "platform/system_info.h"
#include "platform/trace.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/text.h"

SplashWindow& splashWindow() { return zv::form<SplashWindow>(); }

// Outside any namespace, as the resource's start function is.
static void initSplashPictures() { Q_INIT_RESOURCE(splash_art); }

namespace {
constexpr const char* kSplashWindowName = "SplashWindow";

// The window's own pictures, drawn by the build and built into the program.
QImage splashPicture(const char* name) {
    return QImage(QStringLiteral(":/splash/") + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
}

QLabel* textOverPicture(QWidget* parent, const QString& text, const QRect& place, const char* font) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; font: %1;").arg(QLatin1String(font)));
    // A font taller than the place given would be cut off at the bottom: the label grows to fit it.
    label->ensurePolished();
    label->resize(place.width(), std::max(place.height(), label->fontMetrics().height()));
    // The run counter lies over the top of the start picture, which must still take the pointer.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
}  // namespace

SplashWindow::SplashWindow() : zv::Form(kSplashWindowName, nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setFixedSize(705, 404);
    setMouseTracking(true);
    initSplashPictures();
    background = splashPicture("SplashBackground.bmp");
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setBrush(QPalette::Window, QPixmap::fromImage(background));
    setPalette(look);
    zv::shapeWindow(this, background, kSplashMaskColour);

    startImage = QPixmap::fromImage(splashPicture("SplashStart.bmp"));
    startPicture = new zv::PictureArea(this);
    startPicture->setGeometry(12, 277, 226, 107);
    startPicture->setPixmap(startImage);
    // The quit badge is painted on the background; this area only takes the click.
    quitPicture = new zv::PictureArea(this);
    quitPicture->setGeometry(3, 12, 33, 29);
    // Wide enough for the largest counter the settings keep (32767).
    runNumberLabel = textOverPicture(this, QString(), QRect(16, 272, 222, 19), "bold 12pt 'Arial'");
    versionLabel = textOverPicture(this, QStringLiteral("v4.55"), QRect(232, 248, 63, 20), "bold 11pt 'Arial'");

    startHoverTimer = new zv::Timer(this, kSplashWindowName, "onStartHoverTick", 100, false);
    startHoverTimer->setTickHandler([this] { onStartHoverTick(); });

    startPicture->onMoved = zv::guardedSlot(kSplashWindowName, "onStartHovered", [this] { onStartHovered(); });
    startPicture->onClicked = zv::guardedSlot(kSplashWindowName, "onStartClicked", [this] { onStartClicked(); });
    setDefaultAction("onStartClicked", [this] { onStartClicked(); });
    quitPicture->onClicked = zv::guardedSlot(kSplashWindowName, "onQuitClicked", [this] { onQuitClicked(); });
}

namespace {

// This program's claim on its data folder; kept for the program's life (a later start on another
// folder, as tests make, takes a claim of its own).
bool claimDataFolder(const std::string& dataFolder) {
    static std::string claimedFolder;
    static zv::DataFolderClaim* claim = nullptr;
    if (claim && claimedFolder == dataFolder) return true;
    auto* fresh = new zv::DataFolderClaim(dataFolder, [] { zv::quietly(bringProgramForward); });
    if (!fresh->held()) {
        delete fresh;
        std::fprintf(stderr, "Zuva4 already runs on the data folder %s: that program comes forward, this one ends.\n",
                     dataFolder.c_str());
        return false;
    }
    delete claim;
    claim = fresh;
    claimedFolder = dataFolder;
    return true;
}

// Every folder the program saves into is tried at start, and the user is told once, in one
// message, which cannot be written (unless `tell` is false: the user has been told already); the
// saves into them then stay silent rather than fail.
void checkWrittenFolders(bool tell) {
    auto& v = zv::programState();
    const std::string data = zv::dataPath("Data"), personalities = zv::dataPath("Personalities");
    std::vector<std::string> folders = {data, personalities, zv::dataPath("Scenes"), zv::dataPath("Skins")};
    std::string roomData;
    if (!v.documentsFolder.empty()) {
        const std::string room = zv::roomRootUnder(v.documentsFolder);
        roomData = zv::dataFilePath(room, "3DMedia\\Data");
        folders.push_back(roomData);
        folders.push_back(zv::dataFilePath(room, "3DMedia\\Data\\Levels"));
    }
    const std::vector<zv::FolderProblem> problems = zv::unwritableFolders(folders, zv::folderWriteProblem);
    auto unwritable = [&problems](const std::string& folder) {
        return !folder.empty() && std::any_of(problems.begin(), problems.end(),
                                              [&folder](const zv::FolderProblem& p) { return p.folder == folder; });
    };
    v.dataFolderUnwritable = unwritable(data);
    v.personalitiesFolderUnwritable = unwritable(personalities);
    v.roomDataFolderUnwritable = unwritable(roomData);
    if (tell && !problems.empty()) zv::showMessage(zv::unwritableFoldersMessage(problems));
}

// A data folder its installation could not make (a home or documents folder that cannot be
// written) would leave the run without a personality, skins or settings, and every file it reads
// told as missing. The run works on a copy of the program's data in a folder of its own instead,
// removed when the program ends; the user is told once, at start, why and what this means. True
// when told. A data folder that is there holds the user's own files: the run stays on it.
bool runOnACopyWhereTheDataFolderCannotBeMade(zv::ProgramState& v) {
    std::string folder = v.dataFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec) || !zv::missingBundledDataFolders().empty()) return false;
    const std::vector<std::string> dataTrees = zv::bundledDataFolders();
    if (dataTrees.empty()) return false;
    std::string why = zv::folderMakeProblem(folder);
    if (why.empty()) why = "no folder can be made there";
    std::string told = "Your data folder " + folder + " cannot be made: " + why + ".";
    std::string problem;
    const std::string copy = zv::makeStandInFolder(problem);
    bool copied = false;
    if (!copy.empty()) {
        copied = zv::installDataTree(dataTrees, zv::dataRootUnder(copy), zv::kDataFolderMarks).whole() &&
                 zv::installDataTree(zv::bundledRoomFolders(), zv::roomRootUnder(copy), zv::kRoomFolderMarks).whole();
        if (!copied) {
            problem = copy + ": not every file could be copied into it";
            std::error_code ec;
            std::filesystem::remove_all(copy, ec);
        }
    }
    if (copied) {
        v.documentsFolder = copy;
        v.dataFolder = zv::dataRootUnder(copy);
        v.standInFolder = copy;
        zv::atProgramEnd([copy] {
            std::error_code ec;
            std::filesystem::remove_all(copy, ec);
        });
        told += "\r\nThis run works on a copy of the data the program came with, made in " + copy +
                " and removed when the program ends: nothing of this run is kept (your name, what is learnt, the "
                "settings). Make the folder writable, or free it, and the next start installs the data there.";
    } else {
        told += "\r\nNor can a copy of the program's data be made in the temporary folder (" + problem +
                "). The program runs without its data: there is no personality to answer from, and nothing of this "
                "run is saved.";
    }
    zv::showMessage(zv::utf8ToCp1252(told), zv::MessageButtons::Ok, zv::kProgramTitle, zv::MessageIcon::Exclamation);
    return true;
}

// An installation that could not copy every file (a full disk, a folder that refused): the user
// hears which folder and why at once, not only from what the missing files later fail to bring.
// A folder that cannot be made at all is told by the run on a copy instead. Empty when whole.
std::string unfinishedInstallMessage(const zv::InstallResult& result, const std::string& target) {
    std::error_code ec;
    if (result.whole() || !std::filesystem::is_directory(target, ec)) return {};
    return zv::installFailureMessage(result, target);
}

}  // namespace

void SplashWindow::onLoad() {
    auto& v = zv::programState();
    v.documentsFolder = zv::specialFolder(zv::kDocumentsFolderNumber);
    v.usersDocumentsFolder = v.documentsFolder;
    v.dataFolder = zv::dataRootUnder(v.documentsFolder);
    // Another program already works on this data folder: it comes forward instead.
    if (!claimDataFolder(v.dataFolder)) {
        zv::endProgram(0);
        return;
    }
    // The program's own copy of the defaults was checked whole before the splash (ownPartsProblem).
    // The copy a run on a data folder that could not be made worked on, left by a run that ended
    // without its close (killed, a power cut).
    zv::quietly([] { zv::removeLeftStandInFolders(); });
    // A new data folder gets the bundled defaults, and one whose installation was cut short gets
    // the rest of them; no file the user has is ever replaced. A settings file an older program
    // wrote with blanks on an installation without its settings marks no whole installation: the
    // folder gets what it lacks all the same (the blanks are filled as the settings are read). One
    // that could not be whole (a full disk) is told at once, before anything else the missing files
    // would bring.
    std::string installFailures;
    zv::quietly([&] {
        const zv::InstallResult data =
            zv::writtenWithoutSettings(zv::readSettingsFile(zv::dataPath("Data\\Settings.dat")))
                ? zv::installDataTree(zv::bundledDataFolders(), v.dataFolder, zv::kDataFolderMarks)
                : zv::installWhereUnfinished(zv::bundledDataFolders(), v.dataFolder, zv::kDataFolderMarks);
        installFailures = unfinishedInstallMessage(data, v.dataFolder);
    });
    // A memory such a program saved with no statement in it, for want of the bundled one, holds
    // nothing of the user's: the bundled memory takes its place, so she answers again.
    zv::quietly([&] {
        for (const std::string& file : zv::restoreMemoriesWithoutStatements(zv::bundledDataFolders(), v.dataFolder))
            zv::traceLine("A memory without statements was replaced by the one the program comes with: " + file);
    });
    // The 3D room's folder beside it gets its defaults the same way, also under an older data folder.
    zv::quietly([&] {
        if (v.documentsFolder.empty()) return;
        const std::string room = zv::roomRootUnder(v.documentsFolder);
        const std::string told = unfinishedInstallMessage(zv::installWhereUnfinished(zv::bundledRoomFolders(), room, zv::kRoomFolderMarks), room);
        if (!told.empty()) installFailures += (installFailures.empty() ? "" : "\r\n") + told;
    });
    zv::quietly([&] {
        if (!installFailures.empty())
            zv::showMessage(zv::utf8ToCp1252(installFailures), zv::MessageButtons::Ok, zv::kProgramTitle, zv::MessageIcon::Exclamation);
    });
    bool toldOfTheDataFolder = false;
    zv::quietly([&] { toldOfTheDataFolder = runOnACopyWhereTheDataFolderCannotBeMade(v); });
    // A save or an installation the last run could not finish left its temporary file beside the
    // file it kept, in the data folder or in the room's.
    zv::quietly([&] { zv::removeUnfinishedWrites(v.dataFolder); });
    zv::quietly([&] {
        if (!v.documentsFolder.empty()) zv::removeUnfinishedWrites(zv::roomRootUnder(v.documentsFolder));
    });
    zv::quietly([&] { checkWrittenFolders(!toldOfTheDataFolder); });
    // Made hidden before the settings are read, which fill their boxes, fonts and titles. Their
    // input boxes take keys from the moment they show: a line typed before her greeting waits for
    // it.
    mainWindow();
    chatWindow();
    v.startingUp = true;
    show();
    zv::quietly([this] {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    });
    zv::quietly([&] {
        std::string settings = zv::readSettingsFile(zv::dataPath("Data\\Settings.dat"));
        v.runNumber = zv::readRunNumber(settings);
        if (v.runNumber.keyFound) runNumberLabel->setText("Run Number " + zv::toQt(v.runNumber.text));
    });
}

void SplashWindow::mouseMoveEvent(QMouseEvent*) { zv::guarded(kSplashWindowName, "onPointerMoved", [this] { onPointerMoved(); }); }

void SplashWindow::onStartHovered() {
    pointerOverStart = true;
    startPicture->setPixmap(startImage);
}

void SplashWindow::onPointerMoved() {
    if (pointerOverStart) {
        startPicture->setPixmap(startImage);
        // Only a timer that is off is switched on: moves over the background must not restart
        // the count that clears the picture.
        if (!startHoverTimer->enabled()) startHoverTimer->setEnabled(true);
    } else {
        startPicture->clear();
    }
}

void SplashWindow::onStartHoverTick() {
    if (++hoverTicks < 2) return;
    startPicture->clear();
    startHoverTimer->setEnabled(false);
    pointerOverStart = false;
    hoverTicks = 0;
}

void SplashWindow::onStartClicked() {
    auto& v = zv::programState();
    std::string settings = zv::readSettingsFile(zv::dataPath("Data\\Settings.dat"));
    zv::applyIntroSwitch(settings, v.introOn);
    if (v.introOn) {
        introWindow().show();
        hide();
        return;
    }
    // What the user types on while the program sets up goes to the chat.
    zv::passKeysOnFrom(*this);
    zv::loadAtStartup();
    // Hidden before the main window shows: what runs while it shows (its greeting among it) must
    // not find the start-up window still on the screen.
    hide();
    mainWindow().show();
}

void SplashWindow::onQuitClicked() { zv::endProgram(0); }

void SplashWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    zv::guarded(kSplashWindowName, "closeEvent", [] { zv::endProgram(0); });
}
