// The general options window "Options": the two names, the two voices, the chat fonts, idle and
// self talk, speaking the user's lines, text-only replies, learning, teaching, the reply mode and
// the question frequency. Each control's handler writes its program-wide value and, where the
// engine keeps a copy, tells the engine at once. Setting a control from code runs its handler as a
// user's change does; the start-up load applies settings that way.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class QPlainTextEdit;

class POptions : public zv::Form {
    Q_OBJECT
public:
    POptions();

    QLineEdit* Text1;          // the character's name
    QLineEdit* Text2;          // the user's name
    QComboBox* Combo1;         // the character's voice
    QComboBox* Combo2;         // the user's voice
    QCheckBox* Check5;         // talkative (idle talk)
    QCheckBox* Check6;         // self talk
    QCheckBox* Check1;         // speak the user's lines in the user's voice
    QCheckBox* Check2;         // no voices at all
    QLineEdit* Text3;          // seconds between comments
    zv::ucSlider* ucSlider4;   // question frequency 0 to 99
    QRadioButton* Option1;     // reply mode "1"
    QRadioButton* Option2;     // reply mode "2"
    QRadioButton* Option5;     // reply mode "R"
    zv::PictureArea* Picture1;  // opens the awareness editor
    zv::PictureArea* Picture2;  // opens the engine tuning window
    QPushButton* Command1;     // the character's chat font
    QPushButton* Command2;     // the user's chat font
    QCheckBox* Check4;         // learning
    QCheckBox* Check9;         // teaching
    QLabel* Label1;            // memory size in thousands of characters
    QWidget* Picture3;         // holds the memory-type buttons
    // Built but never shown.
    QCheckBox* Check3;          // sensor board
    QCheckBox* Check7;          // the engine's multi-threading
    QCheckBox* Check8;          // suggestible
    zv::PictureArea* Picture22;  // help on the suggestible switch
    QRadioButton* Option3;      // short memory
    QRadioButton* Option4;      // long memory

    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Check6_Click();
    void Check7_Click();
    void Check8_Click();
    void Check9_Click();
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();
    void Option1_Click();
    void Option2_Click();
    void Option5_Click();
    void Option3_Click();
    void Option4_Click();
    void Picture1_Click();
    void Picture2_Click();
    void Picture22_Click();
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void ucSlider4_Change();

    // What the font dialog gives back: the font with its underline and strikethrough, and the
    // colour. nullopt when the user cancels.
    struct FontChoice {
        QFont font;
        QColor color;
    };
    using FontChooser = std::function<std::optional<FontChoice>(const QFont& initial, const QColor& color)>;
    // The dialog the font buttons show (Qt's font and colour dialogs); tests replace it.
    static FontChooser& fontChooser();
    // The processor count the multi-threading switch asks; tests replace it.
    static std::function<int16_t()>& processorCount();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& cancel) override;

private:
    void chooseChatFont(QPlainTextEdit* mainBox, QPlainTextEdit* chatBox);
    // The dialog's underline and strikethrough start as they were last confirmed.
    bool dialogUnderline_ = false;
    bool dialogStrikeOut_ = false;
};

POptions& pOptions();

namespace zv {

// A voice list entry chosen at position p (from 0) with m speech-interface-4 modes listed first:
// those are modes 1 to m of interface 4, the rest voice positions 0, 1, ... of interface 5.
struct VoiceChoice {
    int16_t version = 0;  // 4 or 5
    int16_t number = 0;   // the interface-4 mode number, or the interface-5 voice position
};
VoiceChoice voiceChoice(int position, int sapi4ModeCount);

}  // namespace zv
