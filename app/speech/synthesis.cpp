#include "speech/synthesis.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

#include "platform/flite_voices.h"
#include "platform/speech_voices.h"
#include "speech/flite_synthesis.h"
#include "zv/cp1252.h"

namespace zv::speech {

namespace {

// Where the engine's callback puts what it renders, and whether it is still wanted; set only while
// synthesise runs (the engine calls back from inside espeak_Synth in synchronous mode).
Utterance* rendering = nullptr;
const std::function<bool()>* renderingWanted = nullptr;
bool renderingStopped = false;

int collectRendered(short* wav, int count, espeak_EVENT* events) {
    if (rendering == nullptr) return 1;
    // Answering 1 ends espeak_Synth: a synthesis nobody waits for any more gives way at once.
    if (renderingWanted != nullptr && *renderingWanted && !(*renderingWanted)()) {
        renderingStopped = true;
        return 1;
    }
    if (wav != nullptr && count > 0) rendering->samples.insert(rendering->samples.end(), wav, wav + count);
    for (; events != nullptr && events->type != espeakEVENT_LIST_TERMINATED; ++events) {
        if (events->type != espeakEVENT_PHONEME) continue;
        // The name fills the 8 bytes without a terminator when it needs all of them.
        const std::size_t length = strnlen(events->id.string, sizeof events->id.string);
        rendering->phonemes.push_back({events->audio_position, std::string(events->id.string, length)});
    }
    return 0;
}

}  // namespace

std::optional<Utterance> synthesise(std::string_view text, const std::string& voiceIdentifier,
                                    const std::function<bool()>& goOn) {
    if (isFliteVoice(voiceIdentifier)) return synthesiseWithFlite(text, voiceIdentifier);
    if (!ensureSpeechEngine()) return std::nullopt;
    const std::lock_guard<std::mutex> oneAtATime(espeakLock());
    if (voiceIdentifier.empty() || espeak_SetVoiceByName(voiceIdentifier.c_str()) != EE_OK) return std::nullopt;

    Utterance utterance;
    utterance.sampleRate = espeak_ng_GetSampleRate();
    if (utterance.sampleRate <= 0) return std::nullopt;
    const std::string utf8 = cp1252ToUtf8(text);
    espeak_SetSynthCallback(collectRendered);
    rendering = &utterance;
    renderingWanted = &goOn;
    renderingStopped = false;
    // Plain characters only: markup and "[[...]]" phoneme codes in a user's text are read as text.
    const espeak_ERROR result = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
    rendering = nullptr;
    renderingWanted = nullptr;
    if (result != EE_OK || renderingStopped) return std::nullopt;

    utterance.lengthMs = (long long)utterance.samples.size() * 1000 / utterance.sampleRate;
    utterance.schedule = visemeSchedule(utterance.phonemes, utterance.lengthMs);
    return utterance;
}

}  // namespace zv::speech
