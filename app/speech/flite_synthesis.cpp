#include "speech/flite_synthesis.h"

#include <flite/flite.h>

#include <algorithm>
#include <cmath>

#include "platform/flite_voices.h"
#include "zv/cp1252.h"

namespace zv::speech {

namespace {

// The voice's silence before the first phone and after the last (about a fifth of a second each)
// is left out, so she starts to sound at once and her mouth closes with her last phone; a little of
// each stays so that no phone is cut.
constexpr long long kLeadMs = 10;
constexpr long long kTailMs = 30;

struct Phone {
    std::string name;
    long long startMs = 0;
    long long endMs = 0;
};

bool isPause(const std::string& name) { return visemeForCmuPhone(name, -1) == 0; }

// Each phone starts where the one before it ends.
std::vector<Phone> segmentPhones(const cst_utterance* utt) {
    std::vector<Phone> phones;
    cst_relation* segments = utt_relation(utt, "Segment");
    if (segments == nullptr) return phones;
    long long startMs = 0;
    for (const cst_item* s = relation_head(segments); s != nullptr; s = item_next(s)) {
        const long long endMs = std::max(startMs, std::llround(double(item_feat_float(s, "end")) * 1000.0));
        phones.push_back({item_feat_string(s, "name"), startMs, endMs});
        startMs = endMs;
    }
    return phones;
}

// The part of the wave that is kept, in samples, and its phones on its own timeline.
struct Kept {
    long long from = 0;
    long long to = 0;
    std::vector<PhonemeEvent> phonemes;
};

Kept keptPart(const std::vector<Phone>& phones, int sampleRate, long long waveSamples) {
    Kept kept{0, waveSamples, {}};
    const auto voiced = [](const Phone& p) { return !isPause(p.name); };
    const auto first = std::find_if(phones.begin(), phones.end(), voiced);
    const auto last = std::find_if(phones.rbegin(), phones.rend(), voiced);
    long long fromMs = 0;
    if (first != phones.end()) {
        fromMs = std::max(0LL, first->startMs - kLeadMs);
        kept.from = std::min(waveSamples, fromMs * sampleRate / 1000);
        kept.to = std::clamp((last->endMs + kTailMs) * sampleRate / 1000, kept.from, waveSamples);
    }
    for (const Phone& p : phones) {
        if (p.endMs <= fromMs) continue;
        kept.phonemes.push_back({std::max(0LL, p.startMs - fromMs), p.name});
    }
    return kept;
}

// The synthesis under way: what flite's streaming callback fills.
struct Streaming {
    const FliteListener* listener = nullptr;
    Utterance* utterance = nullptr;
    Kept kept;
    bool begun = false;
    bool stopped = false;
};

bool begin(Streaming& s, const cst_wave* w, const cst_utterance* utt) {
    s.begun = true;
    s.utterance->sampleRate = w->sample_rate;
    s.kept = keptPart(segmentPhones(utt), w->sample_rate, w->num_samples);
    s.utterance->phonemes = s.kept.phonemes;
    if (!s.listener || !s.listener->begin) return true;
    return s.listener->begin(w->sample_rate, s.kept.phonemes, s.kept.to - s.kept.from);
}

int takePiece(const cst_wave* w, int start, int size, int, cst_audio_streaming_info* info) {
    auto* s = static_cast<Streaming*>(info->userdata);
    if (!s->begun && !begin(*s, w, info->utt)) {
        s->stopped = true;
        return CST_AUDIO_STREAM_STOP;
    }
    // Only what lies inside the kept part.
    const long long from = std::max<long long>(start, s->kept.from);
    const long long to = std::min<long long>((long long)start + size, s->kept.to);
    if (to <= from) return CST_AUDIO_STREAM_CONT;
    const int16_t* piece = w->samples + from;
    const std::size_t count = std::size_t(to - from);
    s->utterance->samples.insert(s->utterance->samples.end(), piece, piece + count);
    if (s->listener && s->listener->samples && !s->listener->samples(piece, count)) {
        s->stopped = true;
        return CST_AUDIO_STREAM_STOP;
    }
    return CST_AUDIO_STREAM_CONT;
}

}  // namespace

std::optional<Utterance> synthesiseWithFlite(std::string_view text, const std::string& voiceIdentifier,
                                             const FliteListener* listener) {
    cst_voice* voice = fliteVoice(voiceIdentifier);
    if (voice == nullptr) return std::nullopt;
    const std::string utf8 = cp1252ToUtf8(text);

    Utterance utterance;
    Streaming streaming;
    streaming.listener = listener;
    streaming.utterance = &utterance;
    cst_audio_streaming_info* info = new_audio_streaming_info();
    info->asc = takePiece;
    info->userdata = &streaming;
    cst_utterance* utt = new_utterance();
    utt_set_input_text(utt, utf8.c_str());
    utt_init(utt, voice);
    // On the utterance, not the voice: the voice is shared by every thread that synthesises.
    feat_set(utt->features, "streaming_info", audio_streaming_info_val(info));
    bool made = utt_synth(utt) != nullptr;
    // A voice that does not stream (the diphone voice) hands its whole wave over at the end.
    if (made && !streaming.begun && !streaming.stopped) {
        const cst_wave* w = utt_wave(utt);
        cst_audio_streaming_info whole{};
        whole.utt = utt;
        whole.userdata = &streaming;
        if (w == nullptr) made = false;
        else takePiece(w, 0, w->num_samples, 1, &whole);
    }
    delete_utterance(utt);
    if (!made || streaming.stopped) return std::nullopt;

    if (utterance.sampleRate <= 0) utterance.sampleRate = 16000;
    utterance.lengthMs = (long long)utterance.samples.size() * 1000 / utterance.sampleRate;
    utterance.phoneNames = PhoneNames::Cmu;
    utterance.schedule = visemeSchedule(utterance.phonemes, utterance.lengthMs, PhoneNames::Cmu);
    return utterance;
}

}  // namespace zv::speech
