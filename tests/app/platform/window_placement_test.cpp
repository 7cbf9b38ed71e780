// The placement rule on plain rectangles: where a window opens beside the main window, centred or at
// a place of its own, and beside the 3D room or the face editor, over screens and window sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window_placement.h"

namespace {

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The main window centred on the screen as it opens, its Menu row its top 40 pixels.
QRect centredMain(const QRect& screen, QSize size) {
    QRect main(QPoint(0, 0), size);
    main.moveCenter(screen.center());
    return main;
}
QRect menuRowOf(const QRect& main) { return QRect(main.topLeft(), QSize(main.width(), 40)); }

}  // namespace

// Beside the main window (the anchor) and the windows already open: its right at its top, else its
// left, below, above, else beside what is open, covering nothing where there is room.
TEST(WindowPlacement, BesideTheAnchorThenBesideWhatIsOpenCoveringNothingWhereThereIsRoom) {
    const QRect room(0, 0, 1280, 800);
    const QSize frame(300, 200);
    struct Case {
        const char* what;
        QRect anchor;
        std::vector<QRect> open;
        QPoint place;
    };
    const Case cases[] = {
        {"right of the anchor, at its top", QRect(400, 200, 400, 300), {}, QPoint(800, 200)},
        {"left when the right is taken", QRect(400, 200, 400, 300), {QRect(800, 200, 300, 200)}, QPoint(100, 200)},
        {"left when the right has no room", QRect(980, 100, 300, 300), {}, QPoint(680, 100)},
        {"below, nearest its right, when both sides are taken", QRect(300, 0, 680, 300), {QRect(980, 0, 300, 200), QRect(0, 0, 300, 200)}, QPoint(680, 300)},
        {"above, nearest its right, when the anchor stands low", QRect(300, 500, 680, 300), {QRect(980, 500, 300, 200), QRect(0, 500, 300, 200)}, QPoint(680, 300)},
        {"below an open window when nothing else is free", QRect(300, 0, 680, 800), {QRect(980, 0, 300, 200), QRect(0, 0, 300, 200)}, QPoint(980, 200)},
    };
    for (const Case& c : cases) {
        const zv::PlacementRules rules{.frame = frame, .screen = room, .anchor = c.anchor, .never = {menuRowOf(c.anchor)}, .open = c.open};
        EXPECT_EQ(zv::placeWindow(rules), c.place) << c.what;
    }

    // A screen the anchor fills: the place covers least and stays whole on the screen, off the
    // Menu row.
    const QRect filling(0, 0, 1280, 800);
    const QRect crowded(zv::placeWindow({.frame = frame, .screen = room, .anchor = filling, .never = {menuRowOf(filling)}}), frame);
    EXPECT_TRUE(room.contains(crowded)) << text(crowded);
    EXPECT_FALSE(crowded.intersects(menuRowOf(filling))) << text(crowded);
}

// Tool windows opened one after another (each staying open) beside the main window, centred, or at
// a place of their own: none stands on the main window's Menu row, on any screen, and each stands
// whole on the screen. The sizes are the program's windows' frames: the awareness sequencer, I Say
// You Say, the image editor, the magic ball window, the options, the chat log, the spelling
// corrections and the mind tuning window.
TEST(WindowPlacement, NoToolWindowStandsOnTheMainWindowsMenuRow) {
    const std::vector<QSize> tools{{662, 546}, {754, 490}, {633, 363}, {565, 276}, {520, 420}, {610, 470}, {450, 380}, {700, 560}};
    const QRect screens[] = {QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1024), QRect(0, 0, 1366, 768), QRect(0, 0, 1920, 1080),
                             QRect(0, 24, 1280, 1000)};
    enum class How { Beside, Centred, ItsOwn };
    for (const QRect& screen : screens)
        for (const How how : {How::Beside, How::Centred, How::ItsOwn}) {
            const QRect main = centredMain(screen, QSize(700, 528));
            const QRect menuRow = menuRowOf(main);
            std::vector<QRect> open;
            for (const QSize& tool : tools) {
                zv::PlacementRules rules{.frame = tool, .screen = screen, .anchor = main, .never = {menuRow}, .open = open};
                if (how == How::Centred) {
                    QRect centred(QPoint(0, 0), tool);
                    centred.moveCenter(screen.center());
                    rules.wanted = centred.topLeft();
                } else if (how == How::ItsOwn) {
                    rules.wanted = main.topLeft() + QPoint(8, 8);  // where a stored place might put it
                }
                const QRect placed(zv::placeWindow(rules), tool);
                const std::string what = text(screen) + " " + std::to_string(int(how)) + " " + text(placed);
                EXPECT_TRUE(screen.contains(placed)) << what;
                EXPECT_FALSE(placed.intersects(menuRow)) << what;
                open.push_back(placed);
            }
        }

    // A window centred or with a place of its own that stands off the Menu row keeps its place.
    const QRect screen(0, 0, 1280, 1024);
    const QRect main(290, 248, 700, 528);
    EXPECT_EQ(zv::placeWindow({.frame = QSize(300, 200), .screen = screen, .anchor = main, .wanted = QPoint(490, 412), .never = {menuRowOf(main)}}), QPoint(490, 412));
    EXPECT_EQ(zv::placeWindow({.frame = QSize(200, 150), .screen = screen, .anchor = main, .wanted = QPoint(10, 20), .never = {menuRowOf(main)}}), QPoint(10, 20));
    // One on it moves the least way off it.
    EXPECT_EQ(zv::placeWindow({.frame = QSize(662, 546), .screen = screen, .anchor = main, .wanted = QPoint(309, 239), .never = {menuRowOf(main)}}), QPoint(309, 288));
}

