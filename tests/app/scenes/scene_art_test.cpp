// The bundled scenes that the build draws (tools/scene_art), checked as the scene loader will
// read them: every file a scene names is there and loads, overlay frames compose through the
// exact mask colour, each overlay box sits where its frame 01 matches the background, the sounds
// are PCM waves whose loops run on without a click, and the scene files are laid out as the
// program's scene writers lay them out.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenes/scene_file.h"
#include "shell/main_window_size.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace {

// Reads the built scene files, pictures and sounds back from disk and holds them to the rules the
// scene loader relies on. Small helpers turn a scene's text into values, paths and decoded frames
// or waves, and the tests run these over two tables, kScenes and kSets. Most tests skip a set
// whose key a scene lacks, so the key list in kScenes is what proves that a set is there at all.
// The tests share only constants: each reads its files afresh, so they can run in any order.
const std::string kGeneratedFolder = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std";
constexpr QRgb kMask = 0xC0C0C0;

// One row per frame set. The keys carry their "=", which keeps "ZB=" from matching the entry
// "ZBr=". The value under key names frame 01, and the other frames' names are derived from it.
struct FrameSet {
    const char* key;
    int frames;  // 0: the count is the value of countKey
    // Read only when frames is 0, so rows with a fixed count leave it null.
    const char* countKey;
    const char* xKey;  // nullptr: shown in another set's box
    const char* yKey;
    bool composed;  // frames drawn over frame 01 through the mask colour
};

// The sets the loader builds, with their frame counts and boxes.
const FrameSet kSets[] = {
    {"ZM=", 7, nullptr, "ZMx=", "ZMy=", true},   {"ZS=", 14, nullptr, "ZMx=", "ZMy=", true},
    {"ZB=", 4, nullptr, "ZBx=", "ZBy=", true},   {"ZBr=", 9, nullptr, "ZBx=", "ZBy=", true},
    {"UM=", 7, nullptr, "UMx=", "UMy=", true},   {"UB=", 4, nullptr, "UBx=", "UBy=", true},
    {"MP=", 0, "MF=", "MPx=", "MPy=", true},     {"MainAnimName=", 0, "MainAnimF=", nullptr, nullptr, false},
};

struct BundledScene {
    const char* name;
    std::vector<std::string> keys;  // keys the scene must carry
};

// The first entry must be the scene that the bundled settings start on, since a test compares the
// two. A set added to a scene should be listed here too, or its loss would go unnoticed by the
// tests that skip absent sets.
const BundledScene kScenes[] = {
    {"Zuva-Universe",
     {"BG=", "ZM=", "ZS=", "ZB=", "ZBr=", "UM=", "UB=", "MP=", "MainAnimName=", "Sound1=", "Sound2=", "Sound3="}},
    {"Zuva-Evening", {"BG=", "ZM=", "ZS=", "ZB=", "Sound1="}},
};

// The result of the read is dropped, so a test that depends on the file must check that the text
// is not empty.
std::string sceneText(const char* name) {
    std::string text;
    zv::readWholeFile(zv::resolveDataPath(kGeneratedFolder, std::string("Scenes\\") + name + ".scn"), text);
    return text;
}

// An absent key and an empty value both come back as "", so presence is tested with sceneValue
// itself.
std::string valueOf(const std::string& text, const char* key) { return zv::sceneValue(text, key).value_or(""); }

// atoi gives 0 for a missing key or for text that is no number, so a lost coordinate reads as 0
// and a lost frame count as no frames.
int numberOf(const std::string& text, const char* key) { return std::atoi(valueOf(text, key).c_str()); }

std::string imagePath(const std::string& relative) { return zv::resolveDataPath(kGeneratedFolder, "Images\\" + relative); }

// The loader's naming: the text before the value's last "01", the frame number, and ".bmp" when
// the value holds it, else ".jpg".
std::string framePath(const std::string& value, int n) {
    // The last "01" is taken because a folder may hold one too: "m01/mouth01.bmp" with n = 3 gives
    // the base "m01/mouth" and the file "m01/mouth03.bmp".
    std::string base = value.substr(0, value.rfind("01"));
    std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    std::string extension = value.find(".bmp") != std::string::npos ? ".bmp" : ".jpg";
    return imagePath(base + number + extension);
}

