/*
 * Builds the key=value texts of a texture set and of the first profile in memory and leaves
 * writing them to the caller. Each entry ends in CR LF, which is where the preview tool cuts off a
 * value.
 */
#include "head_texts.h"

namespace zv::head_art {

std::string skinFileName(const std::string& set) { return set + "Skin.jpg"; }
std::string eyeFileName(const std::string& set, bool right) { return set + (right ? "EyeR.jpg" : "EyeL.jpg"); }

std::string textureSetText(const std::string& set) {
    std::string text;
    auto line = [&](const std::string& key, const std::string& value) { text += key + value + "\r\n"; };
    // The picture names must come from the same helpers that name the files when they are saved,
    // or the set would point to nothing.
    line("SkinTexture=", skinFileName(set));
    line("REyeTexture=", eyeFileName(set, true));
    line("LEyeTexture=", eyeFileName(set, false));
    line("MouthTexture=", kInnerMouthFile);
    line("TongueTexture=", kTongueFile);
    line("UTeethTexture=", kUpperTeethFile);
    line("LTeethTexture=", kLowerTeethFile);
    line("ModelFile=", kFaceModelFile);
    return text;
}

std::string firstRunProfileText() {
    std::string text;
    auto line = [&](const std::string& key, const std::string& value) { text += key + value + "\r\n"; };
    line("TextureSet=", "Pellira");
    line("HairColor=", "brown");
    line("HairModel=", "natural");
    for (const char* key : {"Asian=", "African=", "Arabic=", "Age="}) line(key, "0");
    line("Happy=", "25");
    for (const char* key : {"Sad=", "Mad=", "Thin=", "Fat=", "Pellira=", "Tesmo="}) line(key, "0");
    // An empty line closes the profile.
    return text + "\r\n";
}

}  // namespace zv::head_art
