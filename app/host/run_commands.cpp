// The run of the app: frames and game time, the frame time, pause and resume, relaunch, quit, scenes.
#include <climits>
#include <cmath>

#include "app/host/host.h"
#include "app/host/host_commands.h"
#include "app/host/host_text.h"
#include "platform/scene/scene_loader.h"

namespace hl {

namespace {

// The game pays the time away only when it starts, never at a resume: the refusal says how to get there.
const std::string kPausedRefusal =
    "the app is paused: resume first (a resume pays nothing for the time away; to see offline earnings: clock advance "
    "SECONDS, then relaunch)";
// Spelled out once for the usage texts, so that they follow the bound in host.h.
const std::string kMaxFrames = std::to_string(kMaxFramesAtOnce);
const std::string kFrameTimeUsage =
    "dt SECONDS (" + FormatBound(kMinFrameTime) + " <= SECONDS <= " + FormatBound(kMaxFrameTime) + ")";

// The count is checked before the pause, so a bad count gets the usage even while the app is
// paused.
std::string Frames(Host& host, const std::string& args) {
    int64_t n;
    if (!ParseInt(args, n) || n < 0 || n > kMaxFramesAtOnce) return Err("usage: frames N (0 <= N <= " + kMaxFrames + ")");
    if (host.App().Eng().Paused()) return Err(kPausedRefusal);
    return host.RunFrames(n);
}

// Frames of the fixed frame time until that much game time has passed.
std::string WaitSeconds(Host& host, const std::string& args) {
    double seconds;
    const double dt = host.FrameTime();
    // The limit in seconds moves with the frame time: at 1/60 s, ten million frames are about
    // 166666.7 s.
    const double most = static_cast<double>(kMaxFramesAtOnce) * dt;
    const bool number = ParseDouble(args, seconds) && std::isfinite(seconds) && seconds >= 0;
    // The small subtraction absorbs the rounding of the float frame time: half a second at 0.02 s
    // divides to about 25.0000006, which must give 25 frames and not 26. Seconds far over the
    // limit never reach the cast, where a huge double would not fit an int64_t; INT64_MAX stands
    // in and fails the next test. `number` comes first because `seconds` is unset when the parse
    // fails.
    const int64_t n = number && seconds <= 2 * most ? static_cast<int64_t>(std::ceil(seconds / dt - 1e-6)) : INT64_MAX;
    if (!number || n > kMaxFramesAtOnce)
        return Err("usage: wait SECONDS (0 <= SECONDS <= " + FormatBound(most) + ": at most " + kMaxFrames + " frames of " +
                   FormatBound(dt, 6) + " s)");
    if (host.App().Eng().Paused()) return Err(kPausedRefusal);
    return host.RunFrames(n);
}

std::string SetFrameTime(Host& host, const std::string& args) {
    double seconds;
    // Written so that a number that is not one (nan) fails too.
    if (!ParseDouble(args, seconds) || !(seconds >= kMinFrameTime && seconds <= kMaxFrameTime))
        return Err("usage: " + kFrameTimeUsage);
    host.SetFrameTime(static_cast<float>(seconds));
    return Ok();
}

// `repeat N COMMAND [; COMMAND ...]`: the commands N times over, in order; the first error ends it.
std::string Repeat(Host& host, const std::string& args) {
    const std::string usage = "usage: repeat N COMMAND [; COMMAND ...] (0 <= N <= " + std::to_string(kMaxRepeats) + ")";
    std::string rest = args;
    int64_t n;
    // The order of the tests counts: NextWord takes the pass count off `rest`, so what is tested
    // for being empty is the command list.
    if (!ParseInt(NextWord(rest), n) || n < 0 || n > kMaxRepeats || rest.empty()) return Err(usage);
    std::vector<std::string> commands;
    // "frames 1; scene" gives two commands. A trailing semicolon gives an empty last one, which
    // the check below refuses.
    for (size_t from = 0;;) {
        const size_t semicolon = rest.find(';', from);
        commands.push_back(Trim(rest.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from)));
        if (semicolon == std::string::npos) break;
        from = semicolon + 1;
    }
    // Every command is looked at before the first one runs, so a usage error leaves the game
    // untouched. The loop takes copies because NextWord eats its argument. A nested `repeat` is
    // refused since its passes would multiply beyond kMaxRepeats.
    for (std::string c : commands)
        if (c.empty() || NextWord(c) == "repeat") return Err(usage);
    // A quit is noticed between passes: the commands after it in the same pass still run, and the
    // answer is `ok`.
    for (int64_t i = 0; i < n && !host.QuitRequested(); ++i)
        for (const std::string& c : commands) {
            const std::string answer = host.Execute(c);
            // Drops the leading "error " (6 characters), so that the word stands once, in front of
            // the pass, which counts from 1.
            if (IsError(answer)) return Err("pass " + std::to_string(i + 1) + ": " + answer.substr(6));
        }
    return Ok();
}

std::string Load(Host& host, const std::string& args) {
    SceneLoader& loader = host.App().Eng().Loader();
    int64_t n;
    if (!ParseInt(args, n) || n < 0 || n > INT32_MAX) return Err("usage: load N");
    if (!loader.OpenNow(static_cast<int>(n))) {
        const std::string message = loader.LastError();
        // RunFrames reports whatever error the loader still holds after a frame, so one left here
        // would fail the next `frames` as well.
        loader.ClearError();
        return Err(message);
    }
    return Ok();
}

}  // namespace

