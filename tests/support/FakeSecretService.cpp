/*
 * Answers Secret Service calls on the session bus from a thread and a connection of its own, so
 * that a client in the same test program talks to it as to a real keyring. The constructor starts
 * the thread and waits until Run has asked for the bus name or failed; Run then turns the main
 * context, which hands each method call to Call. Call follows `behaviour`, which is both the
 * test's script and the store that the calls change. The test's thread reads the outcome through
 * the accessors under the same mutex, and the destructor stops the loop and joins the thread.
 */
#include "tests/support/FakeSecretService.h"

#include "keyring/SecretTransfer.h"

#include <atomic>
#include <condition_variable>
#include <gio/gio.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
constexpr char kServicePath[] = "/org/freedesktop/secrets";
constexpr char kCollectionPath[] = "/org/freedesktop/secrets/aliases/default";
constexpr char kItemPath[] = "/org/freedesktop/secrets/collection/fake/1";
constexpr char kCopyPath[] = "/org/freedesktop/secrets/collection/other/1";
// OpenSession numbers its sessions, so it does not hand out this path; GetSecrets names it when a
// secret is to seem meant for another session.
constexpr char kOtherSessionPath[] = "/org/freedesktop/secrets/session/other";
constexpr char kPromptPath[] = "/org/freedesktop/secrets/prompt/1";

// GDBus checks incoming calls against this description and refuses wrong argument types itself,
// which is why Call unpacks its parameters without checking them. A change to a signature here
// needs the same change in the format strings there.
constexpr char kInterfaces[] = R"xml(<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession">
      <arg name="algorithm" type="s" direction="in"/><arg name="input" type="v" direction="in"/>
      <arg name="output" type="v" direction="out"/><arg name="result" type="o" direction="out"/>
    </method>
    <method name="SearchItems">
      <arg name="attributes" type="a{ss}" direction="in"/>
      <arg name="unlocked" type="ao" direction="out"/><arg name="locked" type="ao" direction="out"/>
    </method>
    <method name="Unlock">
      <arg name="objects" type="ao" direction="in"/>
      <arg name="unlocked" type="ao" direction="out"/><arg name="prompt" type="o" direction="out"/>
    </method>
    <method name="GetSecrets">
      <arg name="items" type="ao" direction="in"/><arg name="session" type="o" direction="in"/>
      <arg name="secrets" type="a{o(oayays)}" direction="out"/>
    </method>
    <method name="CreateCollection">
      <arg name="properties" type="a{sv}" direction="in"/><arg name="alias" type="s" direction="in"/>
      <arg name="collection" type="o" direction="out"/><arg name="prompt" type="o" direction="out"/>
    </method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem">
      <arg name="properties" type="a{sv}" direction="in"/>
      <arg name="secret" type="(oayays)" direction="in"/><arg name="replace" type="b" direction="in"/>
      <arg name="item" type="o" direction="out"/><arg name="prompt" type="o" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.Secret.Item">
    <method name="Delete"><arg name="prompt" type="o" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.Secret.Prompt">
    <method name="Prompt"><arg name="window-id" type="s" direction="in"/></method>
    <method name="Dismiss"/>
    <signal name="Completed"><arg name="dismissed" type="b"/><arg name="result" type="v"/></signal>
  </interface>
</node>)xml";

// Null entries are left out, so a search can pass "no match" as a null path. The type is given to
// the builder outright, so an empty list is still a valid "ao". The result is a floating
// reference, which the g_variant_new call around it takes over.
GVariant* Paths(std::initializer_list<const char*> paths) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("ao"));
    for (const char* path : paths) {
        if (path) {
            g_variant_builder_add(&builder, "o", path);
        }
    }
    return g_variant_builder_end(&builder);
}

// Copies the bytes, so the result may outlive the variant, which callers release soon after.
QByteArray Bytes(GVariant* array) {
    gsize length = 0;
    const auto* bytes = static_cast<const char*>(g_variant_get_fixed_array(array, &length, 1));
    return QByteArray(bytes, static_cast<qsizetype>(length));
}

