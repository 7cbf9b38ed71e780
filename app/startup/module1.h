// Module1: the program-wide state and the procedures that every window shares. Texts are
// Windows-1252 bytes. Variables keep the names the rest of the program knows them by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "startup/settings_file.h"

struct SwarmBall {
    int16_t targetX = 0;
    int16_t targetY = 0;
};

struct Module1Vars : zv::SettingsVariables {
    // Data folder: the documents folder and "<documents>/Zuva4Std/" (ends in "/").
    std::string DocumentsFolder;
    std::string DataRoot;

    bool StartingUp = false;
    bool ShuttingDown = false;
    bool StartupDone = false;
    bool UserInterrupted = false;
    int ExitTick = 0;

    // Texts read whole at start.
    std::string SettingsFileText;
    bool SettingsFileUnreadable = false;  // there at start but not readable: never overwritten
    std::string MobyText;
    std::string TrivialWordsText1, TrivialWordsText2, TrivialWordsText3;
    std::vector<std::string> TrivialList[3];
    std::string CurrentSceneText;
    bool SceneHasPersonality = false;
    bool SceneHasSkin = false;
    std::string PersonalityFileText;
    // The memory file of the personality in use was there but could not be read: it is never
    // overwritten until a personality is loaded from a memory file that could be read.
    bool PersonalityMemoryUnreadable = false;
    // The same for its related words: never overwritten until another personality's are looked for.
    bool PersonalityRelatedWordsUnreadable = false;
    std::string MemoryText;
    std::string RelatedWordsText;
    std::string DT3Text;  // the word weights as the .dt3 file holds them; the engine is never asked for them
    // Taken only from a memory text that still carried its end marker (the engine not in use).
    int32_t LoadedMemoryLength = 0;
    std::string ViriradEvivText;
    std::string ReplyBuffer, ReplyBuffer2;
    int SelectedSceneIndex = 0;

    // The chat turn's shared texts.
    std::string OutMessage;
    std::string InMessage;
    std::string PendingReply;
    std::string CurrentSpeaker;
    // The chat turn's state (app/chat).
    std::string LastInput;        // the typed line after spelling corrections, before its end mark
    std::string PreviousReply;    // the last engine reply, or the start-up greeting
    std::string LastEngineReply;  // OutMessage as the last engine exchange left it
    std::string SecondReply;      // reply mode "2": the second exchange's reply
    std::string LastRelevance;    // five characters, as shown
    int ReplyRounds = 0;          // engine exchanges used for the last engine reply
    bool UserTyped = false;       // a typed line is being answered
    bool AwaitingAnswer = false;  // the character has asked and waits
    bool InputFromUser = false;   // the current line was typed (not idle talk)
    bool ReplyReady = false;
    bool AutoTalkButtonOn = false;  // idle talk paused by hand
    int IdleSeconds = 0;
    int IdleSecondsSinceReply = 0;
    int16_t ResponseSeconds = 0;

    // Animation rest state.
    int BlinkFrame = 0;
    std::string BlinkState, UserBlinkState, MiscAnimState, MainAnimState;
    int MiscAnimFrame = 0, MainAnimFrame = 0;

    // Magic balls.
    SwarmBall SwarmBalls[6];  // 1 to 5; entry 1 leads
    int16_t BallSpeedX = 0, BallSpeedY = 0;
    std::string BallSoundName[6];  // 1 to 5
    bool BallSoundsOn = false;
    int BallCount = 0;

    // Other program-wide switches the frame reads.
    bool Room3DStarted = false;
    bool FullscreenOn = false;

    // Written by the options, magic-ball and personality windows.
    bool TextOnly = false;       // replies are shown, not spoken
    bool SensorOn = false;       // sensor-board mode of the scene's animations
    bool BallsOn = false;        // the magic balls are shown and moving
    bool BounceOn = false;       // the balls' mode: bounce ...
    bool MooshooOn = false;      // ... or swarm
    int32_t AutosaveTickCount = 0;  // minutes since the last autosave of the personality
    std::string PersonalityNote;    // the note shown in the personality chooser
};

namespace Module1 {

// The program-wide state.
Module1Vars& vars();
// Back to the values at program start (tests).
void resetVarsForTests();

// A data-relative path ("Data\Settings.dat") under DataRoot.
std::string dataPath(std::string_view relativePath);
// The files of a data folder ("Scenes") whose names contain the extension (".scn", letter case
// ignored), as the program's lists show them: each name less its last four characters, in name
// order. A missing folder lists nothing.
std::vector<std::string> listedNames(std::string_view folder, std::string_view extension);

void LoadSettings();
void SaveSettings();

// Program-wide helpers.
void OpenBrowser(const std::string& addressOrPath);
bool Byte2Bool(uint8_t value);
void SaveLastRawOutMessages();
int16_t NumberOfProcessors();
bool DirExists(const std::string& path);
void UnloadAllForms(const std::string& keepName);
// The operating system's version as "major.minor" with two minor digits ("6.02", "10.00").
std::string WindowsVersion();

}  // namespace Module1

namespace SpecialFolders {
std::string fGetSpecialFolder(int32_t folderNumber);
}
