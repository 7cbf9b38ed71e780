// The sound output under the controls: WAVE images read strictly within their bytes, files
// capped in size, invalid sounds silent, and asynchronous playback that runs in real time on the
// silent driver.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace zv {
namespace {

// Builds small WAVE images byte by byte and feeds them to the sound module's cleaner, file reader,
// gain scaling and player. The builders nest: u16 and u32 write little-endian numbers, pcmFormat
// joins them into a 16-byte format body, chunk wraps a body in an id and a size, and wave puts the
// RIFF header in front. riffSizeOf and samplesOf take a cleaned image apart again for comparison.
// The tests that play sounds call sound::open() before loading, since clips belong to the output
// that was open when they were made.
std::string u32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    return s;
}
std::string u16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// The block align is the size of one frame, and the byte rate follows from it: 2 channels of 16
// bits give 2 * 16 / 8 = 4 bytes, and at 22050 Hz 22050 * 4 = 88200 bytes a second. Zero channels
// or a zero rate pass through unchecked, which the refusal cases rely on.
std::string pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = uint16_t(channels * bits / 8);
    return u16(1) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
}

// The size field takes the claimed value whatever the body's length, and no pad byte is added, so
// a case can make a chunk lie about its size.
std::string chunk(const std::string& id, const std::string& body, uint32_t claimed) {
    return id + u32(claimed) + body;
}
// The size field counts the body alone, but an odd body is followed by a zero byte because RIFF
// chunks start on even offsets: "xyz" claims 3 and takes up 8 + 3 + 1 = 12 bytes.
std::string chunk(const std::string& id, const std::string& body) {
    return chunk(id, body, uint32_t(body.size())) + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string wave(const std::string& chunks, uint32_t riffSize) { return "RIFF" + u32(riffSize) + "WAVE" + chunks; }
// The true RIFF size leaves out the first 8 bytes but counts the 4 of "WAVE", hence 4 plus the
// chunks.
std::string wave(const std::string& chunks) { return wave(chunks, uint32_t(4 + chunks.size())); }

uint32_t riffSizeOf(const std::string& image) {
    // The bytes go through uint8_t first, since a signed char of 0x80 or more would spread its
    // sign bit over the higher bytes.
    return uint32_t(uint8_t(image[4])) | uint32_t(uint8_t(image[5])) << 8 | uint32_t(uint8_t(image[6])) << 16 |
           uint32_t(uint8_t(image[7])) << 24;
}

// The sample bytes of a cleaned image (its "data" chunk sits right after a format chunk).
std::string samplesOf(const std::string& image) {
    const std::size_t at = image.find("data");
    // The low two bytes of the size are enough for samples shorter than 65536 bytes, which holds
    // for these tests.
    const uint32_t size = uint32_t(uint8_t(image[at + 4])) | uint32_t(uint8_t(image[at + 5])) << 8;
    return image.substr(at + 8, size);
}

TEST(WaveImage, IsRebuiltFromItsFormatAndSamplesWithinItsBytes) {
    const std::string mono8 = pcmFormat(1, 8000, 8);
    const std::string stereo16 = pcmFormat(2, 22050, 16);
    struct Case {
        const char* what;
        std::string image;
        std::optional<std::string> samples;  // nullopt: refused
    };
    // Overlong claims end in two ways. A data chunk is cut to the bytes present and then to whole
    // frames, so 10 bytes at 4 a frame leave 8; an overlong chunk ahead of the format gets the
    // image refused. Sizes near 4 GiB would also expose an offset sum that wraps round in 32 bits.
    const std::vector<Case> cases = {
        {"plain", wave(chunk("fmt ", mono8) + chunk("data", "abcd")), "abcd"},
        {"chunks before and between", wave(chunk("LIST", "xyz") + chunk("fmt ", mono8) + chunk("fact", u32(4)) +
                                          chunk("data", "abcd")),
         "abcd"},
        {"RIFF size claims far more", wave(chunk("fmt ", mono8) + chunk("data", "abcd"), 99999), "abcd"},
        {"samples claim more than there is: cut to whole frames",
         wave(chunk("fmt ", stereo16) + chunk("data", "0123456789", 4000)), "01234567"},
        {"samples claim a size near 4 GiB", wave(chunk("fmt ", mono8) + chunk("data", "ab", 0xFFFFFFFFu)), "ab"},
        {"a chunk before the format claims past the end",
         wave(chunk("junk", "12", 0xFFFFFFF0u) + chunk("fmt ", mono8) + chunk("data", "abcd")), std::nullopt},
        {"no format", wave(chunk("data", "abcd")), std::nullopt},
        {"no samples", wave(chunk("fmt ", mono8)), std::nullopt},
        {"not one whole frame", wave(chunk("fmt ", stereo16) + chunk("data", "012")), std::nullopt},
        {"format too short", wave(chunk("fmt ", mono8.substr(0, 10)) + chunk("data", "abcd")), std::nullopt},
        {"no channels", wave(chunk("fmt ", pcmFormat(0, 8000, 8)) + chunk("data", "abcd")), std::nullopt},
        {"no rate", wave(chunk("fmt ", pcmFormat(1, 0, 8)) + chunk("data", "abcd")), std::nullopt},
        {"not RIFF", "RIFX" + wave(chunk("fmt ", mono8) + chunk("data", "abcd")).substr(4), std::nullopt},
        {"not WAVE", "RIFF" + u32(20) + "AVI " + chunk("fmt ", mono8) + chunk("data", "abcd"), std::nullopt},
        {"shorter than a header", "RIFF\x10\0\0\0WAV", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> clean = sound::cleanWave(c.image);
        // A mismatch ends the test here, so after the continue below both optionals hold a value
        // and may be dereferenced.
        ASSERT_EQ(clean.has_value(), c.samples.has_value()) << c.what;
        if (!clean) continue;
        EXPECT_EQ(clean->substr(0, 4), "RIFF") << c.what;
        EXPECT_EQ(riffSizeOf(*clean), clean->size() - 8) << c.what;
        EXPECT_EQ(samplesOf(*clean), *c.samples) << c.what;
    }
}

TEST(WaveImage, AnOddSizedFormatKeepsItsPadByte) {
    const std::string fmt18 = pcmFormat(1, 8000, 8) + u16(0);
    const std::string fmt17 = pcmFormat(1, 8000, 8) + "x";  // odd: a pad byte follows
    const std::optional<std::string> clean =
        sound::cleanWave(wave(chunk("fmt ", fmt17) + chunk("data", "abcd")));
    ASSERT_TRUE(clean.has_value());
    // RIFF header 12, format header 8, body 17, pad 1, data header 8, samples 4: 50 bytes. Without
    // the pad the data chunk would start at an odd offset.
    EXPECT_EQ(clean->size(), 12u + 8 + 17 + 1 + 8 + 4);
    EXPECT_EQ(samplesOf(*clean), "abcd");
    EXPECT_TRUE(sound::cleanWave(wave(chunk("fmt ", fmt18) + chunk("data", "ab"))).has_value());
}

TEST(WaveFile, IsReadWholeUpToTheCap) {
    QTemporaryDir dir;
    const std::string small = dir.filePath("small.wav").toStdString();
    const std::string big = dir.filePath("big.wav").toStdString();
    const std::string image = wave(chunk("fmt ", pcmFormat(1, 8000, 8)) + chunk("data", "abcd"));
    { std::ofstream(small, std::ios::binary) << image; }
    { std::ofstream(big, std::ios::binary) << image; }
    // Grows the 48-byte image to one byte over the cap while its header stays intact, so size is
    // what sets it apart from the small file.
    std::filesystem::resize_file(big, sound::kMaxWaveFileBytes + 1);

    // Starts non-empty to show that a read replaces the buffer instead of appending to it.
    std::string bytes = "old";
    EXPECT_TRUE(sound::readWaveFile(small, bytes));
    EXPECT_EQ(bytes, image);
    EXPECT_FALSE(sound::readWaveFile(big, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(sound::readWaveFile(dir.filePath("none.wav").toStdString(), bytes));
    EXPECT_FALSE(sound::readWaveFile(dir.path().toStdString(), bytes));  // a folder
}

TEST(SoundOutput, TheOutputGainScalesEachSideOnItsOwn) {
    struct Case {
        int channels;
        uint16_t left, right;
        std::vector<int16_t> in, out;
    };
    // Gains run from 0 to 0xFFFF for full level, and results drop their fraction towards zero:
    // 32767 at 0x8000 gives 16383. Mono takes the mean of both sides, so 0 and 0xFFFF turn 1000
    // into 499. With four channels the even positions follow the left gain and the odd ones the
    // right.
    const std::vector<Case> cases = {
        {2, 0xFFFF, 0xFFFF, {1000, -1000, 32767, -32768}, {1000, -1000, 32767, -32768}},
        {2, 0x8000, 0xFFFF, {1000, -1000, 32767, -32768}, {500, -1000, 16383, -32768}},
        {2, 0, 0xFFFF, {1000, 1000}, {0, 1000}},
        {1, 0, 0xFFFF, {1000, -32768}, {499, -16383}},
        {4, 0xFFFF, 0, {7, 7, 7, 7}, {7, 0, 7, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> samples = c.in;
        sound::scaleByGain(samples.data(), samples.size(), c.channels, c.left, c.right);
        EXPECT_EQ(samples, c.out) << c.channels << " " << c.left << " " << c.right;
    }
}

TEST(SoundOutput, PlaysAsynchronouslyInRealTimeOnTheSilentDriver) {
    ASSERT_TRUE(sound::open());
    // 0.3 s of 8-bit mono silence.
    const std::string quiet = wave(chunk("fmt ", pcmFormat(1, 8000, 8)) + chunk("data", std::string(2400, char(128))));
    sound::ClipPtr clip = sound::loadWave(quiet);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(double(sound::clipMilliseconds(clip)), 300.0, 5.0);
    const int channel = sound::play(clip);
    ASSERT_GE(channel, 0);
    clip.reset();  // the channel keeps its sound alive
    EXPECT_TRUE(sound::isPlaying(channel));
    // qWaitFor keeps the event loop running and returns once the channel stops; 60 s is a ceiling
    // for slow machines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sound::isPlaying(channel); }, 60000));

    const int looping = sound::play(sound::loadWave(quiet), -1, -1);
    ASSERT_GE(looping, 0);
    // 400 ms outlasts the 300 ms clip, so a channel still busy afterwards must have started the
    // sound again.
    QTest::qWait(400);
    EXPECT_TRUE(sound::isPlaying(looping));
    sound::halt(looping);
    EXPECT_FALSE(sound::isPlaying(looping));
}

TEST(SoundOutput, InvalidSoundsAreSilent) {
    const std::vector<std::string> invalid = {
        "", "not a sound", wave(chunk("fmt ", pcmFormat(1, 8000, 8))),
        wave(chunk("fmt ", u16(0x55) + pcmFormat(1, 8000, 8).substr(2)) + chunk("data", "abcd")),  // unknown coding
    };
    for (const std::string& bytes : invalid) {
        EXPECT_EQ(sound::loadWave(bytes), nullptr);
        EXPECT_FALSE(sound::playWave(bytes));
    }
    EXPECT_FALSE(sound::playWaveFile("/no/such/file.wav"));
    EXPECT_EQ(sound::play(nullptr), -1);
}

TEST(SoundOutput, AClosedOutputReopensAndOldClipsStayHarmless) {
    ASSERT_TRUE(sound::open());
    const std::string beep = wave(chunk("fmt ", pcmFormat(1, 8000, 8)) + chunk("data", std::string(800, char(200))));
    sound::ClipPtr old = sound::loadWave(beep);
    ASSERT_NE(old, nullptr);
    sound::close();
    EXPECT_EQ(sound::play(old), -1);
    ASSERT_TRUE(sound::open());
    EXPECT_EQ(sound::play(old), -1);  // made for the output that was closed
    EXPECT_GE(sound::play(sound::loadWave(beep)), 0);
    // Nothing is asserted here: a bad release of a clip whose output is gone would show as a
    // crash.
    old.reset();
}

}  // namespace
}  // namespace zv
