// The scenes panel's lists: the scenes it offers and the skins it offers, and which skin the
// skin slider stands on. Names come from file names, so each is a plain name inside its folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The scene list: the scenes of "3DMedia\Scenes", then those of "Scenes" (a scene in both is
// listed twice); each file name whose name holds ".scn" less its last four characters.
std::vector<std::string> offeredScenes();

// The skins offered, from the names the Skins folder lists: a name holding "," is left out.
std::vector<std::string> offeredSkins(const std::vector<std::string>& listed);
// The skin a text typed into the skin chooser names: the offered skin of that name in any letter
// case, or nothing when it names none (a path, a name that is not in the Skins folder).
std::optional<std::string> offeredSkinTyped(const std::vector<std::string>& skins, std::string_view typed);
// Why a typed text that names no offered skin is not applied, quoting it as typed (quoted), and
// which skin stays in use (chosen; "" before there is one).
std::string skinNotOfferedMessage(std::string_view quoted, std::string_view chosen);
// The skin slider's maximum for that many skins offered (it never goes below 2).
int skinSliderMaximum(int skinCount);
// The skin at a skin slider position (from 1): nothing when the position names no skin.
std::optional<std::string> skinAtSliderPosition(const std::vector<std::string>& skins, int position);

}  // namespace zv
