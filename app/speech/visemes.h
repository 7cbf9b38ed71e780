// From the speech engine's phoneme names to mouth pictures: the 22 visemes, the jaw and lip
// values that draw each one, and the timed list of mouth changes for an utterance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::speech {

// Visemes are numbered 0 (silence) to 21.
inline constexpr int kVisemeCount = 22;

// A phoneme as the engine reports it: its name and when it starts, in ms from the utterance's start.
struct PhonemeEvent {
    long long ms = 0;
    std::string name;
};

// The mouth turns to `viseme` at `ms` from the start of the utterance.
struct VisemeCue {
    long long ms = 0;
    int viseme = 0;
    bool operator==(const VisemeCue&) const = default;
};

// The two synthesisers name their phones differently: espeak-ng by its own mnemonics, flite by the
// CMU phone set ("aa", "hh", "pau").
enum class PhoneNames { Espeak, Cmu };

// The viseme of an engine phoneme name. Names beginning with "_" (pauses) and the empty name are
// silence; a name the table does not know keeps the mouth as it is (`previous`).
int visemeForPhoneme(std::string_view name, int previous);
// The viseme of a CMU phone; the pauses ("pau", "h#", "brth") close the mouth, an unknown name keeps
// it as it is.
int visemeForCmuPhone(std::string_view name, int previous);
int visemeFor(PhoneNames names, std::string_view name, int previous);

// Jaw opening and lip tension that draw a viseme as a mouth level; (0, 0) outside 0..21.
struct MouthShape {
    int jawOpening = 0;
    int lipTension = 0;
    bool operator==(const MouthShape&) const = default;
};
MouthShape mouthShape(int viseme);

// The mouth changes for an utterance of `totalMs`: one cue per change of viseme (a phoneme that
// keeps the viseme adds none), in rising time order (times past the end are taken as the end, a
// time earlier than the one before as that one; a later cue at the same time replaces the earlier),
// closed by viseme 0 at `totalMs`. A silence still running at the end is folded into that closing
// cue, so no two cues in a row name the same viseme.
std::vector<VisemeCue> visemeSchedule(const std::vector<PhonemeEvent>& phonemes, long long totalMs,
                                      PhoneNames names = PhoneNames::Espeak);

}  // namespace zv::speech
