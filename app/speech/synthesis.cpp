#include "speech/synthesis.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstring>

#include "platform/speech_voices.h"
#include "zv/cp1252.h"

namespace zv::speech {

namespace {

// Where the engine's callback puts what it renders; set only while synthesise runs (the engine
// calls back from inside espeak_Synth in synchronous mode).
Utterance* rendering = nullptr;

int collectRendered(short* wav, int count, espeak_EVENT* events) {
    if (rendering == nullptr) return 1;
    if (wav != nullptr && count > 0) rendering->samples.insert(rendering->samples.end(), wav, wav + count);
    for (; events != nullptr && events->type != espeakEVENT_LIST_TERMINATED; ++events) {
        if (events->type != espeakEVENT_PHONEME) continue;
        // The name fills the 8 bytes without a terminator when it needs all of them.
        const std::size_t length = strnlen(events->id.string, sizeof events->id.string);
        rendering->phonemes.push_back({events->audio_position, std::string(events->id.string, length)});
    }
    return 0;
}

void appendLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<Utterance> synthesise(std::string_view text, const std::string& voiceIdentifier) {
    if (!ensureSpeechEngine()) return std::nullopt;
    if (voiceIdentifier.empty() || espeak_SetVoiceByName(voiceIdentifier.c_str()) != EE_OK) return std::nullopt;

    Utterance utterance;
    utterance.sampleRate = espeak_ng_GetSampleRate();
    if (utterance.sampleRate <= 0) return std::nullopt;
    const std::string utf8 = cp1252ToUtf8(text);
    espeak_SetSynthCallback(collectRendered);
    rendering = &utterance;
    // Plain characters only: markup and "[[...]]" phoneme codes in a user's text are read as text.
    const espeak_ERROR result = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
    rendering = nullptr;
    if (result != EE_OK) return std::nullopt;

    utterance.lengthMs = (long long)utterance.samples.size() * 1000 / utterance.sampleRate;
    utterance.schedule = visemeSchedule(utterance.phonemes, utterance.lengthMs);
    return utterance;
}

std::string waveImage(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataBytes = uint32_t(samples.size() * sizeof(int16_t));
    std::string image;
    image.reserve(44 + dataBytes);
    image.append("RIFF");
    appendLittleEndian(image, 36 + dataBytes, 4);
    image.append("WAVEfmt ");
    appendLittleEndian(image, 16, 4);                     // format chunk size
    appendLittleEndian(image, 1, 2);                      // PCM
    appendLittleEndian(image, 1, 2);                      // mono
    appendLittleEndian(image, uint32_t(sampleRate), 4);
    appendLittleEndian(image, uint32_t(sampleRate) * 2, 4);  // bytes a second
    appendLittleEndian(image, 2, 2);                      // bytes a frame
    appendLittleEndian(image, 16, 2);                     // bits a sample
    image.append("data");
    appendLittleEndian(image, dataBytes, 4);
    for (int16_t sample : samples) appendLittleEndian(image, uint16_t(sample), 2);
    return image;
}

}  // namespace zv::speech
