/*
 * Maps each morph target to the fixed string its model uses; the switch has no default, and a
 * value outside the enum falls through to an empty view.
 */
#include "speech/three_d_views.h"

namespace zv::speech {

std::string_view morphTargetName(MorphTarget target) {
    switch (target) {
        case MorphTarget::FaceOpen: return "Face1Ahh";
        case MorphTarget::FacePucker: return "Face1Ooh";
        case MorphTarget::FaceBlink: return "Face1Blink";
        case MorphTarget::CompanionOpen: return "CharAAhh";
        case MorphTarget::CompanionPucker: return "CharAOoh";
        case MorphTarget::UserOpen: return "CharBAhh";
        case MorphTarget::UserPucker: return "CharBOoh";
    }
    return {};
}

}  // namespace zv::speech