// Copies the bytes into a floating variant, so a temporary may be passed in.
GVariant* ByteArray(const QByteArray& bytes) {
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.constData(),
                                     static_cast<gsize>(bytes.size()), 1);
}

FakeSecretService::Attributes AttributesOf(GVariant* dictionary) {
    FakeSecretService::Attributes attributes;
    GVariantIter iter;
    g_variant_iter_init(&iter, dictionary);
    const gchar* key = nullptr;
    const gchar* value = nullptr;
    // The "&" in the format borrows both strings from the dictionary, so nothing is freed here.
    while (g_variant_iter_next(&iter, "{&s&s}", &key, &value)) {
        attributes[key] = value;
    }
    return attributes;
}

// Whether an item's attributes answer a search, as gnome-keyring answers it: a locked collection
// keeps its items' attributes only hashed and their schema apart, and xdg:schema, which it looks
// up in the schema, matches none of them.
bool Matches(const FakeSecretService::Attributes& item, const FakeSecretService::Attributes& search,
             bool locked) {
    // Attributes that only the item has do not matter, and an empty search matches every item.
    // With the item locked, a search for LauncherAttributes() fails on its xdg:schema, while one
    // for service and key alone finds it.
    for (const auto& [key, value] : search) {
        const auto found = item.find(key);
        if (found == item.end() || found->second != value || (locked && key == "xdg:schema")) {
            return false;
        }
    }
    return true;
}
} // namespace

FakeSecretService::Attributes FakeSecretService::LauncherAttributes() {
    return {{"service", "Quorbel Launcher"},
            {"key", "server password"},
            {"xdg:schema", "org.quorbel.Launcher.ServerPassword"}};
}

struct FakeSecretService::Impl {
    std::string busName;
    Behaviour behaviour;
    mutable std::mutex mutex; // guards behaviour and the counts, shared with the test's thread
    int promptsShown = 0;
    int promptsDismissed = 0;
    int collectionsCreated = 0;
    int secretsEncrypted = 0;
    // In the order in which the calls came, whether or not they found anything.
    std::vector<Attributes> searches;
    // The open sessions, by path; a plain one has no transfer.
    std::map<std::string, std::unique_ptr<SecretTransfer>> sessions;
    std::string promptCaller;        // who waits for the prompt's Completed signal
    std::string promptResultPath;    // what the prompt unlocked
    GMainContext* context = nullptr; // the fake's own thread runs it
    GMainContext* frozen = nullptr;  // never runs: where a silent fake's calls wait forever
    // Atomic because the destructor sets it and Run's loop reads it without taking the mutex.
    std::atomic<bool> stopping{false};
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* interfaces = nullptr;
    std::thread thread;
    // Empty means that the start went well. Run's loop goes by it too, so a failed start falls
    // through to the cleanup at once.
    std::string startError;

    void Run(std::mutex& startMutex, std::condition_variable& started, bool& ready);
    void Register(GMainContext* dispatchTo);
    void Call(const gchar* sender, const gchar* path, const gchar* interface, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation);
    void CompletePrompt(bool dismissed);
};

void FakeSecretService::Impl::Register(GMainContext* dispatchTo) {
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
           const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
           gpointer self) {
            static_cast<Impl*>(self)->Call(sender, path, interface, method, parameters, invocation);
        },
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
           gpointer) -> GVariant* { return Paths({"/org/freedesktop/secrets/collection/fake"}); },
        nullptr,
        {}};
    // GDBus delivers an object's calls in the context that was the thread's default when the
    // object was registered. With `frozen` pushed here, calls are accepted by the connection but
    // not dispatched, so the caller runs into its own timeout.
    g_main_context_push_thread_default(dispatchTo);
    const std::pair<const char*, const char*> objects[] = {
        {kServicePath, "org.freedesktop.Secret.Service"},
        {kCollectionPath, "org.freedesktop.Secret.Collection"},
        {kItemPath, "org.freedesktop.Secret.Item"},
        {kCopyPath, "org.freedesktop.Secret.Item"},
        {kPromptPath, "org.freedesktop.Secret.Prompt"}};
    // All objects share one vtable and differ only in their interface. Its property getter can
    // ignore the property's name, since Collections is the only one described.
    for (const auto& [path, name] : objects) {
        g_dbus_connection_register_object(connection, path,
                                          g_dbus_node_info_lookup_interface(interfaces, name),
                                          &vtable, this, nullptr, nullptr);
    }
    g_main_context_pop_thread_default(dispatchTo);
}

