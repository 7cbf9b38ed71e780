// The scenes that come with the program, written into a data folder: their pictures, frame sets
// and sounds, their scene files, and the greeting sound played at start-up.
#pragma once

#include <QString>

namespace zv::sceneart {

// The default scene (the bundled settings start on it) and a smaller second one.
inline const QString kRoomSceneName = QStringLiteral("Zuva-Universe");
inline const QString kEveningSceneName = QStringLiteral("Zuva-Evening");

void writeBundledScenes(const QString& dataFolder);

}  // namespace zv::sceneart
