/*
 * Draws random trait values, either once per click or on timer ticks, and keeps the awareness in a
 * temporary profile record while random draws replace it. A Randomize click draws at once or, with
 * Universe Code ticked, starts a counted run that onTick carries on and ends. The file functions
 * each read the whole profile file, change its text and write it back in one go, and report how
 * that went.
 */
#include "awareness/randomizer.h"

#include "awareness/awareness_profiles.h"
#include "controls/number_box.h"
#include "program/settings_file.h"
#include "zv/files.h"

namespace zv::awareness {

void drawTraits(SettingsValues& v, TraitControls& controls, const std::function<double()>& random) {
    static constexpr int kDrawOrder[kTraitCount] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, kEgo, kHorny, kLove};
    // Scaling by 11 and cutting off the fraction gives 0 to 10: 0.5 becomes 5 and 0.99 becomes 10.
    // The numbers are taken in the order above, so a fixed random source gives the same traits
    // again.
    for (int trait : kDrawOrder) traitValue(v, trait) = std::to_string(static_cast<int>(random() * 11));
    for (int trait = 0; trait < kTraitCount; ++trait) {
        int32_t value = 0;
        // A slider already at the drawn number runs no handler, which is fine, as the setting and
        // the engine hold that number already.
        if (sliderValueOf(traitValue(v, trait), value)) controls.setSlider(trait, value);
    }
}

void Randomizer::onRandomizeClicked(RandomizerHost& host, SettingsValues& v, const std::function<double()>& random) {
    if (!host.universeCodeTicked()) {
        drawTraits(v, host.controls(), random);
        return;
    }
    const std::string count = host.countBoxText();
    if (count.empty()) {
        host.message("Randomize with Universe Code is activated. Please enter a number in the box.");
        return;
    }
    const BoxNumber read = readNumberBox(count, NumberBox{"Universe Code count", true, -32768, 32767});
    if (!read.number) {
        host.message(read.refusal);
        return;
    }
    // The box was read with limits of -32768 and 32767, so the cast and the + 3 in onTick cannot
    // overflow.
    universeTimes = static_cast<int32_t>(*read.number);
    nextFrame = 0;
    host.setTimerOn(true);
}

void Randomizer::onTick(RandomizerHost& host, SettingsValues& v, const std::function<double()>& random, bool schitzoOn) {
    host.showBrainFrame(nextFrame);
    nextFrame = (nextFrame + 1) % kBrainFrames;
    ++ticksCounted;
    const bool counting = host.universeCodeTicked();
    // A count of 3 stops the timer on the seventh tick, as 7 is the first count above 6. A count
    // of -3 or less stops it on the first.
    if (counting && ticksCounted > universeTimes + 3) {
        ticksCounted = 0;
        host.setTimerOn(false);
    }
    // Drawn after the stop above, so the last tick of a run still draws.
    drawTraits(v, host.controls(), random);
    if (!counting && !schitzoOn) host.setTimerOn(false);
}

records::FileOutcome keepAwareness(const std::string& path, SettingsValues& v, TraitControls& controls) {
    const std::optional<std::string> text = records::readFile(path);
    // Nothing is written when the file cannot be read, so existing profiles are not replaced by a
    // file with only this record.
    if (!text) return records::FileOutcome::Unreadable;
    const std::string written = withTemporaryProfile(*text, profileBody(kTemporaryProfile, v, controls));
    return writeFileAtomic(path, written) ? records::FileOutcome::Written : records::FileOutcome::NotWritten;
}

records::FileOutcome restoreAwareness(const std::string& path, SettingsValues& v, TraitControls& controls) {
    const std::optional<std::string> text = records::readFile(path);
    if (!text) return records::FileOutcome::Unreadable;
    const std::optional<ProfileFields> fields = readProfile(*text, kTemporaryProfile);
    if (!fields) return records::FileOutcome::NotFound;
    // Put back before the file is written, so the awareness returns even when removing the record
    // fails.
    putProfile(*fields, v, [&]() -> TraitControls& { return controls; }, nullptr);
    const std::optional<std::string> without = withoutTemporaryProfile(*text);
    return writeFileAtomic(path, *without) ? records::FileOutcome::Written : records::FileOutcome::NotWritten;
}

records::FileOutcome dropLeftTemporaryProfile(const std::string& path) {
    const std::optional<std::string> text = records::readFile(path);
    if (!text) return records::FileOutcome::Unreadable;
    const std::optional<std::string> without = withoutTemporaryProfile(*text);
    // Without a leftover record the file is not rewritten.
    if (!without) return records::FileOutcome::NotFound;
    return writeFileAtomic(path, *without) ? records::FileOutcome::Written : records::FileOutcome::NotWritten;
}

}  // namespace zv::awareness
