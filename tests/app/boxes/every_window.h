// The windows the box walks go through, and the boxes a user can type into in each: found from the
// program (its menu's windows, those they open, Qt's widget tree), so a window or box added later
// is walked too.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace zvtest::boxes {

// Every window the menus open (the first ones, in the menu's order: entry i opens MenuWindow i),
// then the windows those open in turn.
std::vector<std::function<QWidget&()>> everyWindow();
// The boxes a user can type into, in the window as it shows now, in a fixed order.
std::vector<QWidget*> typableBoxes(QWidget& window);
// What a line or text box shows.
QString boxText(QWidget* box);

}  // namespace zvtest::boxes
