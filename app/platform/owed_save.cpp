/*
 * Runs a save under a flag that a scope guard clears, even when the save throws.
 */
#include "platform/owed_save.h"

namespace zv {

bool OwedSave::make(const std::function<void()>& save) {
    if (beingMade_) return false;
    struct Mark {
        bool& mark;
        explicit Mark(bool& m) : mark(m) { mark = true; }
        ~Mark() { mark = false; }
    } making(beingMade_);
    save();
    return true;
}

}  // namespace zv
