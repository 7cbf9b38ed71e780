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

#include "controls/number_box.h"
#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"
#include "program/settings_file.h"

class OptionsWindow : public zv::Form {
    Q_OBJECT
public:
    OptionsWindow();

    QLineEdit* characterNameBox;
    QLineEdit* userNameBox;
    QComboBox* characterVoiceChooser;
    QComboBox* userVoiceChooser;
    QCheckBox* talkativeCheck;  // idle talk
    QCheckBox* selfTalkCheck;
    QCheckBox* chatWithUserVoiceCheck;  // speak the user's lines in the user's voice
    QCheckBox* noVoicesCheck;
    QLineEdit* secondsBetweenCommentsBox;
    zv::Slider* questionFrequencySlider;  // 0 to 99
    QRadioButton* oneReplyOption;         // reply mode "1"
    QRadioButton* twoRepliesOption;       // reply mode "2"
    QRadioButton* randomRepliesOption;    // reply mode "R": one or two replies by chance
    zv::PictureArea* awarenessPicture;
    zv::PictureArea* mindTuningPicture;
    QPushButton* characterFontButton;  // the character's chat font
    QPushButton* userFontButton;       // the user's chat font
    QCheckBox* learningCheck;
    QCheckBox* teachingCheck;
    QLabel* memorySizeLabel;  // in thousands of characters
    QWidget* memoryTypeFrame;
    // Built but never shown.
    QCheckBox* sensorBoardCheck;
    QCheckBox* multiThreadingCheck;  // the engine's multi-threading
    QCheckBox* suggestibleCheck;
    zv::PictureArea* suggestibleHelpPicture;
    QRadioButton* shortMemoryOption;
    QRadioButton* longMemoryOption;

    void onChatWithUserVoiceToggled();
    void onNoVoicesToggled();
    void onSensorBoardToggled();
    void onLearningToggled();
    void onTalkativeToggled();
    void onSelfTalkToggled();
    void onMultiThreadingToggled();
    void onSuggestibleToggled();
    void onTeachingToggled();
    void onCharacterVoiceChosen();
    void onUserVoiceChosen();
    void onCharacterFontClicked();
    void onUserFontClicked();
    void onOneReplyChosen();
    void onTwoRepliesChosen();
    void onRandomRepliesChosen();
    void onShortMemoryChosen();
    void onLongMemoryChosen();
    void onAwarenessClicked();
    void onMindTuningClicked();
    void onSuggestibleHelpClicked();
    void onCharacterNameChanged();
    void onUserNameChanged();
    void onSecondsBetweenCommentsChanged();
    void onQuestionFrequencyChanged();

    // What the font dialog gives back: the font with its underline and strikethrough, and the
    // colour. nullopt when the user cancels.
    struct FontChoice {
        QFont font;
        QColor color;
    };
    using FontChooser = std::function<std::optional<FontChoice>(const QFont& initial, const QColor& color)>;
    // The dialogs the font buttons show: by default fontDialog, then colorDialog. A cancelled font
    // dialog changes nothing; a cancelled colour dialog keeps the font chosen and the colour in use.
    static FontChooser& fontChooser();
    // Qt's font and colour dialogs; nullopt when cancelled. Tests replace them.
    static std::function<std::optional<QFont>(const QFont& initial)>& fontDialog();
    static std::function<std::optional<QColor>(const QColor& initial)>& colorDialog();
    // The processor count the multi-threading switch asks; tests replace it.
    static std::function<int16_t()>& processorCount();

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    // The dialog starts from the font in use; the shell puts the chosen one on the boxes.
    void chooseChatFont(bool userFont);
    // The dialog's underline and strikethrough start as they were last confirmed.
    bool dialogUnderline_ = false;
    bool dialogStrikeOut_ = false;
    // Idle seconds, in use as typed; 8 until a setting or the user gives another.
    zv::TypedNumberBox secondsBetweenComments_{{"seconds between comments", true, 0, 32767}, 8};
};

OptionsWindow& optionsWindow();
