#include "3d/shared/three_d_state.h"

#include "3d/head/face_avatar.h"

ThreeDState& threeDState() {
    static ThreeDState v;
    return v;
}

void resetThreeDStateForTests() {
    threeDState() = ThreeDState{};
    zv::three_d::resetFaceAvatarForTests();
}

const char* viewportName(ViewRole role) {
    switch (role) {
        case ViewRole::Dream: return "Zuvaland3D";
        case ViewRole::News: return "News3D";
        case ViewRole::Face: return "Zuva3D";
        case ViewRole::Full: return "Full3D";
        case ViewRole::Room: return "Zuva3DB";
    }
    return "";
}
