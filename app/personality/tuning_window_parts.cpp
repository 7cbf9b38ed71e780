/*
 * Supplies what the tuning windows share: plain or bold captions, a close that turns into a hide,
 * and the program's tuning strings gathered into one MindValues. currentMindValues reads the
 * shared program state through number16, so its caller gets plain numbers whatever text is stored
 * there. storedNote and shownNote convert a note's line ends in opposite directions.
 */
#include "personality/tuning_window_parts.h"

#include <QFont>

#include "platform/qttext.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "zv/text.h"

namespace zv::tuning {

QLabel* caption(QWidget* parent, const QString& text, QRect place, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

void hideUnlessShuttingDown(QWidget* window, bool& keepLoaded) {
    if (!zv::programState().shuttingDown) {
        keepLoaded = true;
        window->hide();
    }
}

int16_t number16(const std::string& value) { return int16Value(value).value_or(0); }

MindValues currentMindValues() {
    const auto& v = zv::programState();
    MindValues m;
    m.minimumRel = number16(v.minimumRelevance);
    m.masterRel = number16(v.maximumRelevance);
    m.sameWord = number16(v.sameWordValue);
    m.independence = number16(v.independence);
    for (int i = 0; i < 5; ++i) m.relVar[i] = number16(v.keptTuningValues[i]);
    m.relatedWord = number16(v.relatedWordValue);
    m.questFreq = number16(v.questionFrequency);
    m.wordWeightsOn = v.wordWeightsOn;
    return m;
}

std::string storedNote(const QString& shown) {
    std::string note = fromQt(shown);
    // Expects bare line feeds: "a\nb" becomes "a\r\nb", while a CR already in front of a line feed
    // would be doubled.
    replaceExact(note, "\n", "\r\n");
    return note;
}

QString shownNote(const std::string& stored) {
    std::string note = stored;
    replaceExact(note, "\r\n", "\n");
    return toQt(note);
}

}  // namespace zv::tuning
