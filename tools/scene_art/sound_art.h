// The bundled scenes' sounds, synthesised: the greeting chime, two ambience loops and two short
// sounds that the scenes play now and then. Written as 16-bit PCM WAVE files, mono.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace zv::sceneart {

struct Sound {
    int rate = 22050;
    std::vector<std::int16_t> samples;
};

Sound greetingChime();   // two rising bell notes
Sound breezeLoop();      // a soft breeze; its end runs on into its start
Sound birdsong();
Sound windChime();
Sound cricketsLoop();    // crickets at dusk; its end runs on into its start

void writeWave(const QString& path, const Sound& sound);

}  // namespace zv::sceneart
