#include "PromptAwareSecretService.h"

extern "C" {
typedef struct {
    SecretService parent;
    int promptsShowing;
} QuorbelSecretService;

typedef struct {
    SecretServiceClass parent_class;
} QuorbelSecretServiceClass;
}

G_DEFINE_TYPE(QuorbelSecretService, quorbel_secret_service, SECRET_TYPE_SERVICE)

namespace {
QuorbelSecretService* Self(gpointer service) {
    return static_cast<QuorbelSecretService*>(service);
}

// What a prompt's caller gave, handed on when the prompt is over.
struct PromptCaller {
    GAsyncReadyCallback callback;
    gpointer userData;
    QuorbelSecretService* service;
};

void PromptOver(GObject* source, GAsyncResult* result, gpointer data) {
    auto* caller = static_cast<PromptCaller*>(data);
    --caller->service->promptsShowing;
    caller->callback(source, result, caller->userData);
    g_object_unref(caller->service);
    delete caller;
}

// Counts the prompt as showing from the moment it is asked for until it is answered, dismissed
// or cancelled; the prompt itself is shown by libsecret's own way.
void ShowPrompt(SecretService* service, SecretPrompt* prompt, const GVariantType* returnType,
                GCancellable* cancellable, GAsyncReadyCallback callback, gpointer userData) {
    QuorbelSecretService* self = Self(service);
    ++self->promptsShowing;
    auto* caller = new PromptCaller{callback, userData, Self(g_object_ref(service))};
    SECRET_SERVICE_CLASS(quorbel_secret_service_parent_class)
        ->prompt_async(service, prompt, returnType, cancellable, PromptOver, caller);
}
} // namespace

static void quorbel_secret_service_init(QuorbelSecretService* self) {
    self->promptsShowing = 0;
}

static void quorbel_secret_service_class_init(QuorbelSecretServiceClass* klass) {
    SECRET_SERVICE_CLASS(klass)->prompt_async = ShowPrompt;
}

GType PromptAwareSecretServiceType() {
    return quorbel_secret_service_get_type();
}

bool PromptShowing(SecretService* service) {
    return Self(service)->promptsShowing > 0;
}
