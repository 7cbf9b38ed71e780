// A save the program owes the user (at exit, before another personality takes the place of the one
// in use, the autosave) may be asked for again while it is being made: Abort in an error report
// that the save itself raised makes every exit save before the program ends, and a message box of
// the save lets the autosave clock tick. Made a second time there, it would ask its questions twice
// and write over what it is still writing. One OwedSave for each such save holds that rule: a
// request while the save is being made is passed over, and once it ends, however it ends (done,
// broken off, or by an exception), the next request makes it.
#pragma once

#include <functional>

namespace zv {

class OwedSave {
public:
    // Runs save unless this save is already being made further up; false when passed over.
    bool make(const std::function<void()>& save);
    bool beingMade() const { return beingMade_; }

private:
    bool beingMade_ = false;
};

}  // namespace zv
