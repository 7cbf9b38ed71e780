// The dressing rooms' program actions: the avatars' state and the program's engine, started at its
// first use.
#include <memory>

#include "3d/dressing/dressing_actions.h"
#include "3d/engine/engine_start.h"

namespace zv::dressing {

[[maybe_unused]] const bool programDressingActionsHandedIn = programDressingActions.handIn([]() -> DressingActions& {
    static const std::unique_ptr<DressingActions> actions =
        avatarDressingActions([]() -> three_d::Engine3D& { return three_d::engine3D(); });
    return *actions;
});

}  // namespace zv::dressing
