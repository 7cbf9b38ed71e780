// Loading a scene: the scene file named by the program state's currentSceneName dresses the main
// window, in a fixed order: the file is read, the sounds stop, the per-scene state goes back to its
// start, then the trigger flags, the personality, the voice, the background and alternate picture,
// the news picture's place, the frame sets, the sounds, the skin and the hue follow from its keys.
// What a scene does not name keeps its value from the scene before.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "personality/personality_files.h"
#include "program/settings_file.h"
#include "scenes/face_sets.h"
#include "scenes/frame_sets.h"
#include "scenes/scene_boxes.h"
#include "scenes/scene_sections.h"
#include "scenes/scene_sounds.h"
#include "speech/face_animation.h"
#include "speech/speech_state.h"

namespace zv {

// The scene in use.
struct CurrentScene {
    std::string text;  // the scene file's text as last read
    bool hasPersonality = false;
    bool hasSkin = false;
    // Words of these traits and ideas may open the trigger picture.
    bool loveTrigger = false, egoTrigger = false, libidoTrigger = false;
    std::array<bool, 10> ideaTriggers{};
    // The background and the alternate picture as files and as scaled to the scene picture's width.
    std::string backgroundPath, altBackgroundPath;
    QImage background, alternate;
    bool altPictureAvailable = false;  // an alternate picture, or trigger frames
    int16_t newsX = 0, newsY = 0;      // the news picture's place, main-window pixels
    bool userMouthPresent = false;     // the scene has a user mouth set
    FaceLists faces;
    std::set<std::string> toldUnreadPictures;  // pictures of scenes told as unreadable this run
};

CurrentScene& currentScene();

enum class SceneFileRead {
    Read,     // the file was read and the scene loaded
    Missing,  // no such file: the scene text in use was loaded again
    Broken,   // unreadable, or no scene: nothing changed, the user was told
};

// What the loader needs beyond the scene's own state.
class SceneLoadNeighbours {
public:
    virtual ~SceneLoadNeighbours() = default;
    // Every sound channel closed, then the endless loop of the first sound stopped.
    virtual void stopSounds() = 0;
    // The animations' part (scene_sections.h, scene_sounds.h).
    virtual void resetSoundPlay() = 0;
    virtual void resetTriggerPicture() = 0;
    virtual void resetMiscAnimations() = 0;
    virtual void resetMainAnimation() = 0;
    virtual void loadTriggerPicture(const SceneSection& section) = 0;
    virtual void loadMiscAnimations(const SceneSection& section) = 0;
    virtual void loadMainAnimation(const SceneSection& section) = 0;
    // The name of the personality in use.
    virtual std::string personalityInUse() = 0;
    // A personality's memory file; one that is there but unreadable has been reported.
    virtual MemoryFile personalityMemory(const std::string& name) = 0;
    // Makes the named personality the one in use, with its memory text.
    virtual void usePersonality(const std::string& name, const std::string& memoryText) = 0;
    virtual void showMessage(const std::string& text) = 0;
    // A scene sound's file is read when the scene loads, not only when chance first plays it: one
    // that cannot be played is told then, once, naming it.
    virtual void checkSound(const std::string& path) = 0;
};

struct SceneLoaderParts {
    CurrentScene& scene;
    SceneSounds& sounds;
    VoiceSetting& characterVoice;
    speech::FaceState& face;
    speech::FaceTimers& faceTimers;
    SceneBoxes& boxes;
    ScenePanelControls& panel;
    SceneLoadNeighbours& neighbours;
    PictureReader readPicture;
};

class SceneLoader {
public:
    explicit SceneLoader(SceneLoaderParts parts);

    // Loads Scenes\<sceneName>.scn. A name that is no plain file name names no file.
    SceneFileRead load(const std::string& sceneName);

private:
    SceneFileRead readSceneFile(const std::string& sceneName);
    void resetForNewScene();
    void takeTriggerFlags();
    void takePersonality();
    void takeVoice();
    void takeBackground(FrameSetLoad& frames);
    void takeAlternatePicture(FrameSetLoad& frames);
    // A scene picture at a path the scene could name (empty for a name that would leave its folder:
    // nothing is read); one named that does not load is noted with the load's frames, to be told.
    QImage readScenePicture(const std::string& path, FrameSetLoad& frames);
    // Tells the pictures of the load that did not load, each file once a run, in one message.
    void tellUnreadPictures(const std::string& sceneName, const std::vector<std::string>& unread);
    void placeNewsPicture();
    void loadFrameSets(FrameSetLoad& frames);
    void takeSounds();
    void takeSkinAndHue();

    SceneLoaderParts p_;
};

// The program's loader, over the main window, the scenes panel, the personality and the speech
// state: loads the scene named by currentSceneName.
SceneFileRead loadScene();

}  // namespace zv
