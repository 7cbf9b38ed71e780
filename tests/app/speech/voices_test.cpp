// The voice lists of both speech interfaces, the default voice, and the voices a start gives the
// two speakers.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/flite_voices.h"
#include "speaking_fakes.h"
#include "support/program_process.h"
#include "speech/voice_defaults.h"
#include "speech/voice_list.h"

namespace speechtest {
namespace {

zv::SpeechVoice voice(std::string name, std::string identifier, std::string language) {
    return zv::SpeechVoice{std::move(name), std::move(identifier), std::move(language), 1};
}

zv::SpeechVoice fliteVoice(std::string identifier) {
    return zv::SpeechVoice{"flite " + identifier, "flite/" + identifier, "en-us", 2, zv::Synthesiser::Flite};
}

TEST(VoiceList, ModesAreTheVoicesInTheSameOrderWithTheFemaleVariantOfEspeakVoices) {
    const VoiceList list({voice("Afrikaans", "gmw/af", "af"), voice("English (Great Britain)", "gmw/en", "en-gb"),
                          fliteVoice("cmu_us_slt")});
    EXPECT_EQ(list.voiceNames(),
              (std::vector<std::string>{"Afrikaans", "English (Great Britain)", "flite cmu_us_slt"}));
    EXPECT_EQ(list.voiceIdentifier(1), "gmw/en");
    EXPECT_EQ(list.voiceIdentifier(2), "flite/cmu_us_slt");
    EXPECT_EQ(list.modeCount(), 3);
    EXPECT_EQ(list.modeName(2), "English (Great Britain), female");
    EXPECT_EQ(list.modeIdentifier(1), "gmw/af+f3");
    // A flite voice has no variants: its mode is the voice itself.
    EXPECT_EQ(list.modeName(3), "flite cmu_us_slt");
    EXPECT_EQ(list.modeIdentifier(3), "flite/cmu_us_slt");
    for (int outside : {-1, 3, 100}) EXPECT_EQ(list.voiceIdentifier(outside), "") << outside;
    for (int outside : {0, 4}) {
        EXPECT_EQ(list.modeIdentifier(outside), "") << outside;
        EXPECT_EQ(list.modeName(outside), "") << outside;
    }
}

TEST(VoiceList, TheDefaultIsHerNaturalVoiceElseTheFirstBritishVoiceElseTheLastAmericanOne) {
    struct Case {
        std::vector<std::string> languages;  // "slt", "rms": flite's voices
        std::optional<int> voice;
        std::optional<int> mode;
    };
    const std::vector<Case> cases = {
        {{"af", "en-us", "en-gb", "en-gb", "en-us", "slt", "rms"}, 5, 6},
        {{"af", "en-us", "en-gb", "en-gb", "en-us", "rms"}, 2, 3},
        {{"af", "en-us", "fr", "en-us"}, 3, 4},
        // flite's other American voices are never the fallback's English voice.
        {{"af", "fr", "rms"}, std::nullopt, std::nullopt},
        {{"af", "fr"}, std::nullopt, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<zv::SpeechVoice> voices;
        for (const std::string& language : c.languages) {
            if (language == "slt" || language == "rms") voices.push_back(fliteVoice("cmu_us_" + language));
            else voices.push_back(voice(language, "x/" + language, language));
        }
        const VoiceList list(voices);
        EXPECT_EQ(list.defaultVoicePosition(), c.voice) << c.languages.size();
        EXPECT_EQ(list.defaultMode(), c.mode) << c.languages.size();
        EXPECT_EQ(list.naturalFemaleVoicePosition().has_value(), c.languages.size() == 7) << c.languages.size();
    }
}

// Settings and scene files written before flite joined store positions in espeak-ng's sorted list;
// flite's voices come after it, so each of those positions still names the same voice.
TEST(VoiceList, TheProgramListKeepsEspeakVoicesFirstInTheirOrderAndFliteVoicesAfter) {
    const std::vector<zv::SpeechVoice> voices = zv::listSpeechVoices();
    std::vector<std::string> flite;
    std::size_t espeakCount = 0;
    for (const zv::SpeechVoice& v : voices) {
        if (v.synthesiser == zv::Synthesiser::Flite) flite.push_back(v.identifier);
        else {
            EXPECT_TRUE(flite.empty()) << v.identifier << " comes after a flite voice";
            ++espeakCount;
        }
    }
    ASSERT_GT(espeakCount, 10u) << "espeak-ng's voices are missing";
    EXPECT_EQ(flite, (std::vector<std::string>{"flite/cmu_us_slt", "flite/cmu_us_rms", "flite/cmu_us_awb",
                                               "flite/cmu_us_kal16"}));
    EXPECT_TRUE(std::is_sorted(voices.begin(), voices.begin() + long(espeakCount),
                               [](const zv::SpeechVoice& a, const zv::SpeechVoice& b) {
                                   return a.name != b.name ? a.name < b.name : a.identifier < b.identifier;
                               }));
    // Each espeak-ng position selects that voice, on both interfaces.
    const VoiceList list(voices);
    for (std::size_t i = 0; i < espeakCount; ++i) {
        EXPECT_EQ(list.voiceIdentifier(int(i)), voices[i].identifier);
        EXPECT_EQ(list.modeIdentifier(int(i) + 1), voices[i].identifier + "+f3");
    }
    // The default English voice of older settings is where it was.
    const auto en = std::find_if(voices.begin(), voices.end(), [](const zv::SpeechVoice& v) { return v.identifier == "gmw/en"; });
    ASSERT_NE(en, voices.end());
    EXPECT_EQ(en->name, "English (Great Britain)");
    EXPECT_LT(std::size_t(en - voices.begin()), espeakCount);
}

// flite's voices are libraries of megabytes of tables, each relocated as it loads: a run that asks
// for no voice (the program's help, or any test process of the program's that does not speak)
// never loads them, and the first list loads every one.
TEST(FliteVoices, AreLoadedWhereAVoiceIsFirstAskedForAndNotAtTheStart) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");  // the dynamic loader names each library it loads
    program.setProcessEnvironment(env);
    program.start(ZV_ZUVA4_EXE, {"--help"});
    ASSERT_TRUE(program.waitForFinished(60000));
    const std::string loads = program.readAllStandardError().toStdString();
    ASSERT_NE(loads.find("file=libQt6Core"), std::string::npos) << "the loader named no library:\n" << loads;
    EXPECT_EQ(loads.find("file=libflite_cmu_us_"), std::string::npos) << "a voice library loaded at the start";

    ASSERT_EQ(zv::listFliteVoices().size(), 4u);
    std::ifstream mapped("/proc/self/maps");
    std::stringstream maps;
    maps << mapped.rdbuf();
    for (const char* library : {"libflite_cmu_us_slt", "libflite_cmu_us_rms", "libflite_cmu_us_awb", "libflite_cmu_us_kal16"})
        EXPECT_NE(maps.str().find(library), std::string::npos) << library;
}

// ---- A start's voices ----

struct StartRig {
    CallLog log;
    zv::ProgramState program;
    SpeechState state;
    ScriptedSpeech engine{log};
    zv::Speaker speaker = zv::Speaker::User;
    VoiceList voices{{voice("Afrikaans", "gmw/af", "af"), voice("English (America)", "gmw/en-US", "en-us"),
                      voice("English (Great Britain)", "gmw/en", "en-gb"), fliteVoice("cmu_us_slt"),
                      fliteVoice("cmu_us_rms")}};

