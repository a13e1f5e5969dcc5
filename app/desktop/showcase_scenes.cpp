/*
 * Finds the showcase scenes in the content and turns recorded frames into a video. Scenes numbered
 * after the playable ones count as showcases, and FindShowcase picks one by file stem.
 * RecordedFrame and EncodeVideo must agree on the frame file pattern, since ffmpeg finds the
 * pictures by it.
 */
#include "app/desktop/showcase_scenes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/scene/content.h"

extern char** environ;

namespace hl {

std::vector<ShowcaseScene> ShowcaseScenes(const Content& content) {
    std::vector<ShowcaseScene> out;
    // The index kept is the one in the full scene list, so the first showcase after 12 playable
    // scenes has 12, not 0.
    for (int i = content.PlayableSceneCount(); i < content.SceneCount(); ++i)
        out.push_back({std::filesystem::path(content.ScenePath(i)).stem().string(), i});
    return out;
}

int FindShowcase(const Content& content, const std::string& name, std::string& error) {
    const std::vector<ShowcaseScene> all = ShowcaseScenes(content);
    for (const ShowcaseScene& s : all)
        if (s.name == name) return s.buildIndex;
    std::string names;
    for (const ShowcaseScene& s : all) names += (names.empty() ? "" : ", ") + s.name;
    error = "no showcase scene \"" + name + "\"; the showcase scenes are: " + (names.empty() ? "(none)" : names);
    return -1;
}

std::filesystem::path RecordedFrame(const std::filesystem::path& dir, int frame) {
    // Frame 7 becomes frame_00007.png.
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    return dir / name;
}

// Blocks until ffmpeg ends. An existing video is overwritten, and an odd 721x1281 picture is
// scaled to 720x1280.
bool EncodeVideo(const std::filesystem::path& dir, int fps, const std::filesystem::path& video, std::string& error) {
    const std::string pattern = (dir / "frame_%05d.png").string();
    const std::string rate = std::to_string(fps);
    const std::string out = video.string();
    // An even size, as the common players need for this pixel format.
    std::vector<std::string> args = {"ffmpeg", "-y", "-loglevel", "error", "-framerate", rate, "-i", pattern,
                                     "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2", "-c:v", "libx264",
                                     "-pix_fmt", "yuv420p", out};
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must stay unchanged until the spawn.
    // The list has to end in a null.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // No shell is involved, so spaces in paths need no quoting. The result is an error number,
    // zero for success.
    const int spawned = posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        error = "no video: ffmpeg could not be started (install Debian's ffmpeg package)";
        return false;
    }
    int status = 0;
    // Waiting also reaps the child. One ended by a signal has no exit code and is reported as -1.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ostringstream m;
        m << "no video: ffmpeg failed (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        error = m.str();
        return false;
    }
    return true;
}

}  // namespace hl
