// Exports that store or return one engine value.
#include "core.h"
#include "engine_values.h"

namespace {

// The text setters below end here. Their target reference is formed before the lock is taken,
// which works because it names the string object and not its content. The assignment copies into
// the engine's own string, so the caller may free or reuse its text afterwards.
void storeText(std::string& target, const char* text) {
    ZV_ENGINE_LOCK;
    target = zv::textIn(text);
}

// A default reply is said as a reply, so it is read back in a reply's buffer.
void copyDefaultReply(const std::string& source, char* buffer) {
    // The source comes by reference, so its characters are first read here, under the lock, and a
    // setter on another thread cannot change them midway.
    ZV_ENGINE_LOCK;
    // One byte is kept for the closing zero. storeText sets no limit on length, so this limit is
    // what keeps a long reply inside the caller's buffer.
    zv::copyOutLimited(buffer, source, ZV_REPLY_BUFFER_SIZE - 1);
}

// The field's own type picks between the two overloads: a non-const reference binds only to an
// exact match, so a field of another number type, such as int32_t, would not compile with either.
void storeNumber(int16_t& target, const int16_t* value) {
    ZV_ENGINE_LOCK;
    target = zv::numberIn(value);
}

// For fields kept as double. The caller still passes a 16-bit whole number, so a fraction such as
// 0.5 cannot be set this way.
void storeNumber(double& target, const int16_t* value) {
    ZV_ENGINE_LOCK;
    target = zv::numberIn(value);
}

// The flags are plain bools, not atomics, so the lock is what orders this write against readers
// that hold it too, such as WordWeightsEnabled.
void storeFlag(bool& target, bool on) {
    ZV_ENGINE_LOCK;
    target = on;
}

// Takes no lock: the setters use it only to name a field, and the helpers above lock before
// touching it. Code that reads or writes a value directly must take the lock first, as
// WordWeightsEnabled does.
zv::EngineValues& values() { return zv::engineValues(); }

}  // namespace

// Export names count from 1 and the array from 0, so SetDefaultReply10 writes index 9. The indexes
// are written out here and again in the getters; a pair must name the same one, or a reply reads
// back from another slot.
ZV_EXPORT void SetDefaultReply1(const char* text) { storeText(values().defaultReplies[0], text); }
ZV_EXPORT void SetDefaultReply2(const char* text) { storeText(values().defaultReplies[1], text); }
ZV_EXPORT void SetDefaultReply3(const char* text) { storeText(values().defaultReplies[2], text); }
ZV_EXPORT void SetDefaultReply4(const char* text) { storeText(values().defaultReplies[3], text); }
ZV_EXPORT void SetDefaultReply5(const char* text) { storeText(values().defaultReplies[4], text); }
ZV_EXPORT void SetDefaultReply6(const char* text) { storeText(values().defaultReplies[5], text); }
ZV_EXPORT void SetDefaultReply7(const char* text) { storeText(values().defaultReplies[6], text); }
ZV_EXPORT void SetDefaultReply8(const char* text) { storeText(values().defaultReplies[7], text); }
ZV_EXPORT void SetDefaultReply9(const char* text) { storeText(values().defaultReplies[8], text); }
ZV_EXPORT void SetDefaultReply10(const char* text) { storeText(values().defaultReplies[9], text); }
// Question replies have their own array, so SetDefaultQReply1 and SetDefaultReply1 both use index
// 0 without touching each other.
ZV_EXPORT void SetDefaultQReply1(const char* text) { storeText(values().defaultQuestionReplies[0], text); }
ZV_EXPORT void SetDefaultQReply2(const char* text) { storeText(values().defaultQuestionReplies[1], text); }
ZV_EXPORT void SetDefaultQReply3(const char* text) { storeText(values().defaultQuestionReplies[2], text); }
ZV_EXPORT void SetDefaultQReply4(const char* text) { storeText(values().defaultQuestionReplies[3], text); }
ZV_EXPORT void SetDefaultQReply5(const char* text) { storeText(values().defaultQuestionReplies[4], text); }

