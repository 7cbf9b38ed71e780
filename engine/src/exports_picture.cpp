// The background picture fetch. It runs beside the engine with a lock of its own, so these exports
// do not wait for a running turn.
#include "core.h"
#include "picture_fetch.h"

ZV_EXPORT void GetFotoliaImage(void) { zv::startPictureFetch(); }

ZV_EXPORT void SetAppPath(const char* path) { zv::setPictureFetchFolder(zv::textIn(path)); }

ZV_EXPORT void SetFotoliaURL(const char* url) { zv::setPictureFetchListingAddress(zv::textIn(url)); }

ZV_EXPORT uint8_t FotoliaIsDone(void) { return zv::pictureFetchDone() ? 1 : 0; }

// An address of fewer than two characters leaves the buffer as it was.
ZV_EXPORT void GetFotoliaID(char* buffer) {
    const std::string address = zv::pictureFetchChosenAddress();
    if (address.size() >= 2) zv::copyOut(buffer, address);
}
