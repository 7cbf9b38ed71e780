#include "platform/flite_voices.h"

#include <flite/flite.h>

#include <dlfcn.h>

#include <mutex>

namespace zv {

namespace {

struct FliteVoice {
    SpeechVoice listed;
    const char* library;       // the voice's own library (see app/CMakeLists.txt)
    const char* registration;  // its function that builds the voice
    cst_voice* voice = nullptr;
};

// The voice built by its library, opened here rather than at the program's start: a run that
// never speaks nor lists the voices never loads them. Never closed, as the voices are never
// destroyed. nullptr, and the voice left out, when the library cannot be opened.
cst_voice* registerFromLibrary(const char* library, const char* registration) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    using Registration = cst_voice* (*)(const char* voxdir);
    const auto registerVoice = reinterpret_cast<Registration>(dlsym(handle, registration));
    return registerVoice != nullptr ? registerVoice(nullptr) : nullptr;
}

// Registered once, before any thread synthesises: the voices are read-only from then on. Never
// destroyed, since a synthesis thread may still read them while the program exits.
std::vector<FliteVoice>& registeredVoices() {
    static auto* registered = new std::vector<FliteVoice>;
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<FliteVoice>& voices = *registered;
        flite_init();
        voices = {
            {{"English (America), slt", "flite/cmu_us_slt", "en-us", 2, Synthesiser::Flite}, ZV_LIB_FLITE_CMU_US_SLT,
             "register_cmu_us_slt"},
            {{"English (America), rms", "flite/cmu_us_rms", "en-us", 1, Synthesiser::Flite}, ZV_LIB_FLITE_CMU_US_RMS,
             "register_cmu_us_rms"},
            {{"English (Scotland), awb", "flite/cmu_us_awb", "en-gb-scotland", 1, Synthesiser::Flite},
             ZV_LIB_FLITE_CMU_US_AWB, "register_cmu_us_awb"},
            {{"English (America), kal", "flite/cmu_us_kal16", "en-us", 1, Synthesiser::Flite}, ZV_LIB_FLITE_CMU_US_KAL16,
             "register_cmu_us_kal16"},
        };
        for (FliteVoice& v : voices) v.voice = registerFromLibrary(v.library, v.registration);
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