// A count key that is missing gives 0, which leaves framesOf empty and fails the callers' check
// for at least two frames.
int frameCount(const std::string& text, const FrameSet& set) {
    return set.frames > 0 ? set.frames : numberOf(text, set.countKey);
}

// A file that does not load still adds a null image, so index i stays frame i + 1 and the failing
// frame can be named.
std::vector<QImage> framesOf(const std::string& text, const FrameSet& set) {
    std::vector<QImage> frames;
    std::string value = valueOf(text, set.key);
    for (int n = 1; n <= frameCount(text, set); ++n) frames.emplace_back(QString::fromStdString(framePath(value, n)));
    return frames;
}

QImage background(const std::string& text) {
    std::string value = valueOf(text, "BG=");
    // Every ".jpg" in the value goes before one is added at the end: "park" and "park.jpg" both
    // give "park.jpg", and "a.jpg.b.jpg" gives "a.b.jpg".
    for (size_t p; (p = value.find(".jpg")) != std::string::npos;) value.erase(p, 4);
    return QImage(QString::fromStdString(imagePath(value + ".jpg")));
}

// pixel() also returns the alpha byte, so 0xFFC0C0C0 has to be cut to its colour before it can
// equal the mask.
bool isMask(QRgb c) { return (c & 0xFFFFFF) == kMask; }

// Finds greys that were meant as mask but miss it. With a limit of 8 per channel 0xC8C0B8 counts
// and 0xC9C0C0 does not; the exact mask is left out because it is see-through as intended.
bool nearMask(QRgb c) {
    return !isMask(c) && std::abs(qRed(c) - 0xC0) <= 8 && std::abs(qGreen(c) - 0xC0) <= 8 &&
           std::abs(qBlue(c) - 0xC0) <= 8;
}

// Composes a frame as it is shown: mask pixels of top let base through. Top is read at base's
// coordinates, so it must be at least as large.
QImage drawnOver(const QImage& base, const QImage& top) {
    QImage out = base.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (!isMask(top.pixel(x, y))) out.setPixel(x, y, top.pixel(x, y));
    return out;
}