void FakeSecretService::Impl::Call(const gchar* sender, const gchar* objectPath, const gchar*,
                                   const gchar* method, GVariant* parameters,
                                   GDBusMethodInvocation* invocation) {
    // Held for the whole call, so the test's thread sees a call's changes all or not at all. The
    // mutex is not recursive: what is called from here, such as CompletePrompt, must not lock it
    // again.
    std::lock_guard<std::mutex> lock(mutex);
    const std::string name = method;
    if (name == "OpenSession") {
        const gchar* algorithm = nullptr;
        GVariant* input = nullptr;
        g_variant_get(parameters, "(&sv)", &algorithm, &input);
        // Sessions are not removed, so the count gives fresh numbers: the first is .../session/1.
        // A failed agreement stores nothing, and the next session gets its number.
        const std::string path =
            "/org/freedesktop/secrets/session/" + std::to_string(sessions.size() + 1);
        if (std::string(algorithm) == "plain") {
            sessions[path] = nullptr;
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(vo)", g_variant_new_string(""), path.c_str()));
        } else if (std::string(algorithm) == SecretTransfer::kAlgorithm && !behaviour.plainOnly &&
                   g_variant_is_of_type(input, G_VARIANT_TYPE_BYTESTRING)) {
            auto transfer = std::make_unique<SecretTransfer>();
            if (!transfer->Agree(Bytes(input))) {
                g_dbus_method_invocation_return_dbus_error(
                    invocation, "org.freedesktop.DBus.Error.InvalidArgs", "no public value");
            } else {
                // With publicValueOutsideGroup the client is sent the single byte 1 in place of
                // the real public value, yet the session is opened and kept as usual, so it is up
                // to the client to turn the answer down.
                GVariant* output =
                    ByteArray(behaviour.publicValueOutsideGroup ? QByteArray(1, '\1')
                                                                : transfer->PublicKey());
                sessions[path] = std::move(transfer);
                g_dbus_method_invocation_return_value(invocation,
                                                      g_variant_new("(vo)", output, path.c_str()));
            }
        } else {
            // With plainOnly set, the encrypted algorithm gets the same error as an unknown name,
            // and so does an input that is no byte string.
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.NotSupported", "not this algorithm");
        }
        // The "v" in the format above gave a reference of its own, which every branch leaves to
        // this line.
        g_variant_unref(input);
    } else if (name == "SearchItems") {
        GVariant* criteria = g_variant_get_child_value(parameters, 0);
        const Attributes search = AttributesOf(criteria);
        g_variant_unref(criteria);
        searches.push_back(search);
        const char* stored =
            behaviour.storedSecret && Matches(behaviour.storedAttributes, search, behaviour.locked)
                ? kItemPath
                : nullptr;
        // The copy is matched as unlocked whatever the state of the default collection, so a
        // search with xdg:schema can find it while the stored item stays hidden.
        const char* copy =
            behaviour.copyElsewhere && Matches(behaviour.copyAttributes, search, false) ? kCopyPath
                                                                                        : nullptr;
        // Where both match, a locked fake answers ([copy], [item]) and an unlocked one ([copy,
        // item], []). The copy comes first, so a client that reads only the first path gets the
        // copy's secret.
        g_dbus_method_invocation_return_value(
            invocation, behaviour.locked
                            ? g_variant_new("(@ao@ao)", Paths({copy}), Paths({stored}))
                            : g_variant_new("(@ao@ao)", Paths({copy, stored}), Paths({})));
    } else if (name == "Unlock") {
        const gchar* first = nullptr;
        GVariantIter* objects = nullptr;
        g_variant_get(parameters, "(ao)", &objects);
        g_variant_iter_next(objects, "&o", &first);
        // Nothing is unlocked at once: the answer is an empty list and the prompt's path. The
        // first object asked for is copied for CompletePrompt to report later, since the string is
        // only borrowed; "/" stands in for an empty request.
        promptResultPath = first ? first : "/";
        g_variant_iter_free(objects);
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(@aoo)", Paths({}), kPromptPath));
    } else if (name == "Prompt") {
        ++promptsShown;
        promptCaller = sender;
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // The call is answered first and what follows comes from the main loop, after this handler
        // has returned. Leaving the bus takes precedence over an answer; with neither set, the
        // prompt stays open until the client calls Dismiss.
        if (behaviour.leavesDuringPrompt) {
            GSource* leave = g_idle_source_new();
            g_source_set_callback(
                leave,
                [](gpointer self) -> gboolean {
                    g_dbus_connection_close(static_cast<Impl*>(self)->connection, nullptr, nullptr,
                                            nullptr);
                    return G_SOURCE_REMOVE;
                },
                this, nullptr);
            g_source_attach(leave, context);
            g_source_unref(leave);
        } else if (behaviour.promptAnswer) {
            // The count is taken as milliseconds. The source goes to `context`, the one that Run
            // turns, which keeps its own reference after the unref below.
            GSource* answer =
                g_timeout_source_new(static_cast<guint>(behaviour.promptAnswer->count()));
            g_source_set_callback(
                answer,
                [](gpointer self) -> gboolean {
                    auto* impl = static_cast<Impl*>(self);
                    // Runs from the loop once Call has returned and let go of the mutex, so taking
                    // it here cannot deadlock.
                    std::lock_guard<std::mutex> lock(impl->mutex);
                    const bool dismissed = impl->behaviour.playerDismisses;
                    // Only an accepted prompt unlocks: locked and dismissed stays locked, locked
                    // and accepted becomes unlocked, and an unlocked collection stays as it is.
                    impl->behaviour.locked = impl->behaviour.locked && dismissed;
                    impl->CompletePrompt(dismissed);
                    return G_SOURCE_REMOVE;
                },
                this, nullptr);
            g_source_attach(answer, context);
            g_source_unref(answer);
        }
    } else if (name == "Dismiss") {
        ++promptsDismissed;
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // The signal goes out at once, under the lock that Call already holds.
        CompletePrompt(true);
    } else if (name == "GetSecrets") {
        GVariantIter* items = nullptr;
        const gchar* session = nullptr;
        g_variant_get(parameters, "(ao&o)", &items, &session);
        const auto found = sessions.find(session);
        // The iterator was allocated by the unpacking above, so this early return has to free it
        // as well.
        if (found == sessions.end()) {
            g_variant_iter_free(items);
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.Secret.Error.NoSession", "no such session");
            return;
        }
        GVariantBuilder secrets;
        g_variant_builder_init(&secrets, G_VARIANT_TYPE("a{o(oayays)}"));
        const gchar* item = nullptr;
        while (g_variant_iter_next(items, "&o", &item)) {
            std::optional<std::string> secret;
            // With lockedBetweenSearchAndRead, a search still lists the item as unlocked but its
            // secret is left out here, as if the collection had been locked in between. A path
            // that is neither of the two items gives no secret either.
            if (std::string(item) == kItemPath && !behaviour.locked &&
                !behaviour.lockedBetweenSearchAndRead) {
                secret = behaviour.storedSecret;
            } else if (std::string(item) == kCopyPath) {
                secret = behaviour.copyElsewhere;
            }
            if (!secret) {
                continue; // locked or gone: left out
            }
            // Starts out as a plain session sends it, with no parameters and the value as it is; a
            // session with a transfer replaces both by the sealed form.
            SecretTransfer::Sealed sealed{
                QByteArray(), QByteArray(secret->data(), static_cast<qsizetype>(secret->size()))};
            if (found->second) {
                sealed = *found->second->Seal(sealed.value);
                ++secretsEncrypted;
            }
            // Under secretForOtherSession only the path differs: the value is still sealed for the
            // session that asked. The "@" takes the finished byte arrays and their floating
            // references.
            g_variant_builder_add(&secrets, "{o(o@ay@ays)}", item,
                                  behaviour.secretForOtherSession ? kOtherSessionPath : session,
                                  ByteArray(sealed.parameters), ByteArray(sealed.value),
                                  "text/plain");
        }
        g_variant_iter_free(items);
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(@a{o(oayays)})", g_variant_builder_end(&secrets)));
    } else if (name == "CreateCollection") {
        ++collectionsCreated;
        // The next CreateItem then succeeds. The "/" in the answer says that no prompt is needed.
        behaviour.withoutDefaultCollection = false;
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(oo)", kCollectionPath, "/"));
    } else if (name == "CreateItem") {
        // A missing collection is reported before a locked one, so with both set the client sees
        // the missing one first. Its error name comes from the test, so several kinds of refusal
        // can be played.
        if (behaviour.withoutDefaultCollection) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, behaviour.missingCollectionError.c_str(), "no such collection");
            return;
        }
        if (behaviour.locked) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.Secret.Error.IsLocked", "the collection is locked");
            return;
        }
        // The secret is (session, parameters, value, content type), and the content type is not
        // looked at. Each child is a reference of its own, and all four are released before the
        // early return below.
        GVariant* secret = g_variant_get_child_value(parameters, 1);
        GVariant* session = g_variant_get_child_value(secret, 0);
        GVariant* secretParameters = g_variant_get_child_value(secret, 1);
        GVariant* value = g_variant_get_child_value(secret, 2);
        const auto found = sessions.find(g_variant_get_string(session, nullptr));
        // Stays empty for an unknown session, so that case and a value that does not open end in
        // the same error.
        std::optional<QByteArray> opened;
        if (found != sessions.end()) {
            opened = found->second ? found->second->Open(Bytes(secretParameters), Bytes(value))
                                   : Bytes(value);
        }
        // Only what came through an encrypted session counts; a plain session stores its secret
        // without raising the number.
        if (found != sessions.end() && found->second && opened) {
            ++secretsEncrypted;
        }
        g_variant_unref(value);
        g_variant_unref(secretParameters);
        g_variant_unref(session);
        g_variant_unref(secret);
        if (!opened) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.InvalidArgs", "no secret of a session");
            return;
        }
        GVariant* properties = g_variant_get_child_value(parameters, 0);
        GVariant* attributes = g_variant_lookup_value(
            properties, "org.freedesktop.Secret.Item.Attributes", G_VARIANT_TYPE("a{ss}"));
        // There is room for one item: its attributes and secret are overwritten whatever the
        // call's `replace` says. Without attributes in the properties the old ones are cleared,
        // not kept.
        behaviour.storedAttributes = attributes ? AttributesOf(attributes) : Attributes();
        if (attributes) {
            g_variant_unref(attributes);
        }
        g_variant_unref(properties);
        behaviour.storedSecret = opened->toStdString();
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", kItemPath, "/"));
    } else if (name == "Delete") {
        // Both items share one interface, so only the object path tells them apart. Deleting works
        // on a locked collection too and asks for no prompt.
        if (std::string(objectPath) == kCopyPath) {
            behaviour.copyElsewhere.reset();
        } else {
            behaviour.storedSecret.reset();
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/"));
    } else {
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", "not in this fake");
    }
}

