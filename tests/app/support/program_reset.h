// Every part of the program's state back to its values at program start, for tests that start the
// program's windows from nothing.
#pragma once

#include "awareness/awareness_traits.h"
#include "balls/ball_stage.h"
#include "balls/magic_balls.h"
#include "shell/chat_wiring.h"
#include "personality/personality_state.h"
#include "personality/trivial_words.h"
#include "program/program_state.h"
#include "shell/scene_animation_wiring.h"
#include "shell/settings_store.h"
#include "scenes/scene_loader.h"
#include "sequencer/sequencer.h"
#include "shell/skin_engine.h"
#include "speech/speech_state.h"
#include "web/news_state.h"
#include "web/read_aloud.h"

namespace zvtest {

inline void resetProgramForTests() {
    zv::resetProgramStateForTests();
    zv::chat::resetChatForTests();
    zv::personalityTexts() = {};
    zv::trivialWordLists() = {};
    zv::currentScene() = {};
    zv::magicBalls() = {};
    zv::resetBallStageForTests();
    zv::speech::resetSpeechStateForTests();
    zv::resetSceneAnimationForTests();
    zv::skinEngine() = {};
    zv::awareness::awarenessState() = {};
    zv::sequencer::resetSequencerForTests();
    zv::web::resetNewsStateForTests();
    zv::web::resetReadAloudForTests();
    zv::resetSettingsStoreForTests();
}

}  // namespace zvtest
