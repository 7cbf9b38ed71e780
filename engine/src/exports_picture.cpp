// The background picture fetch. It runs beside the engine with a lock of its own, so these exports
// do not wait for a running turn.
#include "core.h"
#include "picture_fetch.h"

ZV_EXPORT void GetFotoliaImage(void) { zv::startPictureFetch(); }

ZV_EXPORT void SetAppPath(const char* path) { zv::setPictureFetchFolder(zv::textIn(path)); }

ZV_EXPORT void SetFotoliaURL(const char* url) { zv::setPictureFetchListingAddress(zv::textIn(url)); }

ZV_EXPORT uint8_t FotoliaIsDone(void) { return zv::pictureFetchDone() ? 1 : 0; }

// An address of fewer than two characters leaves the buffer as it was. The pick never takes a longer
// address than the buffer holds; the bound stands here as well, since the page is a stranger's text.
ZV_EXPORT void GetFotoliaID(char* buffer) {
    const std::string address = zv::pictureFetchChosenAddress();
    if (address.size() >= 2) zv::copyOutLimited(buffer, address, zv::kMaxPictureAddress);
}