// A window not yet framed is placed as large as it will be once framed, its frame round its client
// area where that stands, so a tall window (the 3D room) stays whole on the screen with its title bar.
TEST(WindowPlacement, AWindowNotYetFramedIsPlacedWithTheFrameItWillHave) {
    const QRect client(300, 200, 966, 731);
    const QRect framed(299, 180, 968, 752);
    EXPECT_EQ(zv::framedRect(client, framed, {QMargins(1, 20, 1, 1)}), framed) << "framed: its own frame";
    EXPECT_EQ(zv::framedRect(client, client, {QMargins(0, 0, 0, 0), QMargins(1, 20, 1, 1), QMargins(2, 4, 0, 0)}),
              QRect(298, 180, 969, 752));
    EXPECT_EQ(zv::framedRect(client, client, {}), client) << "no framed window to go by";
    const QRect screen(0, 0, 1280, 1024);
    const QRect main(290, 248, 700, 528);
    const QRect frame = zv::framedRect(client, client, {QMargins(1, 20, 1, 1)});
    const QRect placed(zv::placeWindow({.frame = frame.size(), .screen = screen, .anchor = main, .never = {menuRowOf(main)}}), frame.size());
    EXPECT_TRUE(screen.contains(placed)) << text(placed);
    // Too tall to stand above or below the Menu row and too wide to stand beside it: it covers the
    // fewest of its rows, its foot on the screen's bottom edge.
    EXPECT_EQ(placed.bottom(), screen.bottom()) << text(placed);
}

// A window beside another: whole on the screen, never over what it must keep off, as little over
// the controls kept clear and then over the anchor as the screen allows, else nearest its right.
// The sizes are the room (966 x 731 with its level editor and menu), her dressing room (416 x 559),
// the user's (524 x 519), the face editor (650 x 343) and the head (465 x 321), all with frames.
TEST(WindowPlacement, BesideAnotherWhereTheScreenHasRoomElseCoveringTheLeastAndNeverTheOthers) {
    const QRect room(0, 0, 966, 731);
    const std::vector<QRect> controls{QRect(0, 0, 966, 19), QRect(0, 19, 362, 678)};
    const QSize her(416, 559);
    const QSize his(524, 519);
    const struct {
        const char* what;
        QSize size;
        QRect anchor;
        QRect screen;
        std::vector<QRect> never;
        std::vector<QRect> keepClear;
        QPoint expected;
    } cases[] = {
        {"right of the room on a wide screen", her, room, QRect(0, 0, 1920, 1080), {}, controls, {966, 0}},
        {"the second right of the first", his, room, QRect(0, 0, 1920, 1080), {QRect(966, 0, 416, 559)}, controls, {1382, 0}},
        {"left of a room at the right", her, QRect(954, 0, 966, 731), QRect(0, 0, 1920, 1080), {}, {}, {538, 0}},
        {"the head below its editor where neither side has room", QSize(465, 321), QRect(0, 0, 650, 343),
         QRect(0, 0, 1024, 768), {}, {}, {559, 343}},
        {"the head right of its editor", QSize(465, 321), QRect(0, 0, 650, 343), QRect(0, 0, 1280, 1024), {}, {}, {650, 0}},
    };
    for (const auto& c : cases) {
        const zv::PlacementRules rules{.frame = c.size, .screen = c.screen, .anchor = c.anchor, .never = c.never, .keepClear = c.keepClear};
        EXPECT_EQ(zv::placeWindow(rules), c.expected) << c.what;
    }
}


