// Where the bundled skins put things: one layout shared by the pictures and the skin files, so a
// painted button and the click area the skin file lays over it can never drift apart.
#pragma once

#include <QRect>
#include <QSize>

namespace zv::skinart {

// The main window's picture is drawn in the skin frame of 800 x 630 pixels; the program scales it
// and the click areas to the window together.
inline constexpr QSize kMainFrame{800, 630};
inline constexpr QRect kMainMenu{560, 12, 100, 30};
inline constexpr QRect kMainMinimise{672, 12, 40, 30};
inline constexpr QRect kMainClose{722, 12, 40, 30};
// The scene picture's place in the frame (the window places it at w/15, h/12, with the width less
// two fifteenths and the height width / 1.4, in a window w / 1.325 high: the frame's 630 rows
// stand for 604 of the window's at 800 wide, so the picture's 495 rows take 517 of the frame's).
inline constexpr QRect kMainScene{53, 52, 694, 517};

// The chat console, in the main window's pixels at its default width of 700 (528 high), and its
// controls in the console's own pixels.
inline constexpr QRect kConsole{207, 424, 285, 91};
inline constexpr QRect kConsoleReplies{8, 6, 244, 52};
inline constexpr QRect kConsoleInput{8, 62, 244, 23};
inline constexpr QRect kConsoleR{258, 6, 22, 22};
inline constexpr QRect kConsoleThinking{258, 34, 22, 22};
inline constexpr QRect kConsolePause{258, 62, 22, 22};
inline constexpr QSize kActiveButton{22, 22};

// The detached chat window.
inline constexpr QSize kChatWindow{525, 289};
inline constexpr QRect kChatMinimise{452, 8, 28, 22};
inline constexpr QRect kChatClose{486, 8, 28, 22};
inline constexpr QRect kChatReplies{14, 38, 497, 148};
inline constexpr QRect kChatR{14, 198, 22, 22};
inline constexpr QRect kChatThinking{14, 226, 22, 22};
inline constexpr QRect kChatPause{14, 254, 22, 22};
inline constexpr QRect kChatInput{46, 198, 465, 78};

// The scenes panel (its window-size slider keeps its own place, 38, 520).
inline constexpr QSize kPanel{198, 605};
inline constexpr QRect kPanelMinimise{138, 9, 24, 22};
inline constexpr QRect kPanelClose{166, 9, 24, 22};
inline constexpr QRect kPanelList{10, 44, 178, 150};
// The skin choice keeps its own size (110 x 21); no key sizes it.
inline constexpr QRect kPanelSkinChoice{10, 214, 110, 21};

inline constexpr QRect kPanelHueSlider{40, 262, 117, 18};
inline constexpr QRect kPanelVolumeSlider{40, 306, 117, 18};
inline constexpr QRect kPanelSoundsCheck{16, 340, 13, 13};
inline constexpr QRect kPanelAltCheck{16, 364, 13, 13};
inline constexpr QRect kPanelTrigCheck{16, 388, 13, 13};
inline constexpr QRect kPanelProperties{14, 418, 170, 28};
inline constexpr QRect kPanelSizeSlider{38, 520, 117, 18};
inline constexpr QSize kSliderRail{113, 6};
inline constexpr QSize kSliderThumb{11, 16};

}  // namespace zv::skinart
