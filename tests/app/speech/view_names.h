// The 3D views by name, for what the speech tests record and report.
#pragma once

#include "speech/three_d_views.h"

namespace zvtest {

inline const char* viewName(zv::speech::View3D view) {
    using zv::speech::View3D;
    switch (view) {
        case View3D::Face: return "Face";
        case View3D::News: return "News";
        case View3D::Dream: return "Dream";
        case View3D::Room: return "Room";
    }
    return "?";
}

}  // namespace zvtest