// The two dressing rooms beside the room, as the program places them: never over each other or the
// room's menu; then off the avatar each dresses where the screen leaves room; then off the level
// editor, the other avatar and the room. The room, its menu, its level editor and the avatars stand
// where the program shows them (at 1280 x 1024 as measured there); on a wide screen both stand
// beside the room covering nothing of it.
TEST(WindowPlacement, TwoDressingRoomsHideNeitherEachOtherNorTheirAvatarsWhereTheScreenHasRoom) {
    struct Screen {
        QRect screen, room;
    };
    for (const Screen& s : {Screen{QRect(0, 0, 1280, 1024), QRect(312, 268, 968, 756)}, Screen{QRect(0, 0, 1280, 1024), QRect(0, 0, 968, 756)},
                            Screen{QRect(0, 0, 1366, 768), QRect(198, 0, 968, 756)}, Screen{QRect(0, 0, 1920, 1080), QRect(475, 162, 968, 756)},
                            Screen{QRect(0, 0, 2560, 1440), QRect(796, 342, 968, 756)}}) {
        const QPoint at = s.room.topLeft();
        const QRect menu = QRect(1, 20, 966, 19).translated(at);
        const QRect editor = QRect(1, 39, 362, 678).translated(at);
        const QRect herAvatar = QRect(379, 204, 213, 464).translated(at);
        const QRect userAvatar = QRect(501, 167, 232, 501).translated(at);
        const bool wide = s.screen.width() >= 2560;
        for (const bool herFirst : {true, false}) {
            const std::string what = text(s.screen) + " room " + text(s.room) + (herFirst ? " hers first" : " his first");
            const QSize first = herFirst ? QSize(418, 580) : QSize(526, 544);
            const QSize second = herFirst ? QSize(526, 544) : QSize(418, 580);
            const QRect& firstDresses = herFirst ? herAvatar : userAvatar;
            const QRect& secondDresses = herFirst ? userAvatar : herAvatar;
            const QRect one(zv::placeWindow({.frame = first, .screen = s.screen, .anchor = s.room, .never = {menu}, .keepClear = {firstDresses}, .open = {editor, secondDresses}}), first);
            const QRect two(zv::placeWindow({.frame = second, .screen = s.screen, .anchor = s.room, .never = {one, menu}, .keepClear = {secondDresses}, .open = {editor, firstDresses}}), second);
            for (const QRect& placed : {one, two}) {
                EXPECT_TRUE(s.screen.contains(placed)) << what << " " << text(placed);
                EXPECT_FALSE(placed.intersects(menu)) << what << " " << text(placed);
            }
            EXPECT_FALSE(one.intersects(two)) << what;
            EXPECT_FALSE(one.intersects(firstDresses)) << what << " " << text(one);
            if (zv::screenHasRoomFor(second, s.screen, {one, menu, secondDresses})) {
                EXPECT_FALSE(two.intersects(secondDresses)) << what << " " << text(two);
            }
            if (wide) {
                for (const QRect& placed : {one, two}) EXPECT_FALSE(placed.intersects(s.room)) << what << " " << text(placed);
            }
        }
    }
}