// Mean difference per colour channel between picture and the part of bg under it when placed at.
double difference(const QImage& picture, const QImage& bg, QPoint at) {
    // The callers first check that the picture lies wholly on bg, because each pixel is read there
    // without a bounds test.
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            QRgb p = picture.pixel(x, y), q = bg.pixel(at.x() + x, at.y() + y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The 3.0 stands for the colour channels and makes the product a double. A picture that is off
    // by 6 in red alone, everywhere, gives 2.
    return sum / (3.0 * picture.width() * picture.height());
}

// The zeros stay when a file has no "fmt " chunk, and the test's checks of format and rate then
// fail.
struct Wave {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Walks the chunks of a RIFF file in whatever order they come. It gives nothing for a file that
// cannot be read, has no RIFF/WAVE header or has a chunk running past the end; a missing chunk
// only leaves its fields empty.
std::optional<Wave> readWave(const std::string& path) {
    std::string bytes;
    if (!zv::readWholeFile(path, bytes) || bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    // Little-endian, low byte first: the bytes 44 AC give 0xAC44, which is 44100. The casts to
    // uint8_t stop bytes of 0x80 and above from being sign-extended.
    auto u16 = [&](size_t at) { return int(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8); };
    // The upper half is made unsigned before the shift, which could otherwise run into an int's
    // sign bit.
    auto u32 = [&](size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    Wave wave;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = u32(at + 4);
        // Checked before the chunk is used, so the sample loop below stays inside the bytes.
        if (at + 8 + size > bytes.size()) return std::nullopt;
        if (id == "fmt ") {
            wave.format = u16(at + 8);
            wave.channels = u16(at + 10);
            wave.rate = int(u32(at + 12));
            wave.bits = u16(at + 22);
        } else if (id == "data") {
            // Samples are taken as 16 bits whatever the header says, so they mean something only
            // once bits is known to be 16. An odd last byte is dropped, and the cast turns 0xFFFF
            // into -1.
            for (size_t i = 0; i + 1 < size; i += 2) wave.samples.push_back(std::int16_t(u16(at + 8 + i)));
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wave;
}

TEST(SceneArt, TheBundledSettingsStartOnAGeneratedScene) {
    std::string settings;
    ASSERT_TRUE(zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/Data/Settings.dat", settings));
    size_t at = settings.find("SceneUI=");
    ASSERT_NE(at, std::string::npos);
    // The 8 is the length of "SceneUI=". With no line end after it the count becomes huge, and
    // substr stops at the end of the text.
    std::string name = settings.substr(at + 8, settings.find_first_of("\r\n", at) - at - 8);
    EXPECT_EQ(name, kScenes[0].name);
    EXPECT_FALSE(sceneText(kScenes[0].name).empty());
}

TEST(SceneArt, SceneFilesAreCrLfEntriesEachFoundFirstInItsOwnLine) {
    for (const BundledScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        std::string text = sceneText(scene.name);
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            std::string line = text.substr(start, end - start);
            // A lone CR or LF inside a line fails here too, as do bytes outside ASCII.
            for (unsigned char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "in " << line;
            size_t equals = line.find('=');
            // The test for "=" comes first, so an empty line fails before back() is called on it.
            // The only ";" must be the line's last character.
            ASSERT_TRUE(equals != std::string::npos && equals > 0 && line.back() == ';' &&
                        line.find(';') == line.size() - 1)
                << line;
            std::string key = line.substr(0, equals + 1);
            // A plain search from the top must land on this very line. It fails for a duplicate
            // key, and for a key whose letters occur earlier inside a value or a longer key.
            EXPECT_EQ(text.find(key), start) << key << " is found before its own entry";
            start = end + 2;
        }
        for (const std::string& key : scene.keys) EXPECT_TRUE(zv::sceneValue(text, key)) << key;
        // A sound 2 or 3 of rarity 0 would never play.
        for (auto [sound, rarity] : {std::pair("Sound2=", "Sound2R="), std::pair("Sound3=", "Sound3R=")})
            if (zv::sceneValue(text, sound)) {
                EXPECT_GE(numberOf(text, rarity), 1) << rarity;
            }
    }
}

TEST(SceneArt, BackgroundsAreJpegs) {
    for (const BundledScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        std::string value = valueOf(sceneText(scene.name), "BG=");
        ASSERT_NE(value.find(".jpg"), std::string::npos);
        QImageReader reader(QString::fromStdString(imagePath(value)));
        EXPECT_EQ(reader.format(), "jpeg");
        QImage picture = reader.read();
        // A picture that failed to load has width 0 and fails here.
        EXPECT_GE(picture.width(), 640);
        EXPECT_GE(picture.height(), 480);
    }
}

// The loader scales a background to the scene picture's width, keeping its proportion: a picture
// taller than the frame loses its lower rows (the caller's card its lower border), a lower one
// leaves a band. At every width the window-size slider allows, both edges meet within a pixel.
TEST(SceneArt, BackgroundsFillTheScenePictureAtEveryWindowSize) {
    for (const BundledScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const QImage bg = background(sceneText(scene.name));
        ASSERT_FALSE(bg.isNull());
        // Kept with its sign, so the message tells a picture that is too tall (positive) from one
        // that is too low (negative).
        int worst = 0, worstWidth = 0;
        for (int width = 200; width <= 1920; ++width) {
            const QSize window = zv::mainWindowSizeFor(width);
            const QRect frame = zv::scenePicturePlace(window.width(), window.height(), window.width());
            // A 640 by 480 background in a frame 600 wide would be shown 450 rows high.
            const int shownHeight = int(std::lround(double(frame.width()) * bg.height() / bg.width()));
            if (std::abs(shownHeight - frame.height()) > std::abs(worst)) {
                worst = shownHeight - frame.height();
                worstWidth = width;
            }
        }
        EXPECT_LE(std::abs(worst), 1) << "at a window " << worstWidth << " wide the picture is " << worst
                                      << " rows off the frame's height";
    }
}

TEST(SceneArt, EveryFrameLoadsAtItsSetsSizeAndTheBoxesLieApartOnTheBackground) {
    for (const BundledScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        std::string text = sceneText(scene.name);
        QImage bg = background(text);
        ASSERT_FALSE(bg.isNull());
        std::map<std::string, QRect> boxes;  // by their left's key: sets that share a box share it
        for (const FrameSet& set : kSets) {
            if (!zv::sceneValue(text, set.key)) continue;
            SCOPED_TRACE(set.key);
            std::vector<QImage> frames = framesOf(text, set);
            // Stops a set with no frames from passing unseen, and makes frames[0] below valid.
            ASSERT_GE(frames.size(), 2u);
            for (size_t i = 0; i < frames.size(); ++i) {
                ASSERT_FALSE(frames[i].isNull()) << "frame " << i + 1;
                EXPECT_TRUE(frames[i].size() == frames[0].size()) << "frame " << i + 1;
            }
            if (!set.xKey) {
                // Its frames take the place of the whole picture.
                EXPECT_TRUE(frames[0].size() == bg.size());
                continue;
            }
            QRect box(numberOf(text, set.xKey), numberOf(text, set.yKey), frames[0].width(), frames[0].height());
            EXPECT_TRUE(bg.rect().contains(box)) << box.x() << "," << box.y();
            // ZM= and ZS= share ZMx=, so they make one entry here and are not reported as
            // overlapping each other.
            boxes[set.xKey] = box;
        }
        // Overlapping boxes would hide a part of each other's frames.
        for (auto a = boxes.begin(); a != boxes.end(); ++a)
            for (auto b = std::next(a); b != boxes.end(); ++b)
                EXPECT_FALSE(a->second.intersects(b->second)) << a->first << " and " << b->first << " overlap";
    }
}

TEST(SceneArt, MaskedFramesComposeThroughTheExactMaskColour) {
    for (const BundledScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        std::string text = sceneText(scene.name);
        for (const FrameSet& set : kSets) {
            if (!set.composed || !zv::sceneValue(text, set.key)) continue;
            SCOPED_TRACE(set.key);
            // JPEG would blur the mask colour into its neighbours.
            EXPECT_NE(valueOf(text, set.key).find(".bmp"), std::string::npos);
            std::vector<QImage> frames = framesOf(text, set);
            ASSERT_GE(frames.size(), 2u);
            std::vector<QImage> shown;
            for (size_t i = 0; i < frames.size(); ++i) {
                const QImage& f = frames[i];
                int masked = 0, fringe = 0;
                for (int y = 0; y < f.height(); ++y)
                    for (int x = 0; x < f.width(); ++x) {
                        if (isMask(f.pixel(x, y))) {
                            ++masked;
                            continue;
                        }
                        if (!nearMask(f.pixel(x, y))) continue;
                        // Counts each mask neighbour on the four sides; valid() keeps the look
                        // inside the picture. Near-grey pixels that touch no mask pixel are
                        // allowed.
                        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                            if (f.valid(QPoint(x, y) + d) && isMask(f.pixel(QPoint(x, y) + d))) ++fringe;
                    }
                // Frame 01 is shown as it is, so any mask pixel in it would show as grey.
                if (i == 0) {
                    EXPECT_EQ(masked, 0);
                } else {
                    // A later frame without mask pixels would cover frame 01 completely.
                    EXPECT_GT(masked, 0) << "frame " << i + 1;
                }
                EXPECT_EQ(fringe, 0) << "frame " << i + 1 << " has near-grey pixels beside its see-through part";
                shown.push_back(drawnOver(frames[0], f));
            }
            // Compares the composed pictures, not the files: two files can differ and still look
            // the same once drawn over frame 01.
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_TRUE(shown[i] != shown[j]) << "frames " << i + 1 << " and " << j + 1 << " show alike";
        }
    }
}

TEST(SceneArt, EachBoxsFrame01MatchesTheBackgroundBestWhereItIsPlaced) {
    for (const BundledScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        std::string text = sceneText(scene.name);
        QImage bg = background(text).convertToFormat(QImage::Format_RGB32);
        for (const FrameSet& set : kSets) {
            if (!zv::sceneValue(text, set.key)) continue;
            SCOPED_TRACE(set.key);
            QImage first = QImage(QString::fromStdString(framePath(valueOf(text, set.key), 1)))
                               .convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(first.isNull());
            // A set without a box takes the place of the whole picture, so it is compared from the
            // top left corner.
            QPoint at = set.xKey ? QPoint(numberOf(text, set.xKey), numberOf(text, set.yKey)) : QPoint(0, 0);
            ASSERT_TRUE(bg.rect().contains(QRect(at, first.size())));
            // Apart from the background's JPEG rounding, frame 01 is the picture under the box...
            EXPECT_LT(difference(first, bg, at), 4.0);
            if (!set.xKey) continue;
            // ... and a box placed a pixel or two off would match worse.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    QPoint moved = at + QPoint(dx, dy);
                    // Leaves out the box's own place and any shift that would read outside the
                    // background.
                    if ((dx || dy) && bg.rect().contains(QRect(moved, first.size()))) {
                        // The comparison is strict, so a box on an evenly coloured area, which
                        // matches as well a pixel further on, fails too.
                        EXPECT_GT(difference(first, bg, moved), difference(first, bg, at)) << dx << "," << dy;
                    }
                }
        }
    }
}

TEST(SceneArt, SoundsArePcmWavesAndLoopsRunOnWithoutAClick) {
    // Keyed by path, so a sound used twice is checked once. No scene key is looked up for
    // toodoo.wav, so it is put in by hand, as a sound that does not loop.
    std::map<std::string, bool> sounds = {{zv::resolveDataPath(kGeneratedFolder, "Sounds\\toodoo.wav"), false}};
    for (const BundledScene& scene : kScenes) {
        std::string text = sceneText(scene.name);
        bool loops = text.find("Sound1Loop=True") != std::string::npos;
        for (const char* key : {"Sound1=", "Sound2=", "Sound3="})
            if (auto name = zv::sceneValue(text, key))
                sounds[zv::resolveDataPath(kGeneratedFolder, "Sounds\\" + *name)] = loops && key == std::string("Sound1=");
    }
    // The four sounds the two scenes must name and toodoo.wav make five only if no two of them are
    // the same file.
    ASSERT_GE(sounds.size(), 5u);
    for (const auto& [path, loops] : sounds) {
        SCOPED_TRACE(path);
        std::optional<Wave> wave = readWave(path);
        ASSERT_TRUE(wave);
        // Format 1 is PCM in a WAVE header.
        EXPECT_EQ(wave->format, 1);
        EXPECT_EQ(wave->bits, 16);
        EXPECT_EQ(wave->channels, 1);
        ASSERT_GT(wave->rate, 0);
        // One sample is one moment only in a mono file, which the channel check above asks for.
        double seconds = double(wave->samples.size()) / wave->rate;
        EXPECT_GT(seconds, 0.5);
        EXPECT_LT(seconds, 15);
        int peak = 0, largestStep = 0;
        const std::vector<std::int16_t>& s = wave->samples;
        for (size_t i = 0; i < s.size(); ++i) {
            // Widened to int first, so that -32768 has an absolute value and counts as clipped.
            peak = std::max(peak, std::abs(int(s[i])));
            if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 1000) << "all but silent";
        EXPECT_LT(peak, 32767) << "clipped";
        if (loops) {
            // The jump from the last sample back to the first may be no larger than a step inside
            // the wave. With a largest step of 900, an end at 400 and a start at -300 pass with
            // 700.
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the loop clicks where it starts again";
        }
    }
}

}  // namespace
