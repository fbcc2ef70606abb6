/*
 * Speaks the Secret Service protocol over D-Bus to find, read, store and delete entries. Send and
 * Receive share one deadline, answerBy_; a call sent ahead (OpenSession, SearchItems) is parked in
 * opening_ or searching_ until its answer is taken. An answer that may name a prompt goes through
 * Prompt, which waits on the longer giveUpBy_ and then renews the answer deadline. Reading or
 * storing a secret needs a session and, when that is encrypted, a key agreed on a thread of its
 * own, so EnsureSession and AwaitKey come before a secret is opened or sealed. Failures leave as
 * KeyringError.
 */
#include "keyring/KeyringRequest.h"

#include "keyring/KeyringWait.h"
#include "keyring/SecretTransfer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QVariantMap>
#include <algorithm>
#include <climits>
#include <system_error>
#include <utility>

namespace {
using std::chrono::milliseconds;

const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kSessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
// The protocol's path for "no object": as a prompt it means that none is needed, as CreateItem's
// item that its path comes with the prompt's result.
const QString kNoPrompt = QStringLiteral("/");

constexpr char kNoAnswer[] = "the keyring did not answer";
constexpr char kUnreadable[] = "the keyring's answer could not be read";
constexpr char kDismissed[] = "the keyring's prompt was dismissed";
constexpr char kNotRead[] = "the keyring gave no secret for the entry (locked or gone since)";
constexpr char kOtherSession[] = "the keyring's secret came for another session";

// The time limit of every call as the bus sees it: none that matters. Each wait for an answer
// has a deadline of its own, which for a call sent ahead starts only when the answer is taken.
constexpr int kCallTimeout = INT_MAX;
// How long a prompt that ran out of patience is given to go away.
constexpr milliseconds kDismissWait{500};

// The keyring's bus name; another one, as libsecret allows, for tests and unusual desktops.
QString ServiceName() {
    const QString name = qEnvironmentVariable("SECRET_SERVICE_BUS_NAME");
    return name.isEmpty() ? QStringLiteral("org.freedesktop.secrets") : name;
}

// Qt can put the attribute map into a call only once its type is registered; the static makes
// later requests skip this.
void RegisterTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<KeyringRequest::Attributes>();
        return true;
    }();
    (void)registered;
}

// Called before arguments are taken out: Argument does not check its index or the type, so a reply
// of another shape has to end here.
void Expect(const QDBusMessage& reply, const char* signature) {
    if (reply.signature() != QLatin1String(signature))
        throw KeyringError(kUnreadable);
}

template <typename T> T Argument(const QDBusMessage& reply, int index) {
    return qdbus_cast<T>(reply.arguments().at(index));
}

// The end of one prompt: the keyring's Completed signal, or the keyring leaving the bus, listened
// for while this lives.
class PromptEnd : public QObject {
    Q_OBJECT
public:
    PromptEnd(QDBusConnection bus, QString owner, QString path)
        : bus_(std::move(bus)), owner_(std::move(owner)), path_(std::move(path)),
          listening_(bus_.connect(owner_, path_, kPromptInterface, kCompleted, this,
                                  SLOT(Completed(bool, QDBusVariant)))),
          leaving_(owner_, bus_, QDBusServiceWatcher::WatchForUnregistration) {
        connect(&leaving_, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { gone_ = true; });
    }
    PromptEnd(const PromptEnd&) = delete;
    PromptEnd& operator=(const PromptEnd&) = delete;
    ~PromptEnd() override {
        if (listening_)
            bus_.disconnect(owner_, path_, kPromptInterface, kCompleted, this,
                            SLOT(Completed(bool, QDBusVariant)));
    }

    bool listening() const { return listening_; }
    // Ended: answered, or the keyring is gone, which ends its prompt as a dismissal.
    bool over() const { return seen_ || gone_; }
    // Tells something only once over() is true. Without a Completed signal the prompt counts as
    // dismissed, so a keyring that left the bus has granted nothing.
    bool dismissed() const { return !seen_ || dismissed_; }
    const QVariant& result() const { return result_; }

public slots:
    // Qt finds this slot by the text in SLOT above, so a change to its name or parameter types
    // must be made in both uses as well.
    void Completed(bool dismissed, const QDBusVariant& result) {
        seen_ = true;
        dismissed_ = dismissed;
        result_ = result.variant();
    }

private:
    inline static const QString kCompleted = QStringLiteral("Completed");

