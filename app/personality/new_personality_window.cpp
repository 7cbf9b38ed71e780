#include "personality/new_personality_window.h"

#include <QFont>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "personality/default_replies_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "controls/save_as_window.h"
#include "controls/storable_text.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "program/settings_file.h"
#include "program/program_events.h"
#include "program/program_state.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {
constexpr const char* kNewPersonalityWindowName = "NewPersonalityWindow";
using zv::layoutRect;

constexpr const char* kHelpText =
    "Congratulations! You're about to create a new personality!\r\n\r\n"
    "A new personality knows almost nothing. It learns by suggestion: everything you tell it becomes "
    "part of what it knows, and what it says back grows out of what you said.\r\n\r\n"
    "Start by telling it who it is. For a best friend you might say: \"You are my best friend.\", "
    "\"You like to listen to me.\", \"We laugh a lot together.\" For a character from a fantasy "
    "world: \"You live in a castle by the sea.\", \"You can talk to dragons.\", \"Your sword is "
    "called Dawn.\"\r\n\r\n"
    "To tell it that two words belong together, type them with = between them, such as "
    "animal=dog. It will then count one as a hint of the other.\r\n\r\n"
    "Stay with one train of thought for a while before you move on to the next: a personality that "
    "hears many statements about one thing answers about it far better.\r\n\r\n"
    "You can follow its growth by the bot level at the bottom right of the Options window.\r\n\r\n"
    "Be patient and kind with it, and have fun. Good luck!";

// The default replies a new personality starts with, as a learner would say them.
constexpr const char* kLearnerReplies[10] = {
    "I am learning.",         "I am still learning.",
    "Tell me more.",          "That is very interesting.",
    "Can you teach me more about that?", "Can you explain?",
    "I am still trying to get a handle on this.", "Are you sure?",
    "I did not know that.",   "I understand now.",
};

const char* const kPersonalityExtensions[] = {".mem", ".dt2", ".dt3", ".not"};

// Any file of the name counts, in any letter case: its word weights or its note would otherwise
// become the new personality's. The name as the personality's file spells it, or nothing.
std::optional<std::string> personalityNameTaken(const std::string& name) {
    for (const char* extension : kPersonalityExtensions) {
        const std::string path = zv::dataPath("Personalities\\" + name + extension);
        std::error_code ec;
        if (path.empty() || !std::filesystem::exists(path, ec)) continue;
        const std::string file = zv::utf8ToCp1252(std::filesystem::path(path).filename().string());
        return file.substr(0, file.size() - std::string_view(extension).size());
    }
    return std::nullopt;
}

// Every file of the personality, named as on disk, can be written (a name is limited in length).
bool personalityNameFits(const std::string& name) {
    for (const char* extension : kPersonalityExtensions)
        if (!zv::fileNameFitsAtomicWrite(zv::cp1252ToUtf8(name) + extension)) return false;
    return true;
}

// Writes the new personality's starting files; a file that cannot be written is told in plain words
// and none of them is left, so the name stays free for another try.
bool writeStartingFiles(const std::string& name, const std::string& memory) {
    const std::pair<const char*, std::string> files[] = {{".mem", memory + "\r\n"}, {".dt2", "\r\n\r\n"}};
    std::vector<std::string> written;
    for (const auto& [extension, text] : files) {
        const std::string file = "Personalities\\" + name + extension;
        if (zv::writeDataFile(file, text)) {
            written.push_back(zv::dataPath(file));
            continue;
        }
        for (const std::string& path : written) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        const std::string path = zv::dataPath(file);
        zv::showMessage(zv::fileNotWrittenMessage(path.empty() ? file : path) + " The personality " + name +
                        " was not made.");
        return false;
    }
    return true;
}

// Default replies of the user's own, which a new personality's learner's replies would replace (an
// empty one holds nothing to lose).
// Replies the program came with, or a new personality's, are nobody's own: only a reply the user
// typed in makes New Personality ask before replacing it.
bool ownDefaultReplies() {
    const auto& v = zv::programState();
    const std::string bundled = zv::bundledSettingsText();
    for (int i = 0; i < 10; ++i) {
        const std::string& reply = v.defaultReplies[i];
        if (reply.empty() || reply == kLearnerReplies[i]) continue;
        if (reply == zv::settingsValue(bundled, "DefaultReply" + std::to_string(i + 1) + "=")) continue;
        return true;
    }
    return false;
}

// The relevance range a new personality starts with, in use at once: the engine and an open Mind
// Tuning window take it as the program does.
void useStartingRelevance() {
    auto& v = zv::programState();
    constexpr int16_t kMinimum = 5, kMaximum = 95;
    v.minimumRelevance = std::to_string(kMinimum);
    v.maximumRelevance = std::to_string(kMaximum);
    if (auto* mind = zv::formIfLoaded<MindTuningWindow>()) {
        mind->minimumRelevanceSlider->setValue(kMinimum);
        mind->maximumRelevanceSlider->setValue(kMaximum);
    }
    if (!v.engineInUse) return;
    int16_t minimum = kMinimum, maximum = kMaximum;
    zv::engine().ChangeMinimumRelevance(&minimum);
    zv::engine().ChangeMaximumRelevance(&maximum);
}

