/*
 * Starts espeak-ng and builds the combined voice list. listSpeechVoices first has listEspeakVoices
 * start the engine, copy its voices under espeakLock and sort them, then appends flite's in the
 * order listFliteVoices gives them. When espeak-ng cannot start, the list holds flite's alone.
 */
#include "platform/speech_voices.h"

#include "platform/flite_voices.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>

namespace zv {

bool ensureSpeechEngine() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                     espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
        // espeak_Initialize gives the sample rate, or a negative value on failure. The outcome is
        // kept, so a failed start is not tried again in this run.
        started = rate > 0;
    });
    return started;
}

namespace {

std::vector<SpeechVoice> listEspeakVoices() {
    std::vector<SpeechVoice> voices;
    if (!ensureSpeechEngine()) return voices;
    // Held to the end of the function, as the list and its strings belong to the engine and are
    // copied from it.
    const std::lock_guard<std::mutex> oneAtATime(espeakLock());
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (; list && *list; ++list) {
        const espeak_VOICE* v = *list;
        std::string identifier = v->identifier ? v->identifier : "";
        // Voices under "mb/" need voice data that is installed separately.
        if (identifier.rfind("mb/", 0) == 0) continue;
        SpeechVoice voice;
        voice.name = v->name ? v->name : identifier;
        voice.identifier = identifier;
        // languages: a priority byte, then a zero-terminated name, repeated.
        if (v->languages && v->languages[0]) voice.language = v->languages + 1;
        voice.gender = v->gender;
        voices.push_back(std::move(voice));
    }
    std::sort(voices.begin(), voices.end(), [](const SpeechVoice& a, const SpeechVoice& b) {
        // The identifier settles equal names, so their order does not depend on the order the
        // engine lists them in.
        return a.name != b.name ? a.name < b.name : a.identifier < b.identifier;
    });
    return voices;
}

}  // namespace

std::mutex& espeakLock() {
    static std::mutex lock;
    return lock;
}

std::vector<SpeechVoice> listSpeechVoices() {
    std::vector<SpeechVoice> voices = listEspeakVoices();
    for (SpeechVoice& voice : listFliteVoices()) voices.push_back(std::move(voice));
    return voices;
}

}  // namespace zv