// Every kind of window is placed by one set of rules: its own and what every window keeps to (whole
// on the screen, off the main window's Menu row). Each case stands where dropping one rule would put
// the window over what the case names.
TEST(WindowPlacement, EachKindOfWindowKeepsItsOwnRulesAndTheMainWindowsMenuRow) {
    using Kind = zv::Placing::Kind;
    struct Screen {
        QRect screen;
        QRect main;
    };
    const Screen small{QRect(0, 0, 1024, 768), QRect(162, 120, 700, 536)};
    const Screen middle{QRect(0, 0, 1280, 1024), QRect(290, 244, 700, 536)};
    const Screen wide{QRect(0, 0, 1920, 1080), QRect(610, 272, 700, 536)};
    const Screen low{QRect(0, 0, 1024, 768), QRect(162, 430, 700, 536)};
    struct Case {
        const char* what;
        Screen on;
        zv::Placing placing;
        QSize frame;
        std::vector<QRect> others;
        std::vector<QRect> staysOff;  // besides the Menu row
    };
    // The face editor and the head beside it, the room and her dressing room, as they stand.
    const QRect editorLow(500, 654, 652, 370);
    const QRect room(157, 133, 966, 758), roomMenu(160, 160, 960, 24), herAvatar(560, 300, 160, 500);
    const QRect leftRoom(0, 0, 860, 758), leftRoomMenu(3, 27, 854, 24), leftAvatar(300, 200, 160, 500);
    const QRect smallRoom(29, 5, 966, 758), smallRoomMenu(32, 32, 960, 24), smallAvatar(430, 170, 160, 500);
    const Case cases[] = {
        {"centred, over the Menu row", middle, {.kind = Kind::Centred}, QSize(600, 700), {}, {}},
        {"centred on a small screen", small, {.kind = Kind::Centred}, QSize(448, 356), {}, {}},
        {"a stored place on the Menu row", middle, {.kind = Kind::Wanted, .wanted = QPoint(300, 200)}, QSize(300, 200), {}, {}},
        {"a stored place partly below the screen", middle, {.kind = Kind::Wanted, .wanted = QPoint(800, 900)}, QSize(424, 515), {}, {}},
        {"beside the main window, the screen too small for its sides", middle, {}, QSize(452, 359), {QRect(0, 0, 280, 200)}, {}},
        {"beside the main window, its right taken", wide, {}, QSize(424, 515), {QRect(1311, 272, 424, 515)}, {QRect(1311, 272, 424, 515)}},
        {"the head beside its editor", middle, {.kind = Kind::Beside, .beside = editorLow, .keepClear = {editorLow}}, QSize(467, 346), {editorLow}, {editorLow}},
        {"the head beside its editor on a wide screen", wide, {.kind = Kind::Beside, .beside = QRect(1311, 272, 652, 370), .keepClear = {QRect(1311, 272, 652, 370)}}, QSize(467, 346), {QRect(1311, 272, 652, 370)}, {QRect(1311, 272, 652, 370)}},
        {"the editor beside the main window with the head open", middle, {}, QSize(652, 370), {QRect(406, 339, 467, 346)}, {}},
        {"her dressing room beside the room", middle, {.kind = Kind::Beside, .beside = room, .never = {roomMenu}, .keepClear = {herAvatar}}, QSize(418, 585), {room}, {roomMenu, herAvatar}},
        {"her dressing room beside the room on a small screen", small, {.kind = Kind::Beside, .beside = smallRoom, .never = {smallRoomMenu}, .keepClear = {smallAvatar}}, QSize(418, 585), {smallRoom}, {smallRoomMenu, smallAvatar}},
        {"the chat under the main window on a small screen", small, {.kind = Kind::Wanted, .wanted = QPoint(249, 664)}, QSize(527, 314), {}, {}},
        {"the chat under a main window moved low", low, {.kind = Kind::Wanted, .wanted = QPoint(249, 974)}, QSize(527, 314), {}, {}},
        {"the chat under a main window with no room below it", wide, {.kind = Kind::Wanted, .wanted = QPoint(786, 816), .clearOfTheMain = true}, QSize(527, 314), {}, {wide.main}},
        {"the scenes panel at its skin's place over the main window", middle, {.kind = Kind::Wanted, .wanted = QPoint(900, 244), .clearOfTheMain = true}, QSize(200, 632), {}, {middle.main}},
        {"her dressing room beside a room at the left", middle, {.kind = Kind::Beside, .beside = leftRoom, .never = {leftRoomMenu}, .keepClear = {leftAvatar}}, QSize(418, 585), {leftRoom}, {leftRoomMenu, leftAvatar}},
    };
    for (const Case& c : cases) {
        const QRect menuRow = menuRowOf(c.on.main);
        const zv::ScreenNow now{c.on.screen, c.on.main, {menuRow}, c.others};
        const std::optional<zv::PlacementRules> rules = zv::rulesFor(c.placing, c.frame, now);
        ASSERT_TRUE(rules.has_value()) << c.what;
        const QRect placed(zv::placeWindow(*rules), c.frame);
        EXPECT_TRUE(c.on.screen.contains(placed)) << c.what << ": " << text(placed);
        EXPECT_FALSE(placed.intersects(menuRow)) << c.what << ": " << text(placed);
        for (const QRect& off : c.staysOff) EXPECT_FALSE(placed.intersects(off)) << c.what << ": " << text(placed) << " over " << text(off);
    }
    // Without a main window shown, a window beside it stays where it stands; one centred is still
    // centred.
    const zv::ScreenNow alone{middle.screen, {}, {}, {}};
    EXPECT_FALSE(zv::rulesFor({}, QSize(300, 200), alone).has_value());
    EXPECT_FALSE(zv::rulesFor({.kind = Kind::Stays}, QSize(300, 200), alone).has_value());
    EXPECT_EQ(zv::placeWindow(*zv::rulesFor({.kind = Kind::Centred}, QSize(300, 200), alone)), QPoint(490, 412));
}