// The caller must hold the mutex. The signal goes to the one connection that showed the prompt,
// not to the whole bus: a dismissal carries (true, []), an acceptance (false, [path from Unlock]).
void FakeSecretService::Impl::CompletePrompt(bool dismissed) {
    GVariant* result = dismissed ? Paths({}) : Paths({promptResultPath.c_str()});
    g_dbus_connection_emit_signal(connection, promptCaller.c_str(), kPromptPath,
                                  "org.freedesktop.Secret.Prompt", "Completed",
                                  g_variant_new("(bv)", dismissed, result), nullptr);
}

void FakeSecretService::Impl::Run(std::mutex& startMutex, std::condition_variable& started,
                                  bool& ready) {
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address) {
        // A connection of its own, not the one GLib shares within the process: the fake is then a
        // separate peer on the bus, and closing it leaves the client's connection alone.
        connection = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
    }
    if (connection) {
        // The objects are in place before the name is asked for, so a client that sees the name
        // finds them. Reading `behaviour` without the mutex works here because the constructor is
        // still waiting.
        Register(behaviour.silent ? frozen : context);
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", busName.c_str(), 4u /* do not queue */),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        if (reply) {
            g_variant_unref(reply);
        }
    }
    {
        std::lock_guard<std::mutex> lock(startMutex);
        // One `error` serves all the steps above, since each is tried only if the one before it
        // worked.
        if (error) {
            startError = error->message;
            g_error_free(error);
        }
        ready = true;
    }
    started.notify_one();
    while (startError.empty() && !stopping) {
        // Blocks until there is something to do. A wakeup sent before it blocks is not lost, so
        // the destructor can end the loop at any point.
        g_main_context_iteration(context, TRUE);
    }
    if (connection) {
        // The connection may be closed already, after leavesDuringPrompt; the error this gives is
        // ignored.
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    g_main_context_pop_thread_default(context);
}