// No buffer size is passed in, so the caller must provide ZV_REPLY_BUFFER_SIZE bytes, however
// short it expects the reply to be.
ZV_EXPORT void GetDefaultReply1(char* buffer) { copyDefaultReply(values().defaultReplies[0], buffer); }
ZV_EXPORT void GetDefaultReply2(char* buffer) { copyDefaultReply(values().defaultReplies[1], buffer); }
ZV_EXPORT void GetDefaultReply3(char* buffer) { copyDefaultReply(values().defaultReplies[2], buffer); }
ZV_EXPORT void GetDefaultReply4(char* buffer) { copyDefaultReply(values().defaultReplies[3], buffer); }
ZV_EXPORT void GetDefaultReply5(char* buffer) { copyDefaultReply(values().defaultReplies[4], buffer); }
ZV_EXPORT void GetDefaultReply6(char* buffer) { copyDefaultReply(values().defaultReplies[5], buffer); }
ZV_EXPORT void GetDefaultReply7(char* buffer) { copyDefaultReply(values().defaultReplies[6], buffer); }
ZV_EXPORT void GetDefaultReply8(char* buffer) { copyDefaultReply(values().defaultReplies[7], buffer); }
ZV_EXPORT void GetDefaultReply9(char* buffer) { copyDefaultReply(values().defaultReplies[8], buffer); }
ZV_EXPORT void GetDefaultReply10(char* buffer) { copyDefaultReply(values().defaultReplies[9], buffer); }
ZV_EXPORT void GetDefaultQReply1(char* buffer) { copyDefaultReply(values().defaultQuestionReplies[0], buffer); }
ZV_EXPORT void GetDefaultQReply2(char* buffer) { copyDefaultReply(values().defaultQuestionReplies[1], buffer); }
ZV_EXPORT void GetDefaultQReply3(char* buffer) { copyDefaultReply(values().defaultQuestionReplies[2], buffer); }
ZV_EXPORT void GetDefaultQReply4(char* buffer) { copyDefaultReply(values().defaultQuestionReplies[3], buffer); }
ZV_EXPORT void GetDefaultQReply5(char* buffer) { copyDefaultReply(values().defaultQuestionReplies[4], buffer); }

ZV_EXPORT void SetLoveValue(const int16_t* value) { storeNumber(values().love, value); }
ZV_EXPORT void SetEgoValue(const int16_t* value) { storeNumber(values().ego, value); }
ZV_EXPORT void SetHornyValue(const int16_t* value) { storeNumber(values().horny, value); }
// An idea is split over two arrays joined by index: SetIdea3Value and SetIdea3Text both write slot
// 2. They are separate calls with the lock let go in between, so number and text do not change in
// one step.
ZV_EXPORT void SetIdea1Value(const int16_t* value) { storeNumber(values().ideaValues[0], value); }
ZV_EXPORT void SetIdea2Value(const int16_t* value) { storeNumber(values().ideaValues[1], value); }
ZV_EXPORT void SetIdea3Value(const int16_t* value) { storeNumber(values().ideaValues[2], value); }
ZV_EXPORT void SetIdea4Value(const int16_t* value) { storeNumber(values().ideaValues[3], value); }
ZV_EXPORT void SetIdea5Value(const int16_t* value) { storeNumber(values().ideaValues[4], value); }
ZV_EXPORT void SetIdea6Value(const int16_t* value) { storeNumber(values().ideaValues[5], value); }
ZV_EXPORT void SetIdea7Value(const int16_t* value) { storeNumber(values().ideaValues[6], value); }
ZV_EXPORT void SetIdea8Value(const int16_t* value) { storeNumber(values().ideaValues[7], value); }
ZV_EXPORT void SetIdea9Value(const int16_t* value) { storeNumber(values().ideaValues[8], value); }
ZV_EXPORT void SetIdea10Value(const int16_t* value) { storeNumber(values().ideaValues[9], value); }
ZV_EXPORT void SetIdea1Text(const char* text) { storeText(values().ideaTexts[0], text); }
ZV_EXPORT void SetIdea2Text(const char* text) { storeText(values().ideaTexts[1], text); }
ZV_EXPORT void SetIdea3Text(const char* text) { storeText(values().ideaTexts[2], text); }
ZV_EXPORT void SetIdea4Text(const char* text) { storeText(values().ideaTexts[3], text); }
ZV_EXPORT void SetIdea5Text(const char* text) { storeText(values().ideaTexts[4], text); }
ZV_EXPORT void SetIdea6Text(const char* text) { storeText(values().ideaTexts[5], text); }
ZV_EXPORT void SetIdea7Text(const char* text) { storeText(values().ideaTexts[6], text); }
ZV_EXPORT void SetIdea8Text(const char* text) { storeText(values().ideaTexts[7], text); }
ZV_EXPORT void SetIdea9Text(const char* text) { storeText(values().ideaTexts[8], text); }
ZV_EXPORT void SetIdea10Text(const char* text) { storeText(values().ideaTexts[9], text); }