    QDBusConnection bus_;
    QString owner_;
    QString path_;
    // Initialised by connecting with bus_, owner_ and path_, so it must stay declared after them.
    bool listening_;
    QDBusServiceWatcher leaving_;
    bool seen_ = false;
    bool gone_ = false;
    bool dismissed_ = false;
    QVariant result_;
};
} // namespace

KeyringRequest::KeyringRequest(QDBusConnection bus, milliseconds answer, milliseconds prompt,
                               KeyringClock now)
    : bus_(std::move(bus)), service_(ServiceName()), answer_(answer), prompt_(prompt),
      now_(std::move(now)) {
    RegisterTypes();
    Restart();
}

// Sets both deadlines from now. With limits of 2000 ms for answers and 60000 ms for prompts, calls
// have 2 s and prompts 60 s; a prompt limit below the answer limit is raised to it.
void KeyringRequest::Restart() {
    const TimePoint start = now_();
    answerBy_ = start + answer_;
    giveUpBy_ = start + std::max(answer_, prompt_);
}

KeyringRequest::~KeyringRequest() {
    // A session still being opened is not waited for; the keyring closes it with the connection.
    if (opening_ && opening_->isFinished() && opening_->reply().signature() == QLatin1String("vo"))
        session_ = Argument<QDBusObjectPath>(opening_->reply(), 1);
    // An OpenSession answer that arrived but was not taken still names an open session, so it is
    // closed too. Close is sent without waiting for a reply.
    if (!session_.path().isEmpty())
        bus_.send(QDBusMessage::createMethodCall(service_, session_.path(), kSessionInterface,
                                                 QStringLiteral("Close")));
}

QDBusPendingCall KeyringRequest::Send(const QString& path, const QString& interface,
                                      const QString& method, const QList<QVariant>& arguments) {
    // Rounded up, so that with 0.3 ms left the call still goes out; at zero or less nothing is
    // sent.
    const auto left = std::chrono::ceil<milliseconds>(answerBy_ - now_());
    if (left.count() <= 0)
        throw KeyringError(kNoAnswer);
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path, interface, method);
    call.setArguments(arguments);
    return bus_.asyncCall(call, kCallTimeout);
}