    void start(int run) {
        program.runNumber.number = int16_t(run);
        prepareVoices(program, voices, engine, state, speaker);
    }
};

TEST(VoiceDefaults, TheFirstRunGivesBothSpeakersHerNaturalVoiceAndTheCharacterVisemes) {
    StartRig rig;
    rig.program.characterVoice = {kMouthShapeInterface, 5, 1};
    rig.program.userVoice = {kMouthShapeInterface, 4, 0};
    rig.start(1);
    EXPECT_EQ(rig.state.defaultVoicePosition, 3);
    EXPECT_EQ(rig.program.characterVoice.speechInterface, kVisemeInterface);
    EXPECT_EQ(rig.program.characterVoice.visemeVoicePosition, 3);
    EXPECT_EQ(rig.program.userVoice.visemeVoicePosition, 3);
    // Her voice is also both speakers' mode; the user's interface stays.
    EXPECT_EQ(rig.program.characterVoice.mouthShapeMode, 4);
    EXPECT_EQ(rig.program.userVoice.mouthShapeMode, 4);
    EXPECT_EQ(rig.program.userVoice.speechInterface, kMouthShapeInterface);
    // The character speaks with visemes, so the mode interface is not prepared.
    EXPECT_TRUE(rig.log.calls.empty());
    EXPECT_EQ(rig.speaker, zv::Speaker::User);
}

TEST(VoiceDefaults, WithoutFliteTheFirstRunGivesHerEspeaksFemaleVariantOnTheModeInterface) {
    StartRig rig;
    rig.voices = VoiceList({voice("Afrikaans", "gmw/af", "af"), voice("English (America)", "gmw/en-US", "en-us"),
                            voice("English (Great Britain)", "gmw/en", "en-gb")});
    rig.program.userVoice = {kVisemeInterface, 1, 0};
    rig.start(1);
    EXPECT_EQ(rig.program.characterVoice.speechInterface, kMouthShapeInterface);
    EXPECT_EQ(rig.program.characterVoice.mouthShapeMode, 3);
    EXPECT_EQ(rig.voices.modeIdentifier(3), "gmw/en+f3");
    EXPECT_EQ(rig.program.userVoice.mouthShapeMode, 3);
    EXPECT_EQ(rig.program.userVoice.speechInterface, kVisemeInterface);
    EXPECT_EQ(rig.program.userVoice.visemeVoicePosition, 2);
    // The mode interface is prepared for her, and she speaks first.
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"reset modes", "select mode 3"}));
    EXPECT_EQ(rig.speaker, zv::Speaker::Character);
}

