/*
 * Holds the one state object that all callers share, and words the messages for addresses left
 * empty.
 */
#include "web/word_picture_state.h"

#include "program/data_files.h"
#include "zv/cp1252.h"

namespace zv::web {

WordPictureState& wordPictureState() {
    // Built on the first call and kept until the program ends, so references to it stay good.
    static WordPictureState state;
    return state;
}

std::string notSetUpMessage(PictureAddress address) {
    switch (address) {
        case PictureAddress::StockPhotoSearch:
            return "Stock photos are not set up: the image-search address is empty. Put it after "
                   "\"StockPhotoSearchAddress=\" in " + zv::utf8ToCp1252(zv::dataPath("Data\\Settings.dat")) + " while the program is closed.";
        case PictureAddress::StockPhotoSite:
            return "The stock photo pages are not set up: the service's address is empty. Put it after "
                   "\"StockPhotoSiteAddress=\" in " + zv::utf8ToCp1252(zv::dataPath("Data\\Settings.dat")) + " while the program is closed.";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

}  // namespace zv::web
