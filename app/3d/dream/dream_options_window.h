// "Dream Options": the dream text's font and colour and the dream view's background picture. The
// choices take effect from the next dream frame and are stored with the settings at exit.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "3d/engine/engine3d.h"
#include "3d/shared/view_context.h"
#include "platform/form.h"
#include "platform/handed_in.h"
#include "platform/picture_area.h"
#include "program/settings_file.h"

namespace zv::dream {

// What the font dialog gives back on OK: the font and the colour code it shows (red lowest byte).
struct FontChoice {
    std::string typeface;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<int32_t> colorCode;  // nothing: the colour step was cancelled, the colour stays
};

// The dialogs the window asks; tests answer them.
class DreamOptionsDialogs {
public:
    virtual ~DreamOptionsDialogs() = default;
    // Preset with the font (not its colour); nothing on Cancel.
    virtual std::optional<FontChoice> chooseFont(const DreamFontSpec& preset) = 0;
    // The picture chosen in the folder, "" on Cancel.
    virtual std::string choosePicture(const std::string& initialFolder) = 0;
};
DreamOptionsDialogs& programDreamOptionsDialogs();
void setDreamOptionsDialogsForTests(DreamOptionsDialogs* dialogs);  // nullptr: the program's

// The font setting after an OK: typeface, size, bold, underline, italic, and the dialog's colour
// as fractions, whatever the user changed.
DreamFontSpec fontAfterChoice(const DreamFontSpec& before, const FontChoice& choice);

// The picture chooser's filter and its folder under the data folder.
inline constexpr const char* kPictureFilter = "Images Files (*.bmp *.jpg)";
inline constexpr const char* kPictureFolder = "3DMedia\\Textures\\ZuvaLand";

}  // namespace zv::dream

class DreamOptionsWindow : public zv::Form {
    Q_OBJECT
public:
    explicit DreamOptionsWindow(zv::three_d::ViewContext views);

    zv::PictureArea* changeFontButton;
    zv::PictureArea* changeBackgroundButton;

    void onChangeFontClicked();
    void onChangeBackgroundClicked();

protected:
    void onLoad() override;

private:
    zv::three_d::ViewContext views_;
};

// Made by the shell's dream view wiring with the program's engine and 3D state.
inline constinit zv::HandedIn<DreamOptionsWindow&()> dreamOptionsWindow{"dreamOptionsWindow"};
