// Module1: the program-wide state and the procedures that every window shares. Texts are
// Windows-1252 bytes. Variables keep the names the rest of the program knows them by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "startup/settings_file.h"

struct BallTarget {
    int16_t targetX = 0;
    int16_t targetY = 0;
};

struct ProgramState : zv::SettingsValues {
    // Data folder: the documents folder and "<documents>/Zuva4Std/" (ends in "/").
    std::string documentsFolder;
    std::string dataFolder;

    bool startingUp = false;
    bool shuttingDown = false;
    bool startupDone = false;
    bool userInterrupted = false;
    int exitScriptTicks = 0;

    // Texts read whole at start.
    std::string settingsText;
    bool settingsFileUnreadable = false;  // there at start but not readable: never overwritten
    std::string dictionaryText;
    std::string trivialWordsText1, trivialWordsText2, trivialWordsText3;
    std::vector<std::string> trivialWordLists[3];
    std::string currentSceneText;
    bool sceneHasPersonality = false;
    bool sceneHasSkin = false;
    std::string memoryFileText;
    // The memory file of the personality in use was there but could not be read: it is never
    // overwritten until a personality is loaded from a memory file that could be read.
    bool memoryFileUnreadable = false;
    // The same for its related words: never overwritten until another personality's are looked for.
    bool relatedWordsFileUnreadable = false;
    std::string memoryText;
    std::string relatedWordsText;
    std::string wordWeightsText;  // the word weights as the .dt3 file holds them; the engine is never asked for them
    // Taken only from a memory text that still carried its end marker (the engine not in use).
    int32_t loadedMemoryLength = 0;
    std::string addOnWordDataText;
    std::string keptReplyBuffer, keptSecondReplyBuffer;
    int selectedSceneRow = 0;

    // The chat turn's shared texts.
    std::string currentReply;
    std::string currentInput;
    std::string pendingReply;
    std::string currentSpeaker;
    // The chat turn's state (app/chat).
    std::string lastInput;        // the typed line after spelling corrections, before its end mark
    std::string previousReply;    // the last engine reply, or the start-up greeting
    std::string lastEngineReply;  // OutMessage as the last engine exchange left it
    std::string secondReply;      // reply mode "2": the second exchange's reply
    std::string lastRelevance;    // five characters, as shown
    int replyRounds = 0;          // engine exchanges used for the last engine reply
    bool answeringTypedLine = false;       // a typed line is being answered
    bool awaitingAnswer = false;  // the character has asked and waits
    bool inputFromUser = false;   // the current line was typed (not idle talk)
    bool replyReady = false;
    bool idleTalkPaused = false;  // idle talk paused by hand
    int idleSeconds = 0;
    int idleSecondsSinceReply = 0;
    int16_t replyWaitSeconds = 0;

    // Animation rest state.
    int blinkFrame = 0;
    std::string blinkState, userBlinkState, sideAnimationState, mainAnimationState;
    int sideAnimationFrame = 0, mainAnimationFrame = 0;

    // Magic balls.
    BallTarget ballTargets[6];  // 1 to 5; entry 1 leads
    int16_t ballSpeedX = 0, ballSpeedY = 0;
    std::string ballSoundNames[6];  // 1 to 5
    bool ballSoundsOn = false;
    int ballCount = 0;

    // Other program-wide switches the frame reads.
    bool roomViewStarted = false;
    bool fullscreenOn = false;

    // Written by the options, magic-ball and personality windows.
    bool textOnly = false;       // replies are shown, not spoken
    bool sensorBoardOn = false;       // sensor-board mode of the scene's animations
    bool ballsOn = false;        // the magic balls are shown and moving
    bool ballsBounce = false;       // the balls' mode: bounce ...
    bool ballsSwarm = false;      // ... or swarm
    int32_t minutesSinceAutosave = 0;  // minutes since the last autosave of the personality
    std::string personalityNote;    // the note shown in the personality chooser
};

namespace Module1 {

// The program-wide state.
ProgramState& programState();
// Back to the values at program start (tests).
void resetProgramStateForTests();

// A data-relative path ("Data\Settings.dat") under DataRoot.
std::string dataPath(std::string_view relativePath);
// The files of a data folder ("Scenes") whose names contain the extension (".scn", letter case
// ignored), as the program's lists show them: each name less its last four characters, in name
// order. A missing folder lists nothing.
std::vector<std::string> listedNames(std::string_view folder, std::string_view extension);

void loadAtStartup();
void saveSettings();

// Program-wide helpers.
void openInBrowser(const std::string& addressOrPath);
bool Byte2Bool(uint8_t value);
void saveLastEngineReplies();
int16_t countProcessors();
bool DirExists(const std::string& path);
// The operating system's version as "major.minor" with two minor digits ("6.02", "10.00").
std::string systemVersion();

}  // namespace Module1

namespace SpecialFolders {
std::string specialFolderPath(int32_t folderNumber);
}