// A window opened from another stands off the buttons that window opens the others with (Mind
// Tuning's block of editor buttons), wherever it would stand of itself (beside the main window, or
// at a place of its own, as the word-picture editor's), where the screen has room for that.
TEST(WindowPlacement, AWindowOpenedFromAnotherLeavesItsOpenersButtonsFree) {
    using Kind = zv::Placing::Kind;
    struct Case {
        const char* what;
        QRect screen, main, opener;
        zv::Placing placing;
        QSize frame;
    };
    // Mind Tuning's buttons stand 307 to 683 across and 33 to 187 down in its client area.
    const auto buttonsOf = [](const QRect& opener) { return QRect(opener.topLeft() + QPoint(308, 57), QSize(377, 155)); };
    const Case cases[] = {
        {"an editor beside the main window, the opener right of it", QRect(0, 0, 1920, 1080), QRect(610, 272, 700, 536),
         QRect(1190, 300, 722, 556), {}, QSize(505, 420)},
        {"an editor beside the main window on a middle screen", QRect(0, 0, 1280, 1024), QRect(290, 244, 700, 536),
         QRect(0, 330, 722, 556), {}, QSize(505, 420)},
        {"the word-picture editor at its own place", QRect(0, 0, 1920, 1080), QRect(610, 272, 700, 536),
         QRect(0, 200, 722, 556), {.kind = Kind::Wanted, .wanted = QPoint(298, 239)}, QSize(620, 470)},
        {"the word-picture editor at its own place on a middle screen", QRect(0, 0, 1280, 1024), QRect(290, 244, 700, 536),
         QRect(0, 100, 722, 556), {.kind = Kind::Wanted, .wanted = QPoint(298, 239)}, QSize(620, 470)},
    };
    for (const Case& c : cases) {
        const QRect menuRow = menuRowOf(c.main), buttons = buttonsOf(c.opener);
        ASSERT_TRUE(zv::screenHasRoomFor(c.frame, c.screen, {menuRow, buttons})) << c.what;
        const zv::ScreenNow now{.screen = c.screen, .main = c.main, .mainKeepsFree = {menuRow}, .others = {c.opener}, .othersKeepClear = {buttons}};
        const std::optional<zv::PlacementRules> rules = zv::rulesFor(c.placing, c.frame, now);
        ASSERT_TRUE(rules.has_value()) << c.what;
        const QRect placed(zv::placeWindow(*rules), c.frame);
        EXPECT_TRUE(c.screen.contains(placed)) << c.what << ": " << text(placed);
        EXPECT_FALSE(placed.intersects(menuRow)) << c.what << ": " << text(placed);
        EXPECT_FALSE(placed.intersects(buttons)) << c.what << ": " << text(placed) << " over " << text(buttons);
    }
}