QDBusMessage KeyringRequest::Receive(QDBusPendingCall pending) {
    const QDBusPendingCallWatcher answered(pending); // wakes the wait when the answer comes
    if (!WaitUntil(
            answerBy_, [&] { return pending.isFinished(); }, now_))
        throw KeyringError(kNoAnswer);
    const QDBusMessage reply = pending.reply();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply;
    // Silence can also arrive as an error from the bus. Those two names become the plain failure
    // without a name; other errors keep theirs, by which callers choose what to try next, such as
    // NotSupported in EnsureSession.
    const QString name = reply.errorName();
    if (reply.type() != QDBusMessage::ErrorMessage ||
        name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        throw KeyringError(kNoAnswer);
    throw KeyringError(reply.errorMessage().toStdString(), name);
}

QDBusMessage KeyringRequest::Call(const QString& path, const QString& interface,
                                  const QString& method, const QList<QVariant>& arguments) {
    return Receive(Send(path, interface, method, arguments));
}

// True when no prompt was needed or it was completed, false when it was dismissed or the keyring
// left the bus; throws when patience runs out. Without a prompt `result` stays untouched. `owner`
// is the sender of the answer that named the prompt.
bool KeyringRequest::Prompt(const QString& owner, const QDBusObjectPath& path, QVariant* result) {
    if (path.path() == kNoPrompt)
        return true;
    // Listening has to begin before the prompt is called for, or a Completed signal sent at once
    // could be missed.
    PromptEnd end(bus_, owner, path.path());
    if (!end.listening())
        throw KeyringError(bus_.lastError().message().toStdString());
    Call(path.path(), kPromptInterface, QStringLiteral("Prompt"), {QString()}); // no window id
    if (!WaitUntil(
            giveUpBy_, [&] { return end.over(); }, now_)) {
        // Out of patience: the prompt must not stay on the screen.
        answerBy_ = now_() + std::min(answer_, kDismissWait);
        // Dismiss gets 500 ms, or answer_ if that is shorter. Its own failure is dropped, because
        // the caller is to hear of the timeout.
        try {
            Call(path.path(), kPromptInterface, QStringLiteral("Dismiss"));
        } catch (const KeyringError&) {
        }
        throw KeyringError(kNoAnswer);
    }
    // The player's time at the prompt does not count against the keyring: later calls get the full
    // answer limit again. giveUpBy_ is not renewed, so several prompts share one limit.
    answerBy_ = now_() + answer_;
    if (result)
        *result = end.result();
    return !end.dismissed();
}

void KeyringRequest::PrepareSession() {
    if (opening_ || !session_.path().isEmpty())
        return;
    // Kept beyond the call, because the private half of this key pair is needed when the keyring's
    // public key arrives.
    transfer_ = std::make_unique<SecretTransfer>();
    opening_ = Send(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
                    {QString::fromLatin1(SecretTransfer::kAlgorithm),
                     QVariant::fromValue(QDBusVariant(transfer_->PublicKey()))});
}

// Leaves session_ set, opening the session first if nobody has. From then on transfer_ tells the
// kind: set for an encrypted session, null for a plain one.
void KeyringRequest::EnsureSession() {
    if (!session_.path().isEmpty())
        return;
    PrepareSession();
    try {
        // opening_ is emptied before the wait, so after a failure the next attempt sends a new
        // OpenSession instead of taking the same answer again.
        const QDBusMessage reply = Receive(*std::exchange(opening_, std::nullopt));
        Expect(reply, "vo");
        session_ = Argument<QDBusObjectPath>(reply, 1);
        // A pure computation of about a millisecond, which the keyring's answer to the next
        // call need not wait for.
        const QByteArray peer = Argument<QDBusVariant>(reply, 0).variant().toByteArray();
        // The thread works on the object that transfer_ owns, so transfer_ must be neither reset
        // nor used until AwaitKey has taken the result.
        SecretTransfer* transfer = transfer_.get();
        try {
            agreement_ =
                std::async(std::launch::async, [transfer, peer] { return transfer->Agree(peer); });
        } catch (const std::system_error&) {
            // No thread to be had: agreed here.
            std::promise<bool> agreed;
            // A future that is ready at once, so AwaitKey need not know which way the key was
            // agreed.
            agreed.set_value(transfer->Agree(peer));
            agreement_ = agreed.get_future();
        }
        return;
    } catch (const KeyringError& error) {
        // Only a keyring that refuses the algorithm gets the plain session below; a timeout or an
        // unreadable answer goes to the caller and does not switch encryption off.
        if (error.name() != QLatin1String("org.freedesktop.DBus.Error.NotSupported"))
            throw;
    }
    // A keyring without encryption: the secret travels as it is, within the user's own bus.
    transfer_.reset();
    const QDBusMessage reply =
        Call(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
             {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    Expect(reply, "vo");
    session_ = Argument<QDBusObjectPath>(reply, 1);
}

// Waits for the key agreement and throws if it failed. get() empties the future, so later calls
// return at once, as do calls in a plain session, which starts no agreement.
void KeyringRequest::AwaitKey() {
    if (agreement_.valid() && !agreement_.get())
        throw KeyringError(kUnreadable);
}

void KeyringRequest::PrepareSearch(const Attributes& attributes) {
    searching_ = Send(kServicePath, kServiceInterface, QStringLiteral("SearchItems"),
                      {QVariant::fromValue(attributes)});
}

KeyringRequest::Items KeyringRequest::Search(const Attributes& attributes) {
    // A search sent ahead serves one Search, whatever attributes are passed now, so both must be
    // given the same ones. The next Search sends a new call and so sees what an unlocking has
    // changed.
    if (!searching_)
        PrepareSearch(attributes);
    const QDBusMessage reply = Receive(*std::exchange(searching_, std::nullopt));
    Expect(reply, "aoao");
    // The answer lists the unlocked items first and the locked ones second.
    return {Argument<QList<QDBusObjectPath>>(reply, 0), Argument<QList<QDBusObjectPath>>(reply, 1)};
}

bool KeyringRequest::Unlock(const QList<QDBusObjectPath>& objects) {
    const QDBusMessage reply = Call(kServicePath, kServiceInterface, QStringLiteral("Unlock"),
                                    {QVariant::fromValue(objects)});
    Expect(reply, "aoo");
    // Argument 0, the objects unlocked without a prompt, is not looked at. True therefore does not
    // prove that every object is open; callers search or store again to find out.
    return Prompt(reply.service(), Argument<QDBusObjectPath>(reply, 1));
}

std::string KeyringRequest::Secret(const QDBusObjectPath& item) {
    EnsureSession();
    QDBusMessage reply;
    try {
        reply = Call(
            kServicePath, kServiceInterface, QStringLiteral("GetSecrets"),
            {QVariant::fromValue(QList<QDBusObjectPath>{item}), QVariant::fromValue(session_)});
    } catch (const KeyringError&) {
        AwaitKey(); // a key that could not be agreed is the first failure
        throw;
    }
    // The agreement ran beside the GetSecrets call; Open below needs its key.
    AwaitKey();
    Expect(reply, "a{o(oayays)}");
    const auto secrets = reply.arguments().at(0).value<QDBusArgument>();
    std::optional<std::string> secret;
    secrets.beginMap();
    while (!secrets.atEnd()) {
        QDBusObjectPath path;
        QDBusObjectPath session;
        QByteArray parameters;
        QByteArray value;
        QString contentType;
        secrets.beginMapEntry();
        secrets >> path;
        secrets.beginStructure();
        // Read in the order of the signature (oayays). An entry for another item is read to its
        // end as well, so that the next round starts at the next entry.
        secrets >> session >> parameters >> value >> contentType;
        secrets.endStructure();
        secrets.endMapEntry();
        if (path != item)
            continue;
        // A secret sealed for another session cannot be opened with this session's key.
        if (session != session_)
            throw KeyringError(kOtherSession);
        if (transfer_) {
            const auto opened = transfer_->Open(parameters, value);
            if (!opened)
                throw KeyringError(kUnreadable);
            value = *opened;
        }
        // Built with its length, so zero bytes within the password survive. An empty password sets
        // the optional too, which keeps it apart from an entry that was left out.
        secret.emplace(value.constData(), static_cast<size_t>(value.size()));
    }
    secrets.endMap();
    // gnome-keyring leaves out an item that was locked after the search found it unlocked.
    if (!secret)
        throw KeyringError(kNotRead);
    return *secret;
}

QDBusObjectPath KeyringRequest::CreateItem(const QString& collection, const QString& label,
                                           const Attributes& attributes,
                                           const std::string& secret) {
    EnsureSession();
    // Unlike in Secret, the key is needed before the call, because the password is sealed first.
    AwaitKey();
    // Starts in the form for a plain session, the bare password with empty parameters; an
    // encrypted session replaces both.
    SecretTransfer::Sealed sealed{QByteArray(),
                                  QByteArray(secret.data(), static_cast<qsizetype>(secret.size()))};
    if (transfer_) {
        const auto encrypted = transfer_->Seal(sealed.value);
        if (!encrypted)
            throw KeyringError("the password could not be encrypted");
        sealed = *encrypted;
    }
    // The same struct (oayays) that Secret reads, so the order of the fields must match.
    QDBusArgument secretArgument;
    secretArgument.beginStructure();
    secretArgument << session_ << sealed.parameters << sealed.value << QStringLiteral("text/plain");
    secretArgument.endStructure();
    const QVariantMap properties{{QStringLiteral("org.freedesktop.Secret.Item.Label"), label},
                                 {QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                                  QVariant::fromValue(attributes)}};
    // With replace set, an entry in this collection with the same attributes is overwritten
    // instead of getting a second one beside it.
    const QDBusMessage reply =
        Call(collection, kCollectionInterface, QStringLiteral("CreateItem"),
             {properties, QVariant::fromValue(secretArgument), true /* replace */});
    Expect(reply, "oo");
    QVariant created;
    if (!Prompt(reply.service(), Argument<QDBusObjectPath>(reply, 1), &created))
        throw KeyringError(kDismissed);
    const auto item = Argument<QDBusObjectPath>(reply, 0);
    // Without a prompt the answer itself carries the new item's path. After one it is "/", and the
    // path is what the prompt's Completed signal brought.
    return item.path() != kNoPrompt ? item : qdbus_cast<QDBusObjectPath>(created);
}

// The alias makes the new collection reachable under a fixed path: with "default", a store can try
// its CreateItem again at /org/freedesktop/secrets/aliases/default. The collection's own path is
// not passed on.
void KeyringRequest::CreateCollection(const QString& label, const QString& alias) {
    const QVariantMap properties{
        {QStringLiteral("org.freedesktop.Secret.Collection.Label"), label}};
    const QDBusMessage reply = Call(kServicePath, kServiceInterface,
                                    QStringLiteral("CreateCollection"), {properties, alias});
    Expect(reply, "oo");
    if (!Prompt(reply.service(), Argument<QDBusObjectPath>(reply, 1)))
        throw KeyringError(kDismissed);
}

void KeyringRequest::Delete(const QDBusObjectPath& item) {
    const QDBusMessage reply = Call(item.path(), kItemInterface, QStringLiteral("Delete"));
    Expect(reply, "o");
    // The prompt is this answer's only argument, hence index 0 where the other calls use 1. A
    // dismissed prompt throws, so a return means that the keyring accepted the deletion.
    if (!Prompt(reply.service(), Argument<QDBusObjectPath>(reply, 0)))
        throw KeyringError(kDismissed);
}

#include "KeyringRequest.moc"
