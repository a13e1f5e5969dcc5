// The window's file dialog asked of the desktop portal over D-Bus: a bus of the test's own
// (dbus-daemon) with a stand-in portal that answers as the real one does (a request object named from
// the handle token, then its Response signal). A chosen file comes back as its path, a dialog given up
// gives nothing, and no bus or no portal falls back to the typed path.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/portal_file_dialog.h"

// Drives the installed file dialog hook against a private dbus-daemon, with the portal's side
// played by a thread of this process. The fixture puts in hooks whose toGame only queues tasks,
// and Ask runs that queue on the test's thread until one of the dialog's two callbacks has set an
// outcome. StartBus has to come before a FakePortal is built, since it supplies the address the
// portal connects to and the environment variable that names the same bus.
extern char** environ;

namespace hl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileChooserXml = R"(<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)";

// What the stand-in portal answers: the response code and the chosen files' URIs.
struct PortalAnswer {
    guint32 response = 0;
    std::vector<std::string> uris;
};

// A stand-in for xdg-desktop-portal on `address`, on a thread of its own.
class FakePortal {
public:
    FakePortal(const std::string& address, PortalAnswer answer) : answer_(std::move(answer)) {
        // Started in the body, not the initialiser list: the mutex and condition variable are
        // declared after thread_ and must exist before Run uses them.
        thread_ = std::thread([this, address] { Run(address); });
        std::unique_lock lock(mutex_);
        // Holds the test back until Run has asked for the portal's name and set loop_. Run raises
        // the flag even when the connection fails, so this wait ends either way.
        ready_.wait(lock, [this] { return started_; });
    }
    ~FakePortal() {
        if (loop_) g_main_loop_quit(loop_);
        // The thread uses this object's members, so it must end before they are destroyed; a
        // std::thread destroyed while joinable would also terminate the process.
        thread_.join();
    }
    std::string Title() {
        std::lock_guard lock(mutex_);
        return title_;
    }

private:
    void Run(const std::string& address) {
        GMainContext* context = g_main_context_new();
        // GIO delivers calls for a registered object to the context that was the thread's default
        // at registration. Without this push they would go to the global context, which this loop
        // does not run.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(), GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kFileChooserXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakePortal::OnCall, nullptr, nullptr, {}};
        if (bus) {
            // Registered before the name is requested, so a caller who finds the name on the bus
            // also finds the object. `this` comes back as OnCall's data.
            g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, this, nullptr, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                          "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
                                                          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (owned) g_variant_unref(owned);
        }
        // Made before started_ is set under the lock, so the constructor's wait also makes loop_
        // visible to the destructor's thread.
        loop_ = g_main_loop_new(context, FALSE);
        {
            std::lock_guard lock(mutex_);
            started_ = true;
        }
        ready_.notify_all();
        if (bus) g_main_loop_run(loop_);
        g_main_loop_unref(loop_);
        g_dbus_node_info_unref(node);
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        if (error) g_error_free(error);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Runs on the portal's thread, inside its main loop. It records the title, replies with the
    // request's handle and then signals the outcome on that handle.
    static void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                       GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakePortal*>(data);
        const gchar *parent = nullptr, *title = nullptr;
        GVariant* options = nullptr;
        // The two "&s" strings are borrowed from parameters, while "@a{sv}" hands over a reference
        // that is released below.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        // Stays "t" when the options carry no handle_token, because a failed lookup leaves it
        // untouched.
        const gchar* token = "t";
        g_variant_lookup(options, "handle_token", "&s", &token);
        // A unique bus name starts with a colon, which is skipped, and its dots become
        // underscores: sender ":1.5" with token "abc" gives a handle ending in "/request/1_5/abc".
        std::string name = sender + 1;
        for (char& c : name)
            if (c == '.') c = '_';
        const std::string handle = "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
        {
            std::lock_guard lock(self->mutex_);
            self->title_ = title;
        }
        // token points into options, so this release has to follow the building of handle.
        g_variant_unref(options);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        // An answer without files sends an empty dictionary, with no "uris" key at all.
        if (!self->answer_.uris.empty()) {
            GVariantBuilder uris;
            g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
            for (const std::string& uri : self->answer_.uris) g_variant_builder_add(&uris, "s", uri.c_str());
            g_variant_builder_add(&results, "{sv}", "uris", g_variant_builder_end(&uris));
        }
        // Addressed to the caller alone, and sent after the method's reply on the same connection,
        // so the handle arrives before the Response. g_variant_new uses up the results builder.
        g_dbus_connection_emit_signal(bus, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", self->answer_.response, &results), nullptr);
    }

    // Set before the thread starts and not changed afterwards, so OnCall reads it without the
    // lock.
    PortalAnswer answer_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    std::string title_;
    GMainLoop* loop_ = nullptr;
};

struct PortalDialog : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("hl-portal-" + std::to_string(::getpid()));
    // Stays -1 until StartBus spawns the daemon. TearDown tests for that, because kill with -1
    // would signal every process the user may signal.
    pid_t daemon = -1;
    std::string address;
    std::mutex mutex;
    // Tasks handed over through toGame, guarded by mutex because they may be pushed from another
    // thread than the one that runs them.
    std::vector<std::function<void()>> posted;
    SaveTransferHooks saved;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "runtime");
        saved = CurrentSaveTransferHooks();
        CurrentSaveTransferHooks() = {};
        CurrentSaveTransferHooks().toGame = [this](std::function<void()> task) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(task));
        };
        InstallPortalFileDialog(CurrentSaveTransferHooks());
    }
    void TearDown() override {
        // The test's toGame captures this fixture, so it must not stay in the shared hooks after
        // the test.
        CurrentSaveTransferHooks() = saved;
        if (daemon > 0) {
            ::kill(daemon, SIGTERM);
            ::waitpid(daemon, nullptr, 0);
        }
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        fs::remove_all(dir);
    }
    // A session bus of the test's own, with no services to start.
    void StartBus() {
        const fs::path socket = dir / "bus";
        std::ofstream(dir / "bus.conf") << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                           "<busconfig><type>session</type><listen>unix:path="
                                        << socket.string()
                                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                           "<allow own=\"*\"/></policy></busconfig>\n";
        const std::string config = "--config-file=" + (dir / "bus.conf").string();
        // With --nofork the spawned process is the daemon itself, so the pid kept here is the one
        // TearDown stops and reaps. config must outlive the spawn, as argv only points into it.
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()), const_cast<char*>("--nofork"), nullptr};
        ASSERT_EQ(::posix_spawnp(&daemon, "dbus-daemon", nullptr, nullptr, argv, environ), 0);
        // The socket appears once the daemon listens; 500 rounds of 10 ms allow it about five
        // seconds.
        for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(socket));
        address = "unix:path=" + socket.string();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    // Asks for a file; what the dialog handed to the game's thread, once it has: the path, or "no dialog".
    std::string Ask() {
        std::optional<std::string> outcome;
        CurrentSaveTransferHooks().fileDialog(
            "Open a save file", [&outcome](std::string path) { outcome = path; }, [&outcome] { outcome = "no dialog"; });
        // Waits about ten seconds at most; "nothing" then tells a dialog that never answered from
        // one that reported "no dialog".
        for (int i = 0; i < 1000 && !outcome; ++i) {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(mutex);
                // Taken out under the lock but run without it, so a task that posts another one
                // does not deadlock; the next round picks that one up.
                tasks.swap(posted);
            }
            for (auto& task : tasks) task();
            if (!outcome) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return outcome.value_or("nothing");
    }
};

