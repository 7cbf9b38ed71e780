// The voice lists of both speech interfaces, the default voice, and the voices a start gives the
// two speakers.
#include <gtest/gtest.h>

#include "speaking_fakes.h"
#include "speech/voice_defaults.h"
#include "speech/voice_list.h"

namespace speechtest {
namespace {

zv::SpeechVoice voice(std::string name, std::string identifier, std::string language) {
    return zv::SpeechVoice{std::move(name), std::move(identifier), std::move(language), 1};
}

TEST(VoiceList, ModesAreTheVoicesInTheSameOrderWithTheFemaleVariant) {
    const VoiceList list({voice("Afrikaans", "gmw/af", "af"), voice("English (Great Britain)", "gmw/en", "en-gb")});
    EXPECT_EQ(list.voiceNames(), (std::vector<std::string>{"Afrikaans", "English (Great Britain)"}));
    EXPECT_EQ(list.voiceIdentifier(1), "gmw/en");
    EXPECT_EQ(list.modeCount(), 2);
    EXPECT_EQ(list.modeName(2), "English (Great Britain), female");
    EXPECT_EQ(list.modeIdentifier(1), "gmw/af+f3");
    for (int outside : {-1, 2, 100}) EXPECT_EQ(list.voiceIdentifier(outside), "") << outside;
    for (int outside : {0, 3}) {
        EXPECT_EQ(list.modeIdentifier(outside), "") << outside;
        EXPECT_EQ(list.modeName(outside), "") << outside;
    }
}

TEST(VoiceList, TheDefaultIsTheFirstBritishVoiceElseTheLastAmericanOne) {
    struct Case {
        std::vector<std::string> languages;
        std::optional<int> expected;
    };
    const std::vector<Case> cases = {
        {{"af", "en-us", "en-gb", "en-gb", "en-us"}, 2},
        {{"af", "en-us", "fr", "en-us"}, 3},
        {{"af", "fr"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<zv::SpeechVoice> voices;
        for (const std::string& language : c.languages) voices.push_back(voice(language, "x/" + language, language));
        EXPECT_EQ(VoiceList(voices).defaultVoicePosition(), c.expected) << c.languages.size();
    }
}

// ---- A start's voices ----

struct StartRig {
    CallLog log;
    zv::ProgramState program;
    SpeechState state;
    ScriptedSpeech engine{log};
    zv::Speaker speaker = zv::Speaker::User;
    VoiceList voices{{voice("Afrikaans", "gmw/af", "af"), voice("English (America)", "gmw/en-US", "en-us"),
                      voice("English (Great Britain)", "gmw/en", "en-gb")}};

    void start(int run) {
        program.runNumber.number = int16_t(run);
        prepareVoices(program, voices, engine, state, speaker);
    }
};

TEST(VoiceDefaults, TheFirstRunGivesBothSpeakersTheDefaultVoiceAndTheCharacterVisemes) {
    StartRig rig;
    rig.program.characterVoice = {kMouthShapeInterface, 5, 1};
    rig.program.userVoice = {kMouthShapeInterface, 4, 0};
    rig.engine.modes = {"Adult Female #1 A", "adult female #1 B", "Adult Female #1 C", "Other"};
    rig.start(1);
    EXPECT_EQ(rig.state.defaultVoicePosition, 2);
    EXPECT_EQ(rig.program.characterVoice.speechInterface, kVisemeInterface);
    EXPECT_EQ(rig.program.characterVoice.visemeVoicePosition, 2);
    EXPECT_EQ(rig.program.userVoice.visemeVoicePosition, 2);
    // The last mode so named wins, letter case as written; the user's interface stays.
    EXPECT_EQ(rig.program.characterVoice.mouthShapeMode, 3);
    EXPECT_EQ(rig.program.userVoice.mouthShapeMode, 3);
    EXPECT_EQ(rig.program.userVoice.speechInterface, kMouthShapeInterface);
    // The character speaks with visemes, so the mode interface is not prepared.
    EXPECT_TRUE(rig.log.calls.empty());
    EXPECT_EQ(rig.speaker, zv::Speaker::User);
}

TEST(VoiceDefaults, WithoutANamedModeTheFirstRunTakesModeOne) {
    StartRig rig;
    rig.program.characterVoice.mouthShapeMode = 2;
    rig.program.userVoice.mouthShapeMode = 2;
    rig.start(1);
    EXPECT_EQ(rig.program.characterVoice.mouthShapeMode, 1);
    EXPECT_EQ(rig.program.userVoice.mouthShapeMode, 2);
}

TEST(VoiceDefaults, LaterRunsKeepTheSavedVoicesAndPrepareTheModeInterfaceWhenTheCharacterUsesIt) {
    StartRig rig;
    rig.program.characterVoice = {kMouthShapeInterface, 2, 0};
    rig.program.userVoice = {kVisemeInterface, 0, 1};
    rig.start(7);
    EXPECT_EQ(rig.program.characterVoice.speechInterface, kMouthShapeInterface);
    EXPECT_EQ(rig.program.characterVoice.visemeVoicePosition, 0);
    EXPECT_EQ(rig.program.userVoice.visemeVoicePosition, 1);
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"reset modes", "select mode 2"}));
    EXPECT_EQ(rig.speaker, zv::Speaker::Character);
    EXPECT_EQ(rig.state.defaultVoicePosition, 2);
}

TEST(VoiceDefaults, AListWithoutAnEnglishVoiceKeepsTheDefaultItHad) {
    StartRig rig;
    rig.voices = VoiceList({voice("Afrikaans", "gmw/af", "af")});
    rig.state.defaultVoicePosition = 0;
    rig.start(1);
    EXPECT_EQ(rig.program.characterVoice.visemeVoicePosition, 0);
}

}  // namespace
}  // namespace speechtest
