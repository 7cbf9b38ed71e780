#include "platform/flite_voices.h"

#include <flite/flite.h>

#include <mutex>

extern "C" {
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

namespace zv {

namespace {

struct FliteVoice {
    SpeechVoice listed;
    cst_voice* (*registerVoice)(const char*);
    cst_voice* voice = nullptr;
};

// Registered once, before any thread synthesises: the voices are read-only from then on. Never
// destroyed, since a synthesis thread may still read them while the program exits.
std::vector<FliteVoice>& registeredVoices() {
    static auto* registered = new std::vector<FliteVoice>;
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<FliteVoice>& voices = *registered;
        flite_init();
        voices = {
            {{"English (America), slt", "flite/cmu_us_slt", "en-us", 2, Synthesiser::Flite}, register_cmu_us_slt},
            {{"English (America), rms", "flite/cmu_us_rms", "en-us", 1, Synthesiser::Flite}, register_cmu_us_rms},
            {{"English (Scotland), awb", "flite/cmu_us_awb", "en-gb-scotland", 1, Synthesiser::Flite},
             register_cmu_us_awb},
            {{"English (America), kal", "flite/cmu_us_kal16", "en-us", 1, Synthesiser::Flite}, register_cmu_us_kal16},
        };
        for (FliteVoice& v : voices) v.voice = v.registerVoice(nullptr);
    });
    return *registered;
}

const FliteVoice* find(std::string_view identifier) {
    for (const FliteVoice& v : registeredVoices())
        if (v.listed.identifier == identifier && v.voice != nullptr) return &v;
    return nullptr;
}

}  // namespace

bool isFliteVoice(std::string_view identifier) { return identifier.substr(0, kFliteVoicePrefix.size()) == kFliteVoicePrefix; }

std::vector<SpeechVoice> listFliteVoices() {
    std::vector<SpeechVoice> listed;
    for (const FliteVoice& v : registeredVoices())
        if (v.voice != nullptr) listed.push_back(v.listed);
    return listed;
}

cst_voice* fliteVoice(std::string_view identifier) {
    const FliteVoice* v = find(identifier);
    return v ? v->voice : nullptr;
}

std::vector<std::string> flitePhoneNames(std::string_view identifier) {
    std::vector<std::string> names;
    const FliteVoice* v = find(identifier);
    if (v == nullptr) return names;
    const cst_val* set = feat_val(v->voice->features, "phoneset");
    if (set == nullptr) return names;
    const cst_phoneset* phones = val_phoneset(set);
    for (int i = 0; phones->phonenames[i] != nullptr; ++i) names.emplace_back(phones->phonenames[i]);
    return names;
}

}  // namespace zv