TEST_F(PortalDialog, AChosenFileComesBackAsItsPath) {
    StartBus();
    FakePortal portal(address, {0, {"file:///home/player/My%20saves/hybridlab-save.json"}});
    EXPECT_EQ(Ask(), "/home/player/My saves/hybridlab-save.json");
    EXPECT_EQ(portal.Title(), "Open a save file");
}

TEST_F(PortalDialog, ADialogGivenUpGivesNothingAndTheNextOneOpens) {
    StartBus();
    {
        FakePortal cancelled(address, {1, {}});
        auto outcome = std::make_shared<std::optional<std::string>>();
        // Called directly instead of through Ask, which would wait out its whole time for an
        // outcome that should not come. The shared outcome stays alive for as long as the
        // callbacks do.
        CurrentSaveTransferHooks().fileDialog("t", [outcome](std::string p) { *outcome = p; }, [outcome] { *outcome = "no dialog"; });
        // The next dialog opens only once this one has ended; it is answered by the next stand-in.
        for (int i = 0; i < 500 && cancelled.Title().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Shows that the portal really received the request; a dialog that had not opened yet
        // would otherwise pass for one that has ended.
        ASSERT_EQ(cancelled.Title(), "t");
        for (int i = 0; i < 500 && PortalDialogOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(PortalDialogOpen());
        std::lock_guard lock(mutex);
        for (auto& task : posted) task();
        // The message is evaluated only when the check fails, that is when there is a value to
        // dereference.
        EXPECT_FALSE(outcome->has_value()) << **outcome;
        posted.clear();
    }
    FakePortal chosen(address, {0, {"file:///tmp/a.json"}});
    EXPECT_EQ(Ask(), "/tmp/a.json");
}

TEST_F(PortalDialog, NoBusOrNoPortalFallsBackToATypedPath) {
    // No bus at all: none is started for the dialog.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // GIO also looks for a session bus at "bus" in this directory, so it is pointed at an empty
    // one for the first case. The old value is copied because setenv may invalidate getenv's
    // pointer.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string oldRuntime = runtime ? runtime : "";
    ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    EXPECT_EQ(Ask(), "no dialog");
    if (oldRuntime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
    else ::setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    // A bus without a portal on it.
    StartBus();
    EXPECT_EQ(Ask(), "no dialog");
}

}  // namespace
}  // namespace hl