// The conversation starts afresh with a new personality: learner's replies unless the user keeps
// their own, in use at once (the engine answers with them, an open Default Replies window shows
// them), no talking alone.
void applyStartingValues(bool learnerReplies) {
    auto& v = zv::programState();
    if (learnerReplies) {
        for (int i = 0; i < 10; ++i) v.defaultReplies[i] = kLearnerReplies[i];
        useDefaultReplies();
    }
    v.talkativeOn = false;
    zv::programEvents().talkativeChanged(false);
    v.replyMode = zv::ReplyMode::One;
}
}  // namespace

std::string starterMemoryText() {
    return "\r\n\r\nI love you.\r\n\r\nKiss.\r\n\r\nYou love me.\r\n\r\n\r\n\r\n\r\n\r\n"
           "$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
}

NewPersonalityWindow& newPersonalityWindow() { return zv::form<NewPersonalityWindow>(); }

NewPersonalityWindow::NewPersonalityWindow() : zv::Form(kNewPersonalityWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("New Personality");
    setFixedSize(8100 / 15, 4665 / 15);
    helpBox = new QPlainTextEdit(this);
    helpBox->setGeometry(layoutRect(135, 150, 7880, 2340));
    helpBox->setFont(QFont("Sans Serif", 12, QFont::Bold));
    helpBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    helpBox->setPlainText(zv::toQt(kHelpText));
    helpBox->setReadOnly(true);
    zv::tuning::caption(this, "Name of the new personality:", layoutRect(135, 3465, 5400, 375), true)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nameBox = new QLineEdit(this);
    nameBox->setGeometry(layoutRect(5610, 3465, 1815, 375));
    nameBox->setFont(QFont("Sans Serif", 13));
    cancelButton = zv::raisedButton(this, "Cancel", layoutRect(5100, 4050, 1200, 495));
    createButton = zv::raisedButton(this, "Create", layoutRect(6765, 4050, 1200, 495));
    cancelButton->onClicked = zv::guardedSlot(kNewPersonalityWindowName, "onCancelClicked", [this] { onCancelClicked(); });
    createButton->onClicked = zv::guardedSlot(kNewPersonalityWindowName, "onCreateClicked", [this] { onCreateClicked(); });
}

// The window keeps the name typed last, so closing only hides it.
void NewPersonalityWindow::onUnload(bool& keepLoaded) { zv::tuning::hideUnlessShuttingDown(this, keepLoaded); }

void NewPersonalityWindow::onCancelClicked() { hide(); }

// The name typed last is kept, but what is typed next replaces it rather than landing inside it.
void NewPersonalityWindow::showEvent(QShowEvent* event) {
    zv::Form::showEvent(event);
    nameBox->selectAll();
    nameBox->setFocus();
}

void NewPersonalityWindow::onCreateClicked() {
    // "Zuva " would name files of its own that the list shows as a second "Zuva".
    if (!zv::storableOrTold(nameBox->text())) return;
    const std::string name = zv::records::cleanName(zv::fromQt(nameBox->text()));
    if (name.empty()) {
        zv::showMessage(nameBox->text().isEmpty() ? "Please type a name for the new personality."
                                                  : "The name holds only blanks. Please type a name for the new personality.");
        nameBox->setFocus();
        return;
    }
    if (const std::string problem = zv::fileNameProblem(name, "personality name"); !problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    if (!personalityNameFits(name)) {
        zv::showMessage("That name is too long to name a personality's files. Please choose a shorter name.");
        return;
    }
    if (const std::optional<std::string> taken = personalityNameTaken(name)) {
        zv::showMessage("There is already a personality called " + *taken + ". Please choose another name.");
        return;
    }
    // Replies the user set are replaced only when the user says so; Cancel makes nothing.
    bool learnerReplies = true;
    if (ownDefaultReplies()) {
        const zv::MessageResult answer = zv::showMessage(
            "A new personality starts with a learner's default replies (\"I am learning.\", \"I am still learning.\" "
            "and eight more). Replace the default replies you set in the Mind Tuning window?\r\n\r\n"
            "Yes: use the learner's replies. No: keep yours. Cancel: make no personality now.",
            zv::MessageButtons::YesNoCancel, "New Personality", zv::MessageIcon::Question);
        if (answer == zv::MessageResult::Cancel) return;
        learnerReplies = answer == zv::MessageResult::Yes;
    }
    const std::string memory = starterMemoryText();
    // The personality in use stays loaded, and unchanged, when the new one's files cannot be made.
    if (!writeStartingFiles(name, memory)) return;
    auto& v = zv::programState();
    // What the personality in use learnt is kept before the engine takes the new one.
    zv::savePersonalityBeforeSwitch();
    useStartingRelevance();
    v.personalityName = name;
    zv::usePersonalityMemory(memory);
    applyStartingValues(learnerReplies);
    PersonalityChooser& chooser = personalityChooser();
    chooser.listPersonalities();
    chooser.showLoadedPersonality();
    // The name is the new personality's now: offered again it could only be refused.
    nameBox->clear();
    hide();
    zv::showMessage("You may now begin to train your personality.");
}
