// The showcase scenes of a content folder (build.json "showcases") by their file's stem
// ("showcase_slot"), and the video a recording of one becomes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hl {

class Content;

struct ShowcaseScene {
    std::string name;  // the scene file's stem
    int buildIndex = -1;
};

std::vector<ShowcaseScene> ShowcaseScenes(const Content& content);
// The build index of a showcase by name; -1 with an error that names the showcases there are.
int FindShowcase(const Content& content, const std::string& name, std::string& error);

// The numbered picture of a recorded frame: DIR/frame_00001.png for the first.
std::filesystem::path RecordedFrame(const std::filesystem::path& dir, int frame);
// Joins DIR/frame_%05d.png into `video` with ffmpeg at `fps` frames a second. The program is found on
// PATH and run without a shell, its arguments passed as they are. False with a message when there is
// no ffmpeg or it fails.
bool EncodeVideo(const std::filesystem::path& dir, int fps, const std::filesystem::path& video, std::string& error);

}  // namespace hl
