// The stock photos' addresses are settings: empty at first, kept by the settings writer.
#include <gtest/gtest.h>

#include "program/settings_file.h"

namespace zv {
namespace {

// Takes the three stock-photo addresses through the settings text and back: buildSettingsText
// writes them from one SettingsValues and readSettingsInto fills a second, which must hold the
// same texts.
TEST(PictureSettings, AddressesSurviveASaveAndAreEmptyWithoutOne) {
    SettingsValues written;
    written.stockPhotoSearchAddress = "http://127.0.0.1:8080/search";
    written.stockPhotoSiteAddress = "https://photos.example/";
    written.stockPhotoPartnerAddress = "https://photos.example/partner/77";
    SettingsValues read;
    readSettingsInto(buildSettingsText(written, {}), read, "/data/");
    EXPECT_EQ(read.stockPhotoSearchAddress, written.stockPhotoSearchAddress);
    EXPECT_EQ(read.stockPhotoSiteAddress, written.stockPhotoSiteAddress);
    EXPECT_EQ(read.stockPhotoPartnerAddress, written.stockPhotoPartnerAddress);

    SettingsValues fresh;
    // This text has a key but none of the three addresses, so the fields must still be empty after
    // reading.
    readSettingsInto("SceneUI=x\r\n", fresh, "/data/");
    EXPECT_EQ(fresh.stockPhotoSearchAddress, "");
    EXPECT_EQ(fresh.stockPhotoSiteAddress, "");
    EXPECT_EQ(fresh.stockPhotoPartnerAddress, "");
}

}  // namespace
}  // namespace zv
