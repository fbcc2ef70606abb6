#include "window/HintController.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {
// Where the hint window's top left corner goes, from the pointer's hot spot: clear of the
// pointer's picture.
constexpr QPoint belowPointer(2, 20);
} // namespace

HintController::HintController(QObject* parent, HintTimes times)
    : QObject(parent), hintWindow_(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
    rest_.setSingleShot(true);
    rest_.setInterval(times.restMs);
    connect(&rest_, &QTimer::timeout, this, &HintController::Show);
    expiry_.setSingleShot(true);
    expiry_.setInterval(times.shownMs);
    connect(&expiry_, &QTimer::timeout, this, &HintController::Hide);

    hintWindow_.setAttribute(Qt::WA_ShowWithoutActivating);
    hintWindow_.setAttribute(Qt::WA_TransparentForMouseEvents);
    hintWindow_.setForegroundRole(QPalette::ToolTipText);
    hintWindow_.setBackgroundRole(QPalette::ToolTipBase);
    hintWindow_.setPalette(QToolTip::palette());
    hintWindow_.setFont(QToolTip::font());
    hintWindow_.setAutoFillBackground(true);
    hintWindow_.setFrameStyle(QFrame::Box | QFrame::Plain);
    hintWindow_.setMargin(1 + hintWindow_.style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth));
    hintWindow_.setTextFormat(Qt::PlainText);
}

HintController::~HintController() {
    for (auto it = hints_.cbegin(); it != hints_.cend(); ++it) {
        const_cast<QObject*>(it.key())->removeEventFilter(this);
    }
}

void HintController::SetHint(QWidget* control, const QString& text) {
    if (text.isEmpty()) {
        if (hints_.remove(control) != 0) {
            control->removeEventFilter(this);
            if (current_ == control) {
                Leave();
            }
        }
        return;
    }
    if (!hints_.contains(control)) {
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this](QObject* gone) { hints_.remove(gone); });
    }
    hints_.insert(control, text);
    // Resting is seen through the moves of a pointer with no button down.
    control->setMouseTracking(true);
}

bool HintController::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (control == nullptr || !hints_.contains(watched)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove: {
        // A window system may repeat an entry while the pointer stays, so only an entry after a
        // leave counts as a new one.
        const QPoint globalPos = event->type() == QEvent::Enter
                                     ? static_cast<QEnterEvent*>(event)->globalPosition().toPoint()
                                     : static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (current_ != control) {
            Enter(control, globalPos);
        } else if (!shown_) {
            pointer_ = globalPos;
            rest_.start();
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        if (current_ == control) {
            Leave();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The player works with the control: the hint has done its part for this stay.
        if (current_ == control) {
            rest_.stop();
            shown_ = true;
            Hide();
        }
        break;
    case QEvent::WindowDeactivate:
        // The launcher is no longer the active application; a later rest may show the hint.
        if (current_ == control) {
            rest_.stop();
            Hide();
        }
        break;
    case QEvent::ToolTip:
        return true;
    default:
        break;
    }
    return false;
}

void HintController::Enter(QWidget* control, QPoint globalPos) {
    if (current_ != control) {
        Leave();
    }
    current_ = control;
    pointer_ = globalPos;
    shown_ = false;
    rest_.start();
}

void HintController::Leave() {
    rest_.stop();
    Hide();
    current_ = nullptr;
    shown_ = false;
}

void HintController::Show() {
    if (current_ == nullptr || !current_->isVisible() || !current_->isActiveWindow()) {
        return; // a later move on the control tries again
    }
    hintWindow_.setText(hints_.value(current_));
    hintWindow_.adjustSize();
    QPoint topLeft = pointer_ + belowPointer;
    if (const QScreen* screen = QGuiApplication::screenAt(pointer_)) {
        const QRect area = screen->availableGeometry();
        if (topLeft.y() + hintWindow_.height() > area.bottom() + 1) {
            topLeft.setY(pointer_.y() - hintWindow_.height() - 2);
        }
        topLeft.setX(qBound(area.left(), topLeft.x(), area.right() + 1 - hintWindow_.width()));
    }
    hintWindow_.move(topLeft);
    hintWindow_.show();
    shown_ = true;
    expiry_.start();
}

void HintController::Hide() {
    expiry_.stop();
    hintWindow_.hide();
}
