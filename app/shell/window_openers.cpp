// The windows a feature's button opens from another feature. The feature declares the step beside
// its own window; the shell, which knows both windows, makes it here.
#include "awareness/awareness_window.h"
#include "personality/mind_tuning_window.h"
#include "sequencer/sequencer_window.h"
#include "web/word_picture_editor.h"

[[maybe_unused]] const bool showSequencerWindowHandedIn = showSequencerWindow.handIn([]() {
    SequencerWindow& sequencer = sequencerWindow();
    sequencer.show();
    sequencer.raise();
});

[[maybe_unused]] const bool showWordPictureEditorHandedIn = showWordPictureEditor.handIn([]() {
    WordPictureEditor& editor = wordPictureEditor();
    editor.show();
    editor.raise();
    editor.activateWindow();
});