// A window whose view scales (the room, 966x731) opens smaller, keeping its shape, where the screen
// has no room for it off the main window's Menu row: the largest such size; at its own size where it
// has room, or where even half of it has none.
TEST(WindowPlacement, AWindowWhoseViewScalesTakesTheLargestSizeTheScreenHasRoomForOffTheMenuRow) {
    const QSize roomFrame(966, 731);
    struct Case {
        const char* what;
        QRect screen;
        QRect main;
        bool cut;
    };
    const Case cases[] = {
        {"a wide low screen, the main window centred", QRect(0, 0, 1366, 768), centredMain(QRect(0, 0, 1366, 768), QSize(700, 528)), true},
        {"a small screen", QRect(0, 0, 1024, 768), centredMain(QRect(0, 0, 1024, 768), QSize(700, 528)), true},
        {"a small screen, a main window as large as it takes", QRect(0, 0, 1024, 768), QRect(3, 0, 1018, 768), true},
        {"a wide screen with room beside the main window", QRect(0, 0, 1920, 1080), centredMain(QRect(0, 0, 1920, 1080), QSize(700, 528)), false},
        {"a screen with room below the Menu row", QRect(0, 0, 1280, 1024), QRect(290, 0, 700, 528), false},
        {"a screen smaller than half of it", QRect(0, 0, 480, 360), QRect(0, 0, 480, 360), false},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> never{menuRowOf(c.main)};
        const QSize size = zv::sizeWithRoom(roomFrame, c.screen, never);
        if (!c.cut) {
            EXPECT_EQ(size, roomFrame) << c.what << ": " << size.width() << "x" << size.height();
            continue;
        }
        EXPECT_LT(size.height(), roomFrame.height()) << c.what;
        EXPECT_GE(size.height(), roomFrame.height() / 2) << c.what;
        EXPECT_NEAR(static_cast<double>(size.width()) / size.height(), 966.0 / 731.0, 0.01) << c.what;
        EXPECT_TRUE(zv::screenHasRoomFor(size, c.screen, never)) << c.what;
        // The largest: a pixel taller, of the same shape, has no room.
        const QSize taller(966 * (size.height() + 1) / 731, size.height() + 1);
        EXPECT_FALSE(zv::screenHasRoomFor(taller, c.screen, never)) << c.what << ": " << size.width() << "x" << size.height();
        // Placed at that size, it stands whole on the screen off the Menu row.
        const zv::ScreenNow now{.screen = c.screen, .main = c.main, .mainKeepsFree = never};
        const std::optional<zv::PlacementRules> rules = zv::rulesFor({.scales = true}, size, now);
        ASSERT_TRUE(rules.has_value()) << c.what;
        const QRect placed(zv::placeWindow(*rules), size);
        EXPECT_TRUE(c.screen.contains(placed)) << c.what << ": " << text(placed);
        EXPECT_FALSE(placed.intersects(never.front())) << c.what << ": " << text(placed);
    }
}

// A window with a place of its own (the picture window's) has it on a screen where the main window
// stands centred: it stands as far off the main window wherever the user moved that window, whole on
// the screen.
TEST(WindowPlacement, APlaceOfItsOwnFollowsTheMainWindowMovedToACorner) {
    using Kind = zv::Placing::Kind;
    const QRect screen(0, 0, 1280, 1024);
    const QSize mainSize(700, 536), frame(369, 371);
    const QRect centred = centredMain(screen, mainSize);
    const QPoint own(848, 352);
    struct Case {
        const char* what;
        QRect main;
        QPoint place;
    };
    const Case cases[] = {
        {"the main window centred: its own place", centred, own},
        {"the main window moved to the top-left corner", QRect(QPoint(0, 0), mainSize), own - centred.topLeft()},
        {"the main window moved left: as far off it", QRect(QPoint(100, 244), mainSize), QPoint(658, 352)},
        {"the main window in the bottom-right corner: whole on the screen", QRect(QPoint(580, 488), mainSize), QPoint(911, 596)},
    };
    for (const Case& c : cases) {
        const zv::ScreenNow now{.screen = screen, .main = c.main, .mainKeepsFree = {menuRowOf(c.main)}};
        const std::optional<zv::PlacementRules> rules = zv::rulesFor({.kind = Kind::Wanted, .wanted = own, .followsTheMain = true}, frame, now);
        ASSERT_TRUE(rules.has_value()) << c.what;
        const QRect placed(zv::placeWindow(*rules), frame);
        EXPECT_EQ(placed.topLeft(), c.place) << c.what << ": " << text(placed);
        EXPECT_TRUE(screen.contains(placed)) << c.what << ": " << text(placed);
    }
    // No main window shown: its own place as it is; a place that does not follow stays put.
    EXPECT_EQ(zv::placeWindow(*zv::rulesFor({.kind = Kind::Wanted, .wanted = own, .followsTheMain = true}, frame, {.screen = screen})), own);
    const QRect inTheCorner(QPoint(0, 0), mainSize);
    const zv::ScreenNow corner{.screen = screen, .main = inTheCorner, .mainKeepsFree = {menuRowOf(inTheCorner)}};
    EXPECT_EQ(zv::placeWindow(*zv::rulesFor({.kind = Kind::Wanted, .wanted = own}, frame, corner)), own);
}