// Kept for callers that still send it; it has nothing left to do.
ZV_EXPORT void GoFig(void) {}

// Minimum and maximum are stored without being compared, so they may be set in either order.
ZV_EXPORT void ChangeMinimumRelevance(const int16_t* value) { storeNumber(values().minimumRelevance, value); }
ZV_EXPORT void ChangeMaximumRelevance(const int16_t* value) { storeNumber(values().maximumRelevance, value); }
ZV_EXPORT void ChangeSameWordValue(const int16_t* value) { storeNumber(values().sameWordValue, value); }
ZV_EXPORT void ChangeRelatedWordValue(const int16_t* value) { storeNumber(values().relatedWordValue, value); }
ZV_EXPORT void ChangeQuestionFrequencyValue(const int16_t* value) {
    storeNumber(values().questionFrequencyValue, value);
}
ZV_EXPORT void ChangeScopeValue(const int16_t* value) { storeNumber(values().scopeValue, value); }
ZV_EXPORT void ChangeTrivial1Value(const int16_t* value) { storeNumber(values().trivialValues[0], value); }
ZV_EXPORT void ChangeTrivial2Value(const int16_t* value) { storeNumber(values().trivialValues[1], value); }
ZV_EXPORT void ChangeTrivial3Value(const int16_t* value) { storeNumber(values().trivialValues[2], value); }
ZV_EXPORT void SetFractalRelType(const int16_t* value) { storeNumber(values().fractalRelType, value); }
ZV_EXPORT void SetWW3Multiplier(const int16_t* value) { storeNumber(values().ww3Multiplier, value); }
ZV_EXPORT void SetWW3MultiplierB(const int16_t* value) { storeNumber(values().ww3MultiplierB, value); }

// Goes through zv::setIndependence rather than storeNumber, and GetIndependence reads through the
// matching function, so neither export depends on where the value is kept.
ZV_EXPORT void SetIndependence(const int16_t* value) {
    ZV_ENGINE_LOCK;
    zv::setIndependence(zv::numberIn(value));
}

ZV_EXPORT int32_t GetIndependence(void) {
    ZV_ENGINE_LOCK;
    return zv::independence();
}

// Each pair of calls here writes true and false to one field, so repeating a call changes nothing
// and the last one wins; nested calls are not counted.
ZV_EXPORT void SuggestibleOn(void) { storeFlag(values().suggestible, true); }
ZV_EXPORT void SuggestibleOff(void) { storeFlag(values().suggestible, false); }
ZV_EXPORT void IdeasOnlyEnable(void) { storeFlag(values().ideasOnly, true); }
ZV_EXPORT void IdeasOnlyDisable(void) { storeFlag(values().ideasOnly, false); }
ZV_EXPORT void WordWeightsEnable(void) { storeFlag(values().wordWeightsOn, true); }
ZV_EXPORT void WordWeightsDisable(void) { storeFlag(values().wordWeightsOn, false); }

ZV_EXPORT uint8_t WordWeightsEnabled(void) {
    ZV_ENGINE_LOCK;
    return values().wordWeightsOn ? 1 : 0;
}

// The search always runs on the caller's thread; these are accepted so old callers keep working.
ZV_EXPORT void MultiThreadEnable(void) {}
ZV_EXPORT void MultiThreadDisable(void) {}

// The correction-relevance statistics are no longer kept: a fixed "0" score and empty texts.
ZV_EXPORT void GetLastKorRelevance(char* buffer) { zv::copyOut(buffer, "0"); }
// No lock is needed: the text is a constant and no engine state is read.
ZV_EXPORT void GetKorMessage(char* buffer) { zv::copyOut(buffer, ""); }
ZV_EXPORT void GetLastStats(char* buffer) { zv::copyOut(buffer, ""); }
ZV_EXPORT void GetLastVals(char* buffer) { zv::copyOut(buffer, ""); }