FakeSecretService::FakeSecretService(const std::string& busName, Behaviour behaviour)
    : impl_(std::make_unique<Impl>()) {
    impl_->busName = busName;
    impl_->behaviour = std::move(behaviour);
    impl_->context = g_main_context_new();
    impl_->frozen = g_main_context_new();
    impl_->interfaces = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
    std::mutex startMutex;
    std::condition_variable started;
    bool ready = false;
    impl_->thread = std::thread([&] { impl_->Run(startMutex, started, ready); });
    std::unique_lock<std::mutex> lock(startMutex);
    // The predicate also covers a thread that was ready before this wait began, and wakeups
    // without cause.
    started.wait(lock, [&] { return ready; });
    if (!impl_->startError.empty()) {
        const std::string error = impl_->startError;
        lock.unlock();
        // No destructor runs when the constructor throws, and a std::thread destroyed while
        // joinable ends the program.
        impl_->thread.join();
        throw std::runtime_error("fake keyring: " + error);
    }
}

FakeSecretService::~FakeSecretService() {
    // The flag comes before the wakeup, or the loop could wake, find it unset and block again. The
    // contexts and interfaces are released only after the join, because Run uses them to its end.
    impl_->stopping = true;
    g_main_context_wakeup(impl_->context);
    impl_->thread.join();
    g_dbus_node_info_unref(impl_->interfaces);
    g_main_context_unref(impl_->frozen);
    g_main_context_unref(impl_->context);
}

// A copy taken under the lock, so a test may call this while the fake is serving. It gives the
// secret set at the start until CreateItem replaces it or Delete empties it.
std::optional<std::string> FakeSecretService::storedSecret() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->behaviour.storedSecret;
}

// Counts calls of Prompt; an Unlock whose prompt the client does not show adds nothing.
int FakeSecretService::promptsShown() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->promptsShown;
}

// Counts the client's calls of Dismiss, not prompts that the player turns down through
// playerDismisses.
int FakeSecretService::promptsDismissed() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->promptsDismissed;
}

int FakeSecretService::collectionsCreated() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->collectionsCreated;
}

// Delete clears only the secret, so the attributes of a deleted item can still be read here.
FakeSecretService::Attributes FakeSecretService::storedAttributes() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->behaviour.storedAttributes;
}

std::optional<std::string> FakeSecretService::copyElsewhere() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->behaviour.copyElsewhere;
}

// Counts both directions: one secret stored and then read back over an encrypted session gives 2.
int FakeSecretService::secretsEncrypted() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->secretsEncrypted;
}

std::vector<FakeSecretService::Attributes> FakeSecretService::searches() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->searches;
}