// Host's constructor calls this before there is a game. The rows therefore keep only the host and
// ask for App() when a command runs, which also lets them find the new engine after a relaunch.
void AddRunCommands(CommandTable& table, Host& host) {
    const auto with = [&host](std::string (*run)(Host&, const std::string&)) {
        return [&host, run](const std::string& args) { return run(host, args); };
    };
    const std::string most = kMaxFrames;
    table.Add({"frames", "frames N (0 <= N <= " + most + ")", "runs N frames of the frame time", 1, with(Frames)});
    // Takes the rest of the line as one argument, since its commands have spaces of their own.
    table.Add({"repeat", "repeat N COMMAND [; COMMAND ...] (0 <= N <= " + std::to_string(kMaxRepeats) + ")",
               "the commands N times over, in order; ok, or the first error with its pass", kRestOfLine, with(Repeat)});
    table.Add({"wait", "wait SECONDS (at most " + most + " frames)", "runs frames until that much game time has passed", 1,
               with(WaitSeconds)});
    table.Add({"dt", kFrameTimeUsage,
               "sets the frame time (default 1/fps)", 1, with(SetFrameTime)});
    table.Add({"pause", "pause", "the app's pause (a paused app runs no frames)", 0, [&host](const std::string&) {
                   host.App().Eng().SetPaused(true);
                   return Ok();
               }});
    table.Add({"resume", "resume", "the app's resume", 0, [&host](const std::string&) {
                   host.App().Eng().SetPaused(false);
                   return Ok();
               }});
    table.Add({"relaunch", "relaunch", "kills the process (unflushed writes are lost) and starts the app again", 0,
               [&host](const std::string&) {
                   std::string error;
                   return host.App().Relaunch(error) ? Ok() : Err("relaunch failed: " + error);
               }});
    table.Add({"quit", "quit", "ends the host", 0, [&host](const std::string&) {
                   // Only sets the flag: Host::Run still prints this answer, then reads no further
                   // line and ends the app in order.
                   host.RequestQuit();
                   return Ok();
               }});
    table.Add({"scene", "scene", "the active build index", 0,
               [&host](const std::string&) { return Ok(std::to_string(host.App().Eng().Loader().ActiveIndex())); }});
    table.Add({"load", "load N", "opens the scene of build index N", 1, with(Load)});
}

}  // namespace hl