// Windows opened one after another beside the main window until the screen has no free place left:
// each then stands by its first place, stepped down past the title bars already there, rather than
// in the corner of the screen that covers least of the others or over another's title bar.
TEST(WindowPlacement, OnACrowdedScreenAWindowCascadesFromItsFirstPlaceOffTheOthersTitleBars) {
    const std::vector<QSize> tools{{662, 546}, {754, 490}, {633, 363}, {565, 276}, {520, 420}, {610, 470},
                                   {450, 380}, {700, 560}, {505, 420}, {467, 346}, {600, 500}};
    struct Case {
        QRect screen;
        std::size_t opened;  // how many the screen takes before every place is on a title bar
    };
    const Case cases[] = {{QRect(0, 0, 1024, 768), 5}, {QRect(0, 0, 1280, 1024), 7}, {QRect(0, 0, 1920, 1080), tools.size()}};
    for (const Case& c : cases) {
        const QRect main = centredMain(c.screen, QSize(700, 528));
        const QRect menuRow = menuRowOf(main);
        std::vector<QRect> open;
        bool crowded = false;
        for (std::size_t i = 0; i < c.opened; ++i) {
            const zv::PlacementRules rules{.frame = tools[i], .screen = c.screen, .anchor = main, .never = {menuRow}, .open = open};
            const QRect placed(zv::placeWindow(rules), tools[i]);
            const std::string what = text(c.screen) + " window " + std::to_string(i) + " at " + text(placed);
            crowded = crowded || placed.intersects(main) ||
                      std::any_of(open.begin(), open.end(), [&](const QRect& r) { return r.intersects(placed); });
            EXPECT_TRUE(c.screen.contains(placed)) << what;
            EXPECT_FALSE(placed.intersects(menuRow)) << what;
            EXPECT_NE(placed.topLeft(), c.screen.topLeft()) << what;
            open.push_back(main);
            for (const QRect& other : open)
                EXPECT_FALSE(std::abs(other.top() - placed.top()) < 32 && other.left() <= placed.right() && placed.left() <= other.right())
                    << what << " on the title bar of " << text(other);
            open.pop_back();
            open.push_back(placed);
        }
        EXPECT_TRUE(crowded) << text(c.screen) << ": the windows found free places to the last";
    }
}

// Centred windows all want the middle of the screen: a second one opening while the first shows
// (I Say You Say, then the spelling corrections; two of one size) steps down and right off the first
// one's title bar, kept off the Menu row and whole on the screen; a window of another kind there
// leaves it at its place, and a window the screen has no room to step takes its place as it is.
TEST(WindowPlacement, ACentredWindowOpeningOverAnotherCentredOneStepsOffItsTitleBar) {
    using Kind = zv::Placing::Kind;
    const QSize replyRules(754, 490), spelling(753, 375), chatLog(414, 260);
    struct Case {
        QRect screen;
        QSize first, second;
    };
    const Case cases[] = {
        {QRect(0, 0, 1024, 768), replyRules, spelling},  {QRect(0, 0, 1024, 768), spelling, spelling},
        {QRect(0, 0, 1280, 1024), replyRules, spelling}, {QRect(0, 0, 1280, 1024), chatLog, chatLog},
        {QRect(0, 0, 1920, 1080), spelling, replyRules}, {QRect(0, 0, 1920, 1080), chatLog, chatLog},
    };
    for (const Case& c : cases) {
        const QRect main = centredMain(c.screen, QSize(700, 528));
        const zv::ScreenNow alone{.screen = c.screen, .main = main, .mainKeepsFree = {menuRowOf(main)}};
        const QRect first(zv::placeWindow(*zv::rulesFor({.kind = Kind::Centred}, c.first, alone)), c.first);
        zv::ScreenNow now = alone;
        now.others.push_back(first);
        now.centred.push_back(first);
        const QRect second(zv::placeWindow(*zv::rulesFor({.kind = Kind::Centred}, c.second, now)), c.second);
        const std::string what = text(c.screen) + ": " + text(second) + " opened over " + text(first);
        EXPECT_TRUE(c.screen.contains(second)) << what;
        EXPECT_FALSE(second.intersects(menuRowOf(main))) << what;
        EXPECT_FALSE(std::abs(second.top() - first.top()) < 32 && second.left() <= first.right() && first.left() <= second.right())
            << what << ": on its title bar";
        // Stepped from where it would stand alone, not sent elsewhere on the screen.
        const QRect alonePlace(zv::placeWindow(*zv::rulesFor({.kind = Kind::Centred}, c.second, alone)), c.second);
        EXPECT_LE((second.topLeft() - alonePlace.topLeft()).manhattanLength(), 4 * 32) << what << " alone at " << text(alonePlace);
    }
    // Another kind of window (one beside the main window) whose title bar is there leaves it at its
    // place: it was not opened to the same middle.
    const QRect wide(0, 0, 1920, 1080);
    const QRect centred(zv::placeWindow(*zv::rulesFor({.kind = Kind::Centred}, spelling, {.screen = wide})), spelling);
    const zv::ScreenNow besideOne{.screen = wide, .others = {centred.translated(200, 10)}};
    EXPECT_EQ(zv::placeWindow(*zv::rulesFor({.kind = Kind::Centred}, spelling, besideOne)), centred.topLeft());
    // As large as the screen: no step keeps it whole, so it stands where it would alone.
    const QRect screen(0, 0, 1024, 768);
    const zv::ScreenNow full{.screen = screen, .others = {screen}, .centred = {screen}};
    EXPECT_EQ(zv::placeWindow(*zv::rulesFor({.kind = Kind::Centred}, screen.size(), full)), screen.topLeft());
}

