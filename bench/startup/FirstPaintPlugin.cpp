// A Qt generic plugin for the start-up benchmark. Loaded into any Qt program through
// QT_QPA_GENERIC_PLUGINS=firstpaint, it writes to the file named by FIRSTPAINT_REPORT the
// wall-clock time (ns since the epoch) at which the first painted frame was flushed, then, half a
// second later, the peak resident memory (VmHWM, kB), and ends the process at once. With
// FIRSTPAINT_EXIT=paint it ends the process as soon as the first frame is flushed, writing
// nothing: for counting the instructions from the start to the first paint under callgrind.

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {
long long NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class FirstPaintReporter : public QObject {
public:
    explicit FirstPaintReporter(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            seen_ = true;
            // The frame is flushed to the screen when the paint that is under way has ended.
            QTimer::singleShot(0, this, [] {
                if (qEnvironmentVariable("FIRSTPAINT_EXIT") == QLatin1String("paint")) {
                    std::fflush(nullptr);
                    std::_Exit(0);
                }
                const long long painted = NowNanoseconds();
                QTimer::singleShot(500, [painted] {
                    if (const char* path = std::getenv("FIRSTPAINT_REPORT")) {
                        std::ofstream(path) << painted << ' ' << PeakResidentKilobytes() << '\n';
                    }
                    std::fflush(nullptr);
                    std::_Exit(0);
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};
} // namespace

class FirstPaintPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintPlugin.json")

public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("firstpaint"), Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        auto* reporter = new FirstPaintReporter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(reporter);
        return reporter;
    }
};

#include "FirstPaintPlugin.moc"
