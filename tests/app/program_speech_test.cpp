// Starts the real program with its sound output recorded by SDL's disk driver, sends one typed line,
// and checks that the reply was heard for as long as its synthesis lasts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program/settings_file.h"
#include "speech/synthesis.h"
#include "speech/voice_list.h"
#include "zv/files.h"
#include "zv/numbers.h"

namespace fs = std::filesystem;

namespace {

// The output opens at 44.1 kHz, signed 16-bit, two channels (platform/sound.cpp). The mixer lets the
// device change the rate and the channel count, never the sample format; the disk driver takes the
// request as it is and writes exactly what the mixer mixes, interleaved, with no header.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

// Quieter than this is silence. The mixer writes zeros while nothing plays; the level sits just
// above one step of the character's 8-bit voice (256), so no rounding residue counts as sound.
constexpr int kSilenceLevel = 300;
// The unattended run leaves a second of quiet before the line and before the close; speech holds
// no pause this long.
constexpr long long kGapFrames = kOutputRate * 700 / 1000;

struct Stretch {
    long long firstFrame = 0;
    long long lastFrame = 0;  // the last sounding frame, inclusive
    long long lengthMs() const { return (lastFrame - firstFrame) * 1000 / kOutputRate; }
};

std::vector<int16_t> readRecording(const fs::path& path) {
    std::string bytes;
    if (!zv::readWholeFile(path.string(), bytes)) return {};
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
    return samples;
}

// The recording's sounding stretches: frames louder than kSilenceLevel in either channel, split
// where at least kGapFrames of silence lie between two of them.
std::vector<Stretch> soundingStretches(const std::vector<int16_t>& samples) {
    std::vector<Stretch> stretches;
    const long long frames = (long long)samples.size() / kOutputChannels;
    for (long long frame = 0; frame < frames; ++frame) {
        bool sounding = false;
        for (int c = 0; c < kOutputChannels; ++c)
            sounding = sounding || std::abs(int(samples[std::size_t(frame * kOutputChannels + c)])) > kSilenceLevel;
        if (!sounding) continue;
        if (stretches.empty() || frame - stretches.back().lastFrame > kGapFrames) stretches.push_back({frame, frame});
        stretches.back().lastFrame = frame;
    }
    return stretches;
}

std::string describe(const std::vector<Stretch>& stretches) {
    std::ostringstream out;
    for (const Stretch& s : stretches)
        out << " [" << s.firstFrame * 1000 / kOutputRate << " ms, " << s.lengthMs() << " ms long]";
    return out.str();
}

// What the character answered cannot be read back after the run: the memory file saved at exit is
// the engine's memory, which learns what the user says and never what it answers, and a first start
// takes the first typed line as the user's name and answers with a greeting drawn at random. So the
// test installs a reply rule: the rules answer before the name question and the engine, with the
// rule's one answer, known word for word.
constexpr const char* kTypedLine = "Do you like walking by the river?";
constexpr const char* kRulePhrase = "by the river";
constexpr const char* kReply =
    "Long walks by the river are my favourite thing, the water sounds calm and the birds keep singing all "
    "afternoon.";

}  // namespace

TEST(ProgramSpeech, TheReplyToATypedLineIsHeardForAsLongAsItsSpeech) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const fs::path root = fs::path(home.path().toStdString()) / "Documents" / "Zuva4Std";
    fs::create_directories(root / "Data");
    // The first start installs the bundled data around these files and keeps them.
    ASSERT_TRUE(zv::writeFileAtomic((root / "Data" / "ISayYouSay.dat").string(),
                                    std::string(kRulePhrase) + "#" + kReply + "\r\n"));
    // The bundled settings with the scene's sounds off: only speech (and the greeting's chime) is heard.
    std::string bundledSettings;
    ASSERT_TRUE(zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/Data/Settings.dat", bundledSettings));
    const std::size_t soundOn = bundledSettings.find("SoundOn=True\r\n");
    ASSERT_NE(soundOn, std::string::npos);
    bundledSettings.replace(soundOn, std::string("SoundOn=True").size(), "SoundOn=False");
    ASSERT_TRUE(zv::writeFileAtomic((root / "Data" / "Settings.dat").string(), bundledSettings));
    const fs::path recording = fs::path(home.path().toStdString()) / "output.raw";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", QString::fromStdString(recording.string()));

    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer ran;
    ran.start();
    program.start(ZV_ZUVA4_EXE, {"--close-after-start", "--say", kTypedLine});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool finished = program.waitForFinished(60000);
    const long long ranMs = ran.elapsed();
    const std::string errors = program.readAllStandardError().toStdString();
    if (!finished) program.kill();
    ASSERT_TRUE(finished) << errors;
    ASSERT_EQ(program.exitCode(), 0) << errors;

    std::string settings;
    ASSERT_TRUE(zv::readWholeFile((root / "Data" / "Settings.dat").string(), settings)) << errors;
    // The rule answered the line: the name question of the first start did not take it as a name.
    EXPECT_EQ(zv::settingsValue(settings, "UsersName="), "User");
    // The character spoke through the viseme interface, with the voice at this position.
    ASSERT_EQ(zv::settingsValue(settings, "ZSapiVers="), "5");
    const std::optional<std::string> position = zv::settingsValue(settings, "ZSapi5Voice=");
    ASSERT_TRUE(position);
    const std::string voice = zv::speech::programVoices().voiceIdentifier(int(zv::valRounded(*position)));
    ASSERT_FALSE(voice.empty()) << *position;
    // A fresh data folder speaks with her natural voice.
    EXPECT_EQ(voice, "flite/cmu_us_slt");
    const std::optional<zv::speech::Utterance> reply = zv::speech::synthesise(kReply, voice);
    ASSERT_TRUE(reply);

    const std::vector<int16_t> samples = readRecording(recording);
    ASSERT_FALSE(samples.empty()) << errors;
    // The driver writes in real time from the output's opening, so a recording longer than the
    // run would mean it is laid out otherwise than read here.
    const long long recordedMs = (long long)samples.size() / kOutputChannels * 1000 / kOutputRate;
    EXPECT_LE(recordedMs, ranMs) << "recorded " << recordedMs << " ms in a run of " << ranMs << " ms";

    // The greeting, the reply and the farewell. A stretch is counted in samples, so its length is
    // the length of what was mixed, however the driver paced its writes; the pacing only changes
    // how many silent samples a second of quiet leaves between two stretches.
    const std::vector<Stretch> stretches = soundingStretches(samples);
    ASSERT_EQ(stretches.size(), 3u) << describe(stretches);
    const Stretch& heard = stretches[1];
    EXPECT_NEAR(double(heard.lengthMs()), double(reply->lengthMs), 0.2 * double(reply->lengthMs))
        << "reply heard for" << describe({heard}) << ", synthesised " << reply->lengthMs << " ms;"
        << describe(stretches);
}
