// What the word pictures share over a run: the editor's two switches and map text, and the stock
// photo on show. None of it is saved; all is off and empty at start.
#pragma once

#include <string>

namespace zv::web {

struct WordPictureState {
    bool stockPhotosOn = false;   // replies bring up stock photos (instead of word pictures)
    bool wordPicturesOn = false;  // replies bring up the user's word pictures
    std::string mapText;          // WordImages.Cfg as the editor last read or changed it
    // The map file was there but could not be read: it is never written over.
    bool mapFileUnreadable = false;
    std::string stockPictureFile;  // plain name in Data\Fotolia of the last stock photo fetched
    std::string stockMediaId;      // the service's id of the stock photo chosen last
    // A stock photo could not be shown; the user is told that once a run, not after every reply.
    bool stockFailureTold = false;
};

WordPictureState& wordPictureState();

// The outside addresses the pictures use, each a setting that is empty until the user sets it.
enum class PictureAddress { StockPhotoSearch, StockPhotoSite };
// What the user is told when such an address is empty: the feature is not set up, and where to
// set it.
std::string notSetUpMessage(PictureAddress address);

}  // namespace zv::web
