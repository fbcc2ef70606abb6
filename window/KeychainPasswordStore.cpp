#include "KeychainPasswordStore.h"

#include "PasswordStoreError.h"
#include "PromptAwareSecretService.h"

#include <algorithm>
#include <libsecret/secret.h>
#include <utility>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr char kLabel[] = "Quorbel Launcher server password";

const SecretSchema kSchema = {"org.quorbel.Launcher.ServerPassword",
                              SECRET_SCHEMA_NONE,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

// The attributes that name the one entry; the caller unrefs the table.
GHashTable* EntryAttributes() {
    return secret_attributes_build(&kSchema, "service", "Quorbel Launcher", "key",
                                   "server password", nullptr);
}

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using Ref = std::unique_ptr<T, Unref>;

[[noreturn]] void Fail(const std::string& reason) {
    throw PasswordStoreError("The server password could not be saved in the keyring: " + reason +
                             ".");
}

[[noreturn]] void Fail(GError* error) {
    g_dbus_error_strip_remote_error(error);
    const std::string reason = error->message;
    g_error_free(error);
    Fail(reason);
}

[[noreturn]] void FailWithoutAnswer() {
    Fail("the keyring did not answer");
}

// One asynchronous call, shared by its waiter and its callback and freed by whichever lets go
// last, so that a call still under way never loses what it writes to.
struct Request {
    int holders = 2;
    bool done = false;
    GAsyncResult* result = nullptr;

    static void Finished(GObject*, GAsyncResult* result, gpointer data) {
        auto* request = static_cast<Request*>(data);
        request->result = G_ASYNC_RESULT(g_object_ref(result));
        request->done = true;
        request->LetGo();
    }
    void LetGo() {
        if (--holders == 0) {
            if (result) {
                g_object_unref(result);
            }
            delete this;
        }
    }
};

// Dispatches what is due in the context, waiting for it at most `longest`.
void RunContextOnce(GMainContext* context, milliseconds longest) {
    GSource* timer = g_timeout_source_new(static_cast<guint>(std::max<long>(1, longest.count())));
    g_source_set_callback(
        timer, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(timer, context);
    g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
}
} // namespace

// The keyring's proxy, kept from one request to the next, and the context in which its calls
// finish. Only this object runs that context, so waiting for the keyring never runs the window's
// own events.
struct KeychainPasswordStore::Session {
    GMainContext* context = g_main_context_new();
    SecretService* service = nullptr;

    ~Session() {
        Forget();
        g_main_context_unref(context);
    }
    void Forget() {
        if (service) {
            g_object_unref(service);
        }
        service = nullptr;
    }
};

namespace {
// One use of the keyring and its patience. While it lasts, the session's context is the thread's
// default, so that every call and signal of libsecret finishes there.
class Attempt {
public:
    Attempt(GMainContext* context, const KeychainPasswordStore::Patience& patience)
        : context_(context), answer_(patience.answer), answerBy_(Clock::now() + patience.answer),
          giveUpBy_(Clock::now() + std::max(patience.answer, patience.prompt)),
          cancellable_(g_cancellable_new()) {
        g_main_context_push_thread_default(context_);
    }
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;
    ~Attempt() {
        g_main_context_pop_thread_default(context_);
        g_object_unref(cancellable_);
    }

    GCancellable* cancellable() const { return cancellable_; }

    // The result of the request, or nothing when patience ran out first. While `service` shows
    // its prompt, the clock for an answer starts again, up to the limit for prompts; then the
    // request is cancelled (which dismisses a prompt); if even that does not end it at once,
    // it stays alive and ends whenever the context runs again.
    Ref<GAsyncResult> Await(Request* request, SecretService* service = nullptr) {
        while (!request->done) {
            const auto now = Clock::now();
            if (service && PromptShowing(service)) {
                answerBy_ = now + answer_;
            }
            const auto until = std::min(answerBy_, giveUpBy_);
            if (now >= until) {
                break;
            }
            RunContextOnce(context_, std::min(milliseconds(100),
                                              std::chrono::ceil<milliseconds>(until - now)));
        }
        if (!request->done) {
            g_cancellable_cancel(cancellable_);
            const auto drainBy = Clock::now() + milliseconds(500);
            while (!request->done && Clock::now() < drainBy) {
                RunContextOnce(context_, milliseconds(50));
            }
        }
        const bool answered = request->done && !g_cancellable_is_cancelled(cancellable_);
        Ref<GAsyncResult> result(answered ? std::exchange(request->result, nullptr) : nullptr);
        request->LetGo();
        return result;
    }

private:
    GMainContext* context_;
    milliseconds answer_;
    Clock::time_point answerBy_;
    Clock::time_point giveUpBy_;
    GCancellable* cancellable_;
};

// The keyring's proxy on the session bus, opened first when there is none or its bus has gone.
SecretService* Connect(KeychainPasswordStore::Session& session, Attempt& attempt) {
    if (session.service &&
        !g_dbus_connection_is_closed(g_dbus_proxy_get_connection(G_DBUS_PROXY(session.service)))) {
        return session.service;
    }
    session.Forget();
    auto* opening = new Request;
    secret_service_open(PromptAwareSecretServiceType(), nullptr, SECRET_SERVICE_NONE,
                        attempt.cancellable(), Request::Finished, opening);
    const auto opened = attempt.Await(opening);
    if (!opened) {
        FailWithoutAnswer();
    }
    GError* error = nullptr;
    SecretService* service = secret_service_open_finish(opened.get(), &error);
    if (!service) {
        Fail(error);
    }
    session.service = service;
    return service;
}
} // namespace

KeychainPasswordStore::KeychainPasswordStore() : KeychainPasswordStore(Patience{}) {}

KeychainPasswordStore::KeychainPasswordStore(Patience patience)
    : session_(std::make_unique<Session>()), patience_(patience) {}

KeychainPasswordStore::~KeychainPasswordStore() = default;

std::string KeychainPasswordStore::Fetch() {
    try {
        Attempt attempt(session_->context, patience_);
        SecretService* service = Connect(*session_, attempt);
        GHashTable* attributes = EntryAttributes();
        auto* lookup = new Request;
        secret_service_lookup(service, &kSchema, attributes, attempt.cancellable(),
                              Request::Finished, lookup);
        g_hash_table_unref(attributes);
        const auto result = attempt.Await(lookup, service);
        if (!result) {
            FailWithoutAnswer();
        }
        GError* error = nullptr;
        SecretValue* value = secret_service_lookup_finish(service, result.get(), &error);
        if (error) {
            Fail(error);
        }
        std::string password;
        if (value) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            password.assign(bytes, length);
            secret_value_unref(value);
        }
        fetchFailed_ = false;
        return password;
    } catch (const PasswordStoreError&) {
        fetchFailed_ = true;
        return {};
    }
}

void KeychainPasswordStore::Store(const std::string& password) {
    if (password.empty() && fetchFailed_) {
        return;
    }
    Attempt attempt(session_->context, patience_);
    SecretService* service = Connect(*session_, attempt);
    GHashTable* attributes = EntryAttributes();
    auto* request = new Request;
    if (password.empty()) {
        secret_service_clear(service, &kSchema, attributes, attempt.cancellable(),
                             Request::Finished, request);
    } else {
        SecretValue* value =
            secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
        secret_service_store(service, &kSchema, attributes, nullptr, kLabel, value,
                             attempt.cancellable(), Request::Finished, request);
        secret_value_unref(value);
    }
    g_hash_table_unref(attributes);
    const auto result = attempt.Await(request, service);
    if (!result) {
        FailWithoutAnswer();
    }
    GError* error = nullptr;
    if (password.empty()) {
        secret_service_clear_finish(service, result.get(), &error);
    } else {
        secret_service_store_finish(service, result.get(), &error);
    }
    if (error) {
        Fail(error);
    }
    fetchFailed_ = false;
}