// The windows that belong beside the main window keep clear of each other as of the main window: the
// chat, detached as the main window is made small on 1024 x 768, stands where it covers least of the
// main window and the scenes panel (whose slider sizes the main window), not over the panel's foot.
TEST(WindowPlacement, TheChatDetachedBesideASmallMainWindowLeavesTheScenesPanelInSight) {
    using Kind = zv::Placing::Kind;
    const QRect screen(0, 0, 1024, 768), panel(0, 0, 198, 605);
    const QSize chat(525, 289);
    for (const int width : {515, 592, 640}) {
        const QRect main(QPoint(198, 120), QSize(width, width * 1000 / 1325));
        const zv::ScreenNow now{.screen = screen, .main = main, .mainKeepsFree = {menuRowOf(main)}, .others = {panel}, .besideTheMain = {panel}};
        const QPoint under(main.center().x() - chat.width() / 2, main.bottom() + 8);
        const zv::Placing placing{.kind = Kind::Wanted, .wanted = under, .clearOfTheMain = true};
        const QRect placed(zv::placeWindow(*zv::rulesFor(placing, chat, now)), chat);
        const std::string what = std::to_string(width) + ": chat at " + text(placed);
        EXPECT_TRUE(screen.contains(placed)) << what;
        EXPECT_FALSE(placed.intersects(panel)) << what;
        EXPECT_FALSE(placed.intersects(menuRowOf(main))) << what;
    }
}

// A window that keeps its title bar and menu in reach (the head, with the chat it shows and the
// windows its menu opens) has them never covered by a window placed while it shows, where the screen
// has room off them: not only covered as little as its whole frame allows. As they stand at 800x600.
TEST(WindowPlacement, NoWindowPlacedCoversTheTitleBarAndMenuOfAWindowThatKeepsThemInReach) {
    using Kind = zv::Placing::Kind;
    const QRect screen(0, 0, 800, 600), main(100, 36, 700, 528), panel(0, 0, 198, 600), editor(148, 88, 654, 368);
    const QRect head(0, 255, 469, 345), headCommands(0, 255, 469, 38);
    struct Case {
        const char* what;
        zv::Placing placing;
        QSize frame;
    };
    const QSize chat(525, 289);
    const Case cases[] = {
        {"the chat under the main window",
         {.kind = Kind::Wanted, .wanted = QPoint(main.center().x() - chat.width() / 2, main.bottom() + 8), .clearOfTheMain = true}, chat},
        {"a tool window beside the main window", {}, QSize(320, 240)},
        {"the chat log centred", {.kind = Kind::Centred}, QSize(414, 261)},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> never{menuRowOf(main), headCommands};
        ASSERT_TRUE(zv::screenHasRoomFor(c.frame, screen, never)) << c.what;
        const zv::ScreenNow now{.screen = screen,
                                .main = main,
                                .mainKeepsFree = {menuRowOf(main)},
                                .others = {panel, editor, head},
                                .besideTheMain = {panel},
                                .othersKeepClear = {head},
                                .othersNeverCovered = {headCommands}};
        const QRect placed(zv::placeWindow(*zv::rulesFor(c.placing, c.frame, now)), c.frame);
        EXPECT_TRUE(screen.contains(placed)) << c.what << ": " << text(placed);
        for (const QRect& kept : never) EXPECT_FALSE(placed.intersects(kept)) << c.what << ": " << text(placed) << " over " << text(kept);
    }
}
