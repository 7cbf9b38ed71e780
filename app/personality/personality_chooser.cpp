#include "personality/personality_chooser.h"

#include <QFont>
#include <filesystem>

#include "personality/personality_files.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "startup/module1.h"
#include "startup/settings_file.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {
constexpr const char* kName = "LoadPersonality";

using zv::twips;

std::string personalityPath(const std::string& name, const char* extension) {
    if (!zv::isSafeFileName(name)) ZV_RAISE(zv::kErrFileNotFound, "Bad file name or number: " + name);
    return Module1::dataPath("Personalities\\" + name + extension);
}
}  // namespace

LoadPersonality& loadPersonality() { return zv::form<LoadPersonality>(); }

LoadPersonality::LoadPersonality() : zv::Form(kName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Choose Personality");
    setFixedSize(5325 / 15, 5070 / 15);
    List1 = new QListWidget(this);
    List1->setGeometry(twips(315, 645, 1875, 2340));
    List1->setFont(QFont("Arial", 12, QFont::Bold));
    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(twips(2385, 660, 2565, 2325));
    Text1->setFont(QFont("Arial", 9, QFont::Bold));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* loaded = new QLabel("Loaded:", this);
    loaded->setGeometry(twips(2385, 210, 1380, 255));
    loaded->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = new QLabel(this);
    Label1->setGeometry(twips(3795, 210, 1455, 255));
    Label1->setFrameShape(QFrame::Box);
    Label1->setFont(QFont("Arial", 8, QFont::Bold));
    auto* minutes = new QLabel("Autosave every (minutes):", this);
    minutes->setGeometry(twips(315, 3240, 2880, 375));
    minutes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text2 = new QLineEdit(this);
    Text2->setGeometry(twips(3240, 3240, 480, 375));
    Text2->setFont(QFont("Sans Serif", 12, QFont::Bold));
    Image1 = zv::raisedButton(this, "Load Personality", twips(960, 3840, 1710, 825));
    Image2 = zv::raisedButton(this, "Save Note", twips(2760, 3840, 1650, 810));
    SavePersonalityTimer = new zv::Timer(this, kName, "SavePersonalityTimer", 60000, true);
    SavePersonalityTimer->onTimer([this] { SavePersonalityTimer_Timer(); });

    zv::onListClick(List1, this, zv::guardedSlot(kName, "List1_Click", [this] { List1_Click(); }));
    connect(Text1, &QPlainTextEdit::textChanged, this, zv::guardedSlot(kName, "Text1_Change", [this] { Text1_Change(); }));
    connect(Text2, &QLineEdit::textChanged, this, zv::guardedSlot(kName, "Text2_Change", [this] { Text2_Change(); }));
    Image1->onClick = zv::guardedSlot(kName, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(kName, "Image2_Click", [this] { Image2_Click(); });
}

void LoadPersonality::Form_Load() {
    auto& v = Module1::vars();
    v.UserInterrupted = true;
    zv::quietly([this] {
        List1->clear();
        for (const std::string& name : Module1::listedNames("Personalities", ".mem")) List1->addItem(zv::toQt(name));
    });
    zv::quietly([&v] { Module1::LoadPersonalityNote(v.PersonalityName); });
    zv::quietly([&v, this] {
        Label1->setText(zv::toQt(v.PersonalityName));
        Text2->setText(QString::number(v.SavePersonalityValue));
    });
}

void LoadPersonality::Form_Unload(int16_t& cancel) {
    (void)cancel;
    Module1::vars().UserInterrupted = false;
}

void LoadPersonality::List1_Click() {
    QListWidgetItem* item = zv::chosenItem(List1);
    if (!item) return;
    Text1->clear();
    Module1::LoadPersonalityNote(zv::fromQt(item->text()));
}

void LoadPersonality::Text1_Change() { Module1::vars().PersonalityNote = zv::fromQt(Text1->toPlainText()); }

void LoadPersonality::Text2_Change() {
    const zv::NumberBoxEntry entry = zv::numberBoxEntry(zv::fromQt(Text2->text()), 2);
    if (entry.replacementText) Text2->setText(zv::toQt(*entry.replacementText));
    Module1::vars().SavePersonalityValue = entry.value;
}

void LoadPersonality::Image1_Click() {
    auto& v = Module1::vars();
    using zv::quietly;
    quietly([this] { SavePersonalityTimer->setEnabled(false); });
    QListWidgetItem* item = zv::chosenItem(List1);
    if (!item) {
        quietly([] { zv::msgBox("Please choose a personality."); });
        quietly([this] { SavePersonalityTimer->setEnabled(true); });
        return;
    }
    const std::string name = zv::fromQt(item->text());
    if (zv::msgBox("Do you want to load " + name + "?", zv::MsgButtons::YesNo, "Load?") != zv::MsgResult::Yes) {
        quietly([this] { SavePersonalityTimer->setEnabled(true); });
        return;
    }
    quietly([] { Module1::SavePersonality(); });
    std::optional<std::string> memory;
    quietly([&] { memory = Module1::readMemoryToLoad(name); });
    if (!memory) {
        quietly([this] { SavePersonalityTimer->setEnabled(true); });
        return;
    }
    v.PersonalityFileText = *memory;
    quietly([&] {
        v.PersonalityName = name;
        Module1::LoadPersonalitySub(v.PersonalityFileText);
    });
    quietly([&] {
        Label1->setText(zv::toQt(v.PersonalityName));
        Text1->clear();
        Module1::LoadPersonalityNote(v.PersonalityName);
    });
    quietly([&] {
        SavePersonalityTimer->setEnabled(true);
        v.AutosaveTickCount = 0;
    });
}

void LoadPersonality::Image2_Click() {
    auto& v = Module1::vars();
    if (zv::msgBox("Do you want to save the note for " + v.PersonalityName + " Personality?", zv::MsgButtons::YesNo,
                   "Save Note?") != zv::MsgResult::Yes)
        return;
    const std::string path = personalityPath(v.PersonalityName, ".not");
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!zv::writeFileAtomic(path, v.PersonalityNote)) ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
}

void LoadPersonality::SavePersonalityTimer_Timer() {
    auto& v = Module1::vars();
    ++v.AutosaveTickCount;
    if (v.AutosaveTickCount > v.SavePersonalityValue) {
        v.AutosaveTickCount = 0;
        Module1::SavePersonality();
    }
}
