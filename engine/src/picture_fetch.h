// Fetching one picture in the background: a listing page whose address the caller gives is
// downloaded, one of the pictures it lists is picked at random and downloaded into the data
// folder's Data folder under a fixed name ("fotoliatemp.jpg", the page beside it as
// "fotoliatemp.htm"). The caller polls for the end and then asks which picture was chosen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http_fetch.h"
#include "zvcore.h"

namespace zv {

// The listing keeps at most this many picture addresses.
inline constexpr std::size_t kMaxListedPictures = 100;
// The longest address GetFotoliaID can hand over; the listing passes over longer ones.
inline constexpr std::size_t kMaxPictureAddress = ZV_PICTURE_ADDRESS_BUFFER_SIZE - 1;

void setPictureFetchFolder(std::string_view folder);
void setPictureFetchListingAddress(std::string_view url);
// Starts a fetch on a worker thread and returns at once. While a fetch runs, a further start is
// ignored. Without a folder nothing is downloaded and the fetch ends at once.
void startPictureFetch();
// Cancels a running fetch and waits for its worker; the work files are left as they were.
void stopPictureFetch();
// True once the last fetch has ended (false before the first).
bool pictureFetchDone();
// The address of the picture the last successful pick chose; kept until another pick.
std::string pictureFetchChosenAddress();

// Waits for a running fetch; false when the time ran out.
bool waitForPictureFetch(std::chrono::milliseconds timeout);
// Tests shorten the transfers' limits.
void setPictureFetchLimitsForTests(const FetchLimits& limits);

// The picture addresses a listing page names, in page order, at most kMaxListedPictures; an
// address longer than kMaxPictureAddress is passed over.
std::vector<std::string> listedPictures(std::string_view pageText);
// A downloaded page as the page scan reads it: every line followed by CR LF.
std::string pageTextFromDownload(std::string_view body);

}  // namespace zv