TEST(VoiceDefaults, WithoutAnEnglishModeTheFirstRunTakesModeOne) {
    StartRig rig;
    rig.voices = VoiceList({voice("Afrikaans", "gmw/af", "af"), voice("French", "roa/fr", "fr")});
    rig.program.characterVoice.mouthShapeMode = 2;
    rig.program.userVoice = {kMouthShapeInterface, 2, 0};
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
    EXPECT_EQ(rig.state.defaultVoicePosition, 3);
}

// A voice on neither interface (what a run without any settings saved: 0) would leave her mute at
// every later start, since only the first run gives voices: each speaker without a voice gets the
// first run's voice on any run, one with a voice keeps it.
TEST(VoiceDefaults, ASpeakerWhoseStoredVoiceIsOnNeitherInterfaceGetsTheFirstRunsVoiceOnAnyRun) {
    struct Case {
        const char* name;
        bool withFlite;
        zv::VoiceSetting character, user;
        zv::VoiceSetting characterAfter, userAfter;
        std::vector<std::string> calls;
    } cases[] = {
        {"both none, her natural voice there", true, {0, 0, 0}, {0, 0, 0}, {kVisemeInterface, 4, 3}, {kVisemeInterface, 4, 3}, {}},
        {"both none, without flite", false, {0, 0, 0}, {0, 0, 0}, {kMouthShapeInterface, 3, 2}, {kMouthShapeInterface, 3, 2},
         {"reset modes", "select mode 3"}},
        {"the user's alone", true, {kMouthShapeInterface, 2, 1}, {7, 5, 5}, {kMouthShapeInterface, 2, 1}, {kVisemeInterface, 4, 3},
         {"reset modes", "select mode 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRig rig;
        if (!c.withFlite)
            rig.voices = VoiceList({voice("Afrikaans", "gmw/af", "af"), voice("English (America)", "gmw/en-US", "en-us"),
                                    voice("English (Great Britain)", "gmw/en", "en-gb")});
        rig.program.characterVoice = c.character;
        rig.program.userVoice = c.user;
        rig.start(4);
        for (const auto& [got, want] : {std::pair{rig.program.characterVoice, c.characterAfter}, std::pair{rig.program.userVoice, c.userAfter}}) {
            EXPECT_EQ(got.speechInterface, want.speechInterface);
            EXPECT_EQ(got.mouthShapeMode, want.mouthShapeMode);
            EXPECT_EQ(got.visemeVoicePosition, want.visemeVoicePosition);
        }
        EXPECT_EQ(rig.log.calls, c.calls);
    }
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
