// The balls' bundled pictures and sounds that the build makes (tools/ball_art), checked as the
// picture button and the sound channels will read them.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <string>

#include "zv/files.h"

namespace {

const std::string kGenerated = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std";

TEST(BallArt, EachPictureIsAStripOfFourFramesWhoseMaskCoversExactlyTheDrawnBall) {
    for (const char* name : {"BeanyRed", "BeanyBlue", "BeanyGreen"}) {
        SCOPED_TRACE(name);
        const QImage strip(QString::fromStdString(kGenerated + "/Images/MagicBall/" + name + ".bmp"));
        ASSERT_FALSE(strip.isNull());
        ASSERT_EQ(strip.height(), strip.width() * 4);
        const int frame = strip.width();
        int ballPixels = 0;
        for (int y = 0; y < frame; ++y)
            for (int x = 0; x < frame; ++x) {
                const QRgb mask = strip.pixel(x, 3 * frame + y) & 0xFFFFFF;
                ASSERT_TRUE(mask == 0 || mask == 0xFFFFFF) << x << "," << y;
                if (mask != 0) continue;
                ++ballPixels;
                for (int look = 0; look < 3; ++look)  // no background shows through inside the ball
                    EXPECT_NE(strip.pixel(x, look * frame + y) & 0xFFFFFF, 0xFFFFFFu) << look << " " << x << "," << y;
            }
        EXPECT_GT(ballPixels, frame * frame / 2);
        EXPECT_NE(strip.pixel(frame / 3, frame / 3), strip.pixel(frame / 3, frame + frame / 3));  // hover is lit
    }
}

TEST(BallArt, EachSoundIsAShortSixteenBitPcmWave) {
    for (const char* name : {"twang1", "boing1"}) {
        SCOPED_TRACE(name);
        std::string bytes;
        ASSERT_TRUE(zv::readWholeFile(kGenerated + "/Sounds/MagicBall/" + name + ".wav", bytes));
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(bytes[20], 1);   // PCM
        EXPECT_EQ(bytes[34], 16);  // bits a sample
        const auto rate = static_cast<uint8_t>(bytes[24]) | static_cast<uint8_t>(bytes[25]) << 8;
        const double seconds = double(bytes.size() - 44) / 2 / rate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 0.5);  // a bounce must not outlast the next one
    }
}

}  // namespace
