// Fakes for the scene's moving parts: boxes that keep what they are given, timers on a simulated
// clock that fire their handlers in time order, a scripted random source, and frame lists whose
// every position is a picture of its own colour, so a shown picture tells its position.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scenes/image_list.h"
#include "scenes/scene_boxes.h"
#include "scenes/scene_timers.h"
#include "scenes/scene_sound_player.h"
#include "speech/face_animation.h"
#include "speech/sound_channels.h"

namespace zvtest {

// Position n of a test list is a 4 x 4 picture whose red is n.
inline QImage positionPicture(int position) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(position, 40, 80));
    return picture;
}

inline int positionOf(const QImage& picture) { return picture.isNull() ? 0 : qRed(picture.pixel(0, 0)); }

// A list with `positions` pictures, position 1 keyed.
inline zv::ImageList positionList(int positions, const std::string& key) {
    zv::ImageList list;
    for (int n = 1; n <= positions; ++n) list.add(n, positionPicture(n), n == 1 ? key : std::string());
    return list;
}

class RecordingBoxes final : public zv::SceneBoxes {
public:
    struct Shown {
        zv::SceneBox box;
        long long atMs;
        QImage picture;
    };
    std::map<zv::SceneBox, QImage> pictures;
    std::map<zv::SceneBox, QRect> places;
    std::map<zv::SceneBox, bool> visibility;
    std::vector<Shown> shown;
    const long long* clock = nullptr;  // stamps each picture when set

    QImage picture(zv::SceneBox box) override { return pictures[box]; }
    void setPicture(zv::SceneBox box, const QImage& picture) override {
        pictures[box] = picture;
        shown.push_back({box, clock ? *clock : 0, picture});
    }
    QRect place(zv::SceneBox box) override { return places[box]; }
    void setPlace(zv::SceneBox box, const QRect& place) override { places[box] = place; }
    bool visible(zv::SceneBox box) override { return visibility[box]; }
    void setVisible(zv::SceneBox box, bool visible) override { visibility[box] = visible; }

    // The positions shown in `box`, in order.
    std::vector<int> positions(zv::SceneBox box) const {
        std::vector<int> result;
        for (const Shown& s : shown)
            if (s.box == box) result.push_back(positionOf(s.picture));
        return result;
    }

    // The positions shown in `box`, a gap longer than one step written as "~Ns" with the whole
    // seconds it lasted beyond the step: "2 3 ~1s 4".
    std::string trace(zv::SceneBox box, int stepMs) const {
        std::string out;
        long long last = -1;
        for (const Shown& s : shown) {
            if (s.box != box) continue;
            if (last >= 0 && s.atMs - last > stepMs)
                out += "~" + std::to_string(std::lround(double(s.atMs - last - stepMs) / 1000)) + "s ";
            out += std::to_string(positionOf(s.picture)) + " ";
            last = s.atMs;
        }
        if (!out.empty()) out.pop_back();
        return out;
    }
};

// Timers on a simulated clock: enabling (again) or setting the interval restarts the count, an
// interval of 0 never ticks, and advance() fires the due ticks in time order.
template <class TimerId>
class SimulatedTimers {
public:
    long long nowMs = 0;
    std::map<TimerId, std::function<void()>> handlers;

    bool isEnabled(TimerId t) { return state_[t].enabled; }
    void enable(TimerId t, bool on) {
        Timer& timer = state_[t];
        timer.enabled = on;
        timer.due = nowMs + timer.interval;
    }
    int intervalOf(TimerId t) { return state_[t].interval; }
    void setIntervalOf(TimerId t, int ms) {
        Timer& timer = state_[t];
        timer.interval = ms;
        timer.due = nowMs + ms;
    }

    // Runs the clock on by `ms`, firing every tick that falls due.
    void advance(long long ms) {
        const long long end = nowMs + ms;
        for (;;) {
            TimerId next{};
            long long due = end + 1;
            for (auto& [id, timer] : state_) {
                if (timer.enabled && timer.interval > 0 && timer.due < due) {
                    due = timer.due;
                    next = id;
                }
            }
            if (due > end) break;
            nowMs = due;
            state_[next].due = due + state_[next].interval;
            if (handlers.count(next)) handlers[next]();
        }
        nowMs = end;
    }

private:
    struct Timer {
        bool enabled = false;
        int interval = 0;
        long long due = 0;
    };
    std::map<TimerId, Timer> state_;
};

class FakeSceneTimers final : public zv::SceneTimers, public SimulatedTimers<zv::SceneTimer> {
public:
    bool enabled(zv::SceneTimer t) override { return isEnabled(t); }
    void setEnabled(zv::SceneTimer t, bool on) override { enable(t, on); }
    int interval(zv::SceneTimer t) override { return intervalOf(t); }
    void setInterval(zv::SceneTimer t, int ms) override { setIntervalOf(t, ms); }
};

class FakeFaceTimers final : public zv::speech::FaceTimers {
public:
    std::map<zv::speech::FaceTimer, bool> on;
    bool enabled(zv::speech::FaceTimer t) override { return on[t]; }
    void setEnabled(zv::speech::FaceTimer t, bool value) override { on[t] = value; }
};

// Draws numbers from a script; a draw the script did not foresee fails the test.
class ScriptedRandom {
public:
    std::deque<double> script;
    int draws = 0;

    double operator()() {
        ++draws;
        if (script.empty()) {
            ADD_FAILURE() << "an unexpected random draw (number " << draws << ")";
            return 0.5;
        }
        const double u = script.front();
        script.pop_front();
        return u;
    }
    std::function<double()> source() {
        return [this] { return (*this)(); };
    }
};

// The mixer as the named channels see it: every call recorded as "open <path>", "play <channel>
// <path>", "halt <channel>"; a sound plays until finish() ends it.
class RecordingSoundOutput final : public zv::SoundOutput {
public:
    struct Sound final : zv::OpenedSound {
        explicit Sound(std::string path) : path(std::move(path)) {}
        std::string path;
    };
    std::vector<std::string> calls;
    std::map<int, std::string> playing;

    std::shared_ptr<zv::OpenedSound> openSound(const std::string& path) override {
        calls.push_back("open " + path);
        return std::make_shared<Sound>(path);
    }
    void play(int channel, const std::shared_ptr<zv::OpenedSound>& sound) override {
        const std::string& path = static_cast<Sound&>(*sound).path;
        calls.push_back("play " + std::to_string(channel) + " " + path);
        playing[channel] = path;
    }
    void halt(int channel) override {
        calls.push_back("halt " + std::to_string(channel));
        playing.erase(channel);
    }
    bool isPlaying(int channel) override { return playing.count(channel) > 0; }
    void finish(int channel) { playing.erase(channel); }

    // Only the plays, as "<channel> <path>".
    std::vector<std::string> plays() const {
        std::vector<std::string> result;
        for (const std::string& call : calls)
            if (call.rfind("play ", 0) == 0) result.push_back(call.substr(5));
        return result;
    }
};

class RecordingLoop final : public zv::BackgroundLoop {
public:
    std::vector<std::string> calls;  // "start <path>", "stop"
    void start(const std::string& path) override { calls.push_back("start " + path); }
    void stop() override { calls.push_back("stop"); }
};

}  // namespace zvtest
