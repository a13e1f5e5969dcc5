#include "app/desktop/portal_file_dialog.h"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <optional>
#include <thread>

#include "platform/base/dev_log.h"

namespace hl {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr int kCallTimeoutMs = 10000;  // the portal answers the call at once; the dialog itself may take long

std::atomic<bool> dialogOpen{false};  // one dialog at a time: another press waits for it

// A session bus to ask, without starting one: with no address and no bus socket there is no portal.
bool SessionBusExists() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

struct Answer {
    GMainLoop* loop = nullptr;
    guint32 response = 2;  // 0 chosen, 1 cancelled, 2 ended otherwise
    std::string uri;
};

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
    auto* answer = static_cast<Answer*>(data);
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &answer->response, &results);
    const gchar** uris = nullptr;
    if (results && g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) answer->uri = uris[0];
    g_free(uris);
    if (results) g_variant_unref(results);
    g_main_loop_quit(answer->loop);
}

// The request's object path the portal will use for `token`, so that its answer is heard even when it
// comes before the call returns.
std::string RequestPath(GDBusConnection* bus, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(bus);
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// The whole conversation, on its own thread: the chosen file's path, "" when the player gave up, or
// nothing when no portal answered.
std::optional<std::string> AskPortal(const std::string& title) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    std::optional<std::string> result;
    GError* error = nullptr;
    // A connection of its own: the shared one ends the whole process when the bus goes away.
    GDBusConnection* bus = nullptr;
    if (gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
        bus = g_dbus_connection_new_for_address_sync(
            address, GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
    }
    if (bus) {
        static std::atomic<int> requests{0};
        const std::string token = "hybridlab" + std::to_string(::getpid()) + "_" + std::to_string(++requests);
        Answer answer;
        answer.loop = g_main_loop_new(context, FALSE);
        std::string path = RequestPath(bus, token);
        guint subscription = g_dbus_connection_signal_subscribe(bus, kPortalName, "org.freedesktop.portal.Request", "Response",
                                                                path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnResponse,
                                                                &answer, nullptr);
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
        GVariant* reply = g_dbus_connection_call_sync(bus, kPortalName, kPortalPath, "org.freedesktop.portal.FileChooser", "OpenFile",
                                                      g_variant_new("(ssa{sv})", "", title.c_str(), &options), G_VARIANT_TYPE("(o)"),
                                                      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        if (reply) {
            const gchar* handle = nullptr;
            g_variant_get(reply, "(&o)", &handle);
            // An older portal names the request its own way: listen there instead.
            if (handle && path != handle) {
                g_dbus_connection_signal_unsubscribe(bus, subscription);
                path = handle;
                subscription = g_dbus_connection_signal_subscribe(bus, kPortalName, "org.freedesktop.portal.Request", "Response",
                                                                  path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnResponse,
                                                                  &answer, nullptr);
            }
            g_variant_unref(reply);
            g_main_loop_run(answer.loop);
            result = std::string();
            if (answer.response == 0 && !answer.uri.empty()) {
                if (gchar* file = g_filename_from_uri(answer.uri.c_str(), nullptr, nullptr)) {
                    result = std::string(file);
                    g_free(file);
                }
            }
        } else {
            DevLog("save", std::string("no file dialog from the desktop portal: ") + (error ? error->message : "no answer"));
        }
        g_dbus_connection_signal_unsubscribe(bus, subscription);
        g_main_loop_unref(answer.loop);
        g_object_unref(bus);
    } else {
        DevLog("save", std::string("no session bus for a file dialog: ") + (error ? error->message : "none"));
    }
    if (error) g_error_free(error);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return result;
}

}  // namespace

bool PortalDialogOpen() { return dialogOpen; }

void InstallPortalFileDialog(SaveTransferHooks& hooks) {
    hooks.fileDialog = [](const std::string& title, std::function<void(std::string)> picked, std::function<void()> noDialog) {
        const auto toGame = CurrentSaveTransferHooks().toGame;
        if (!toGame || !SessionBusExists()) return noDialog();
        if (dialogOpen.exchange(true)) return;
        std::thread([title, toGame, picked = std::move(picked), noDialog = std::move(noDialog)] {
            const std::optional<std::string> path = AskPortal(title);
            if (!path) toGame(noDialog);
            else if (!path->empty()) toGame([picked, file = *path] { picked(file); });
            dialogOpen = false;
        }).detach();
    };
}

}  // namespace hl
