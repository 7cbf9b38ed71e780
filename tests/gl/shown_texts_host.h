// The full-screen frame's host for render checks: the mode is on with one scene, the typed line and
// the reply are the texts the check gives, and what the frame asks of the window changes nothing.
#pragma once

#include <string>
#include <utility>

#include "3d/fullscreen/full_frame.h"

namespace zvgl {

class ShownTextsHost final : public zv::fullscreen::FrameHost {
public:
    ShownTextsHost(std::string typed, std::string reply) : typed_(std::move(typed)), reply_(std::move(reply)) {}
    zv::three_d::ViewportId view = 0;
    zv::three_d::ViewportId viewport() override { return view; }
    bool typedBoxEnabled() override { return true; }
    void focusTypedBox() override {}
    void clearTypedBox() override {}
    void saveTextPositions() override {}
    bool fullscreenOn() override { return true; }
    void leave() override {}
    int sceneCount() override { return 1; }
    int selectedScene() override { return 0; }
    void stepToScene(int) override {}
    zv::fullscreen::LiveFace liveFace() override { return {}; }
    std::string typedTextShown() override { return typed_; }
    std::string reply() override { return reply_; }

private:
    std::string typed_;
    std::string reply_;
};

}  // namespace zvgl
